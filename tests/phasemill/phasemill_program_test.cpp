// Phasemill as a process: the command line, the .buf list and its echo, the control file's
// job, pattern and phase lines, usage stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "phasemill/phasemill_files.h"
#include "structure/cif_symmetry_references.h"

namespace {

namespace fs = std::filesystem;
namespace eng = bremtok::engine;
using bremtok_test::Copy_Structures;
using bremtok_test::Directory_Names;
using bremtok_test::Lines_Of;
using bremtok_test::Read_Back;
using bremtok_test::Read_File;
using bremtok_test::Run_Phasemill;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

constexpr const char* Usage = " => The program should be invoked with the name of a CIF file or a buffer file!";
constexpr const char* Prompt = " => Press <enter> to finish ";

bool Has_Line(const std::string& text, const std::string& line)
{
    for (const std::string& l : Lines_Of(text))
        if (l == line) return true;
    return false;
}

struct Argument_Case {
    std::vector<std::string> args;
    int status;
    std::string message;            // a console line the run must print ("" none)
    std::vector<std::string> files; // the directory afterwards, a.cif and list.buf.cif included
};

TEST(PhasemillProgram, ArgumentTable)
{
    const std::vector<Argument_Case> cases{
        {{}, 1, Usage, {"a.cif", "data.buffer.cif"}},
        {{"A.CIF"}, 1, Usage, {"a.cif", "data.buffer.cif"}},
        {{"a.txt"}, 1, Usage, {"a.cif", "data.buffer.cif"}},
        {{"a.cif", "x"}, 1, " => Bad number for the IRF file !", {"a.cif", "data.buffer.cif"}},
        {{"a.cif", "1.5"}, 1, " => Bad number for the IRF file !", {"a.cif", "data.buffer.cif"}},
        {{"a.cif", ""}, 1, " => Bad number for the IRF file !", {"a.cif", "data.buffer.cif"}},
        {{"a.cif"}, 0, "", {"a.cif", "a.pcr", "data.buffer.cif"}},
        {{"a.cif", "1", "inst.irf"}, 0, "", {"a.cif", "a.pcr", "data.buffer.cif"}},
        // Holds ".buf": a list, read as one, its name in the title; its stem is "data".
        {{"data.buffer.cif"}, 0, " => TOTAL number of phases:   1", {"a.cif", "data.buffer.cif", "data.pcr"}},
    };
    for (const Argument_Case& c : cases) {
        std::string label;
        for (const std::string& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        Work_Dir dir("phasemill_args");
        Copy_Structures({"garnet.cif"});
        fs::rename("garnet.cif", "a.cif");
        Write_File("data.buffer.cif", "a.cif\n");
        const auto p = Run_Phasemill(c.args);
        EXPECT_EQ(p.status, c.status) << p.out;
        if (!c.message.empty()) {
            EXPECT_TRUE(Has_Line(p.out, c.message)) << p.out;
        }
        EXPECT_EQ(p.out.find(Prompt) != std::string::npos, c.status != 0) << p.out;
        EXPECT_EQ(Directory_Names(), c.files);
    }
}

// The single-pattern job, file and profile lines by the values the converter gives them.
TEST(PhasemillProgram, SingleFileControlFile)
{
    Work_Dir dir("phasemill_single_file");
    Copy_Structures({"garnet.cif"});
    fs::rename("garnet.cif", "a.cif");
    const auto p = Run_Phasemill({"a.cif"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(p.out.find(" => Phase #"), std::string::npos) << p.out;
    // The job's Cthm of 0 leaves the polarisation out: the console says it must be set.
    EXPECT_NE(p.out.find(" => An X-ray job: set Cthm before a run"), std::string::npos) << p.out;
    const std::string pcr = Read_File("a.pcr");
    const std::vector<std::string> lines = Lines_Of(pcr);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "COMM  Phases extracted from file: a");
    EXPECT_EQ(lines[1], "! Current global Chi2 (Bragg contrib.) =     0.1000E+06");
    EXPECT_EQ(lines[2], "! Files => DAT-file: a.dat,  PCR-file: a");
    EXPECT_TRUE(Has_Line(pcr, "   0   7   1  -5   2   0   1   0   0   0   0   0   0   0   0   0   0   0   1")) << pcr;
    EXPECT_EQ(pcr.find("!  Resolution file for Pattern#"), std::string::npos);

    const eng::Job_Model& m = Read_Back("a");
    EXPECT_EQ(m.Flags.N_Patterns, 1);
    EXPECT_EQ(m.Flags.Nph, 1);
    EXPECT_EQ(m.Flags.Pcr, 1);
    EXPECT_FALSE(m.Flags.Opt);
    EXPECT_TRUE(m.Flags.Aut);
    EXPECT_EQ(m.Patterns.Prf(1), 3);
    EXPECT_EQ(m.Patterns.Ins(1), 10);
    EXPECT_EQ(m.Patterns.Nex(1), 2);
    EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 4.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Step(1), 0.02f);
    EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 120.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Wdt(1), 15.0f);
    EXPECT_FLOAT_EQ(m.Patterns.AsyLim(1), 180.0f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(14, 1), 100.0f);
    EXPECT_EQ(m.Phases.Npr(1, 1), 7);
    EXPECT_EQ(m.Phases.Jbt(1), 0);
    EXPECT_EQ(m.Phases.Irf(1, 1), 0);
    const auto& par = m.Phase_Params.Phase_Par;
    EXPECT_FLOAT_EQ(par(1, 1, 1), 0.001f);
    EXPECT_FLOAT_EQ(par(1, 12, 1), 1.0f);
    EXPECT_FLOAT_EQ(par(1, 3, 1), 0.004133f);
    EXPECT_FLOAT_EQ(par(1, 4, 1), -0.007618f);
    EXPECT_FLOAT_EQ(par(1, 5, 1), 0.006255f);
    EXPECT_FLOAT_EQ(par(1, 15, 1), 0.018961f);
}

TEST(PhasemillProgram, ResolutionArguments)
{
    struct Case {
        std::vector<std::string> args;
        int res;
        bool irf_lines;
        std::string irf;
    };
    for (const Case& c : std::vector<Case>{{{"a.cif", "1", "inst.irf"}, 1, true, "inst.irf"},
                                           {{"a.cif", "1"}, 1, true, ""},
                                           {{"a.cif", "0", "inst.irf"}, 0, false, ""}}) {
        SCOPED_TRACE(c.args.size() > 2 ? c.args[1] + " " + c.args[2] : c.args[1]);
        Work_Dir dir("phasemill_resolution");
        Copy_Structures({"garnet.cif"});
        fs::rename("garnet.cif", "a.cif");
        ASSERT_EQ(Run_Phasemill(c.args).status, 0);
        const std::vector<std::string> lines = Lines_Of(Read_File("a.pcr"));
        bool found = false;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == "!  Resolution file for Pattern#   1") {
                found = true;
                EXPECT_EQ(lines[i + 1], c.irf);
            }
        EXPECT_EQ(found, c.irf_lines);
        const std::string pcr = Read_File("a.pcr");
        const bool zero = c.res != 0;
        const std::vector<std::string> text = Lines_Of(pcr);
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i].rfind("!       U         V          W", 0) == 0) {
                EXPECT_EQ(text[i + 1].substr(0, 44), zero ? "   0.000000   0.000000   0.000000   0.000000"
                                                          : "   0.004133  -0.007618   0.006255   0.018961");
            }
    }
}

TEST(PhasemillProgram, ListEchoAndLimits)
{
    Work_Dir dir("phasemill_lists");
    Copy_Structures({"garnet.cif"});
    std::string names;
    for (int k = 1; k <= 20; ++k) names += (k == 3 ? std::string() : "garnet.cif") + "\n";
    Write_File("many.buf", names);
    auto p = Run_Phasemill({"many.buf"});
    // A name that reads as no structure file is an error: no control file with an empty phase.
    ASSERT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => Phase #  1  file: garnet.cif")) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => Phase #  3  file: ")) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => Phase # 16  file: garnet.cif")) << p.out;
    EXPECT_EQ(p.out.find(" => Phase # 17"), std::string::npos);
    EXPECT_TRUE(Has_Line(p.out, " => TOTAL number of phases:  16")) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => ERROR: Impossible to detect the type of atoms data")) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => No control file has been written")) << p.out;
    EXPECT_FALSE(fs::exists("many.pcr"));
    names.clear();
    for (int k = 1; k <= 20; ++k) names += "garnet.cif\n";
    Write_File("many.buf", names);
    p = Run_Phasemill({"many.buf"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(Lines_Of(Read_File("many.pcr"))[0], "COMM  Phases extracted from file: many.buf");
    const eng::Job_Model& m = Read_Back("many");
    EXPECT_EQ(m.Flags.Nph, 16);
    EXPECT_EQ(m.Phases.Nat(16), 4);

    // An empty list names no phase: refused in Phasemill's words, with no file written (neither
    // none.pcr nor a none.new of no phase) and none of brk2k's.
    Write_File("none.buf", "");
    p = Run_Phasemill({"none.buf"});
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => TOTAL number of phases:   0")) << p.out;
    EXPECT_TRUE(Has_Line(p.out, " => The file none.buf names no structure file: no control file has been written")) << p.out;
    EXPECT_EQ(p.out.find("Refined file"), std::string::npos) << p.out;
    EXPECT_FALSE(fs::exists("none.pcr"));
    EXPECT_FALSE(fs::exists("none.new"));

    // The list is echoed before argument 2 is examined; names keep their directory.
    fs::create_directory("sub");
    fs::copy_file("garnet.cif", "sub/g.cif");
    Write_File("sub/in.buf", "sub/g.cif\n");
    p = Run_Phasemill({"sub/in.buf", "z"});
    EXPECT_EQ(p.status, 1);
    EXPECT_LT(p.out.find(" => Phase #  1  file: sub/g.cif"), p.out.find(" => Bad number for the IRF file !")) << p.out;
    EXPECT_FALSE(fs::exists("sub/in.pcr"));
    ASSERT_EQ(Run_Phasemill({"sub/in.buf"}).status, 0);
    EXPECT_EQ(Read_Back("sub/in").Phases.Nat(1), 4);

    // A list that cannot be opened ends in error, nothing written.
    p = Run_Phasemill({"absent.buf"});
    EXPECT_NE(p.status, 0);
    EXPECT_FALSE(fs::exists("absent.pcr"));
}

// Anatase whose operators of origin choice 1 stand unquoted under a bare I 41/a m d: the phase
// takes the operators' origin, with cctbx's occupancy factors (scripts/make_cif_symmetry_fixtures.py).
TEST(PhasemillProgram, AnataseFromUnquotedOperators)
{
    Work_Dir dir("phasemill_anatase");
    Copy_Structures({"anatase.cif"});
    const auto p = Run_Phasemill({"anatase.cif"});
    ASSERT_EQ(p.status, 0) << p.out;
    const eng::Job_Model& m = Read_Back("anatase");
    EXPECT_EQ(m.Phases.Spg_Symbol(1).trimmed(), "I 41/a m d:1");
    ASSERT_EQ(m.Phases.Nat(1), 2);
    const auto refs = bremtok_test::cif_symmetry::References();
    ASSERT_EQ(refs.count("anatase"), 1u);
    const auto& sites = refs.at("anatase").sites;
    EXPECT_DOUBLE_EQ(sites.at("Ti1").occupancy, 0.125);
    for (int i = 1; i <= 2; ++i) {
        const std::string label(m.Atoms.Atom(i).trimmed());
        ASSERT_EQ(sites.count(label), 1u) << label;
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(i, 5), static_cast<float>(sites.at(label).occupancy)) << label;
    }
}

}  // namespace

namespace {

// A Biso of 100 or more fills the f9.5 field: it is written in f9.3 so that it does not run into
// z, and the control file reads back with every atom's values.
TEST(PhasemillProgram, LargeBisoReadsBack)
{
    Work_Dir dir("phasemill_large_biso");
    Write_File("a.cif", "data_wide\n_cell_length_a 5.0\n_cell_length_b 5.0\n_cell_length_c 5.0\n"
                        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                        "_symmetry_space_group_name_H-M 'P 1'\n"
                        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                        "_atom_site_fract_z\n_atom_site_B_iso_or_equiv\n_atom_site_occupancy\n"
                        "C1 C 0.1 0.2 0.3 123.5 1\nO1 O 0.4 0.5 0.6 1.5 1\n");
    const auto p = Run_Phasemill({"a.cif"});
    ASSERT_EQ(p.status, 0) << p.out;
    const eng::Job_Model& m = Read_Back("a");
    ASSERT_EQ(m.Phases.Nat(1), 2);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 3), 0.3f);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 4), 123.5f);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 4), 1.5f);
}

}  // namespace
