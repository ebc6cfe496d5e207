// Phasemill on the files the reading layer mends: a last line without its line end, a CIF that
// gives no cell length or writes the core dictionary's dotted names, a CIF "." for a zero, a kvf
// or SHELX title that holds a keyword's words, and a kvf ATOM line with a value left out. Each
// run as a user runs it, the control file read back by the engine's reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "phasemill/phasemill_files.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

struct Phasemill_Run {
    bremtok_test::Process_Result r;
    std::string pcr;  // the control file written, "" when none
};

// Phasemill on the file (a CIF itself, any other through a one-line list).
Phasemill_Run Phasemill(const std::string& file, const std::string& text)
{
    Write_File(file, text);
    std::string argument = file;
    if (!file.ends_with(".cif")) {
        Write_File("c.buf", file + "\n");
        argument = "c.buf";
    }
    Phasemill_Run run{bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, argument}, {fs::current_path().string(), "", {}}), ""};
    const std::string pcr = argument.substr(0, argument.rfind('.')) + ".pcr";
    if (fs::exists(pcr)) run.pcr = Read_File(pcr);
    return run;
}

// The six cell values written for phase 1, as the engine reads them back.
std::vector<float> Cell_Of(const std::string& code)
{
    const auto& m = bremtok_test::Read_Back(code);
    std::vector<float> c;
    for (int k = 1; k <= 6; ++k) c.push_back(m.Phase_Params.Cell_Pattern(k, 1, 1));
    return c;
}

const std::string Rutile_Kvf_Text = Read_File(std::string(BREMTOK_SOURCE) + "/examples/linkval/rutile.kvf");

std::string Without_Last_Line_End(std::string s)
{
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// A whole file saved without its last line end is read as written, and the line is named.
TEST(PhasemillReadingCases, AWholeFileWithoutItsLastLineEndIsRead)
{
    const struct {
        std::string file, text, line;
    } cases[] = {
        {"rutile.kvf", Without_Last_Line_End(Rutile_Kvf_Text), "rutile.kvf, line 7 has no line end"},
        {"r.cif", Without_Last_Line_End(bremtok_test::Rutile_Cif), "r.cif, line 18 has no line end"},
        {"r.ins", Without_Last_Line_End("TITL rutile\nCELL 1.54056 4.5937 4.5937 2.9587 90 90 90\nLATT 1\nSYMM -X,-Y,Z\n"
                                        "SYMM 1/2-Y,1/2+X,1/2+Z\nSYMM 1/2+X,1/2-Y,1/2-Z\nSYMM Y,X,-Z\nSFAC TI O\nFVAR 1.0\n"
                                        "TI1 1 0 0 0 10.125 0.006\nO1 2 0.30479 0.30479 0 10.25 0.006\nEND\n"),
         "r.ins, line 12 has no line end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bremtok_test::Work_Dir dir("phasemill_reading_unended");
        const Phasemill_Run run = Phasemill(c.file, c.text);
        EXPECT_EQ(run.r.status, 0) << run.r.out;
        EXPECT_NE(run.r.out.find(c.line), std::string::npos) << run.r.out;
        EXPECT_NE(run.r.out.find("2 atoms"), std::string::npos) << run.r.out;
    }
    // A file cut inside its last record is still refused, naming that line as cut.
    bremtok_test::Work_Dir dir("phasemill_reading_cut");
    const Phasemill_Run cut = Phasemill("c.kvf", Rutile_Kvf_Text.substr(0, Rutile_Kvf_Text.rfind("0.30479") + 4));
    EXPECT_EQ(cut.r.status, 1) << cut.r.out;
    EXPECT_NE(cut.r.out.find("ends before item 6 (z)"), std::string::npos) << cut.r.out;
    EXPECT_NE(cut.r.out.find("The file c.kvf ends inside its line 7"), std::string::npos) << cut.r.out;
    EXPECT_EQ(cut.pcr, "");
}

// A cell length the CIF does not give is refused naming the item, never taken as 1 A.
TEST(PhasemillReadingCases, ACifCellLengthLeftOutIsRefused)
{
    std::string no_a = bremtok_test::Rutile_Cif;
    no_a.erase(no_a.find("_cell_length_a"), std::string("_cell_length_a 4.5937\n").size());
    std::string no_cell;
    for (const std::string& l : bremtok_test::Lines_Of(bremtok_test::Rutile_Cif))
        if (l.rfind("_cell_", 0) != 0) no_cell += l + "\n";
    for (const auto& [file, text] : {std::pair<std::string, std::string>{"a.cif", no_a}, {"n.cif", no_cell}}) {
        SCOPED_TRACE(file);
        bremtok_test::Work_Dir dir("phasemill_reading_no_cell");
        const Phasemill_Run run = Phasemill(file, text);
        EXPECT_EQ(run.r.status, 1) << run.r.out;
        EXPECT_NE(run.r.out.find("The CIF file gives no _cell_length_a (file " + file + ")"), std::string::npos) << run.r.out;
        EXPECT_EQ(run.pcr, "");
    }
}

// cctbx writes the core dictionary's dotted names: they are read as the names they stand for,
// and the cell, group and sites are cctbx's (scripts/make_cctbx_dotted_cif.py prints them).
TEST(PhasemillReadingCases, ACifOfTheCoreDictionarysDottedNamesIsRead)
{
    bremtok_test::Work_Dir dir("phasemill_reading_dotted");
    const Phasemill_Run run = Phasemill("b.cif", Read_File(std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/cctbx_barite.cif"));
    ASSERT_EQ(run.r.status, 0) << run.r.out;
    EXPECT_NE(run.r.out.find("space group P n m a, 5 atoms"), std::string::npos) << run.r.out;
    const std::vector<float> cell = Cell_Of("b");
    const float want[] = {8.884f, 5.457f, 7.157f, 90, 90, 90};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(cell[static_cast<std::size_t>(k)], want[k]);
    EXPECT_NE(run.pcr.find("O3     O       0.08110  0.03060  0.81090"), std::string::npos) << run.pcr;
}

// ICSD writes zeros as "." ("F1 F1- 3 d .5 . . .0231(5) 1. 0"): read as 0, as the format's readers
// read it; "?" gives no value and is refused.
TEST(PhasemillReadingCases, ACifDotIsZeroAndAQuestionMarkNoValue)
{
    const std::string head = "data_f\n_cell_length_a 5.4631\n_cell_length_b 5.4631\n_cell_length_c 5.4631\n"
                             "_cell_angle_alpha 90.\n_cell_angle_beta 90.\n_cell_angle_gamma 90.\n"
                             "_symmetry_space_group_name_H-M 'F m -3 m'\nloop_\n_atom_site_label\n_atom_site_type_symbol\n"
                             "_atom_site_symmetry_multiplicity\n_atom_site_Wyckoff_symbol\n_atom_site_fract_x\n"
                             "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_occupancy\n"
                             "_atom_site_attached_hydrogens\nCa1 Ca2+ 4 a 0 0 0 .0045(2) 1. 0\n";
    bremtok_test::Work_Dir dir("phasemill_reading_dot");
    const Phasemill_Run dot = Phasemill("d.cif", head + "F1 F1- 3 d .5 . . .0231(5) 1. 0\n");
    ASSERT_EQ(dot.r.status, 0) << dot.r.out;
    EXPECT_NE(dot.pcr.find("F1     F-1     0.50000  0.00000  0.00000"), std::string::npos) << dot.pcr;
    const Phasemill_Run question = Phasemill("q.cif", head + "F1 F1- 3 d .5 ? . .0231(5) 1. 0\n");
    EXPECT_EQ(question.r.status, 1) << question.r.out;
    EXPECT_NE(question.r.out.find("q.cif, line 21, _atom_site_fract_y of atom F1: \"?\" gives no value"), std::string::npos)
        << question.r.out;
}

// A keyword is a line's first word: a title's words are never read as the cell, the group or a
// keyword inside a longer word (exCELLent).
TEST(PhasemillReadingCases, ATitleIsNeverReadForKeywords)
{
    const std::string barite = "CELL 8.884 5.457 7.157 90 90 90\nSPGR P n m a\nATOM Ba1 Ba 0.1846 0.25 0.1581 0.67 0.5\n"
                               "ATOM S1 S 0.0625 0.25 0.6911 0.47 0.5\n";
    const std::string barite_ins = "CELL 0.71 8.884 5.457 7.157 90 90 90\nLATT 1\nSYMM 1/2+X,1/2-Y,1/2-Z\nSYMM -X,1/2+Y,-Z\n"
                                   "SYMM 1/2-X,-Y,1/2+Z\nSFAC BA S\nFVAR 1.0\nBA1 1 0.1846 0.25 0.1581 10.5 0.0085\n"
                                   "S1 2 0.0625 0.25 0.6911 10.5 0.006\nEND\n";
    const struct {
        std::string file, text;
    } cases[] = {
        {"t.kvf", "TITLE barite cell 7.0 8.7 5.3 90 90 90\n" + barite},
        {"s.kvf", "TITLE barite as spgr P 1\n" + barite},
        {"e.kvf", "TITLE an excellent barite sample\n" + barite},
        {"t.ins", "TITL barite cell 0.71 7.0 8.7 5.3 90 90 90\n" + barite_ins},
        {"e.ins", "TITL an excellent barite crystal\n" + barite_ins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bremtok_test::Work_Dir dir("phasemill_reading_title");
        const Phasemill_Run run = Phasemill(c.file, c.text);
        ASSERT_EQ(run.r.status, 0) << run.r.out;
        EXPECT_NE(run.r.out.find("space group P n m a, 2 atoms"), std::string::npos) << run.r.out;
        EXPECT_FLOAT_EQ(Cell_Of("c")[0], 8.884f);
    }
}

// Biso and Occ are optional, but alike on every ATOM line: a value left out of one line, which
// would move the others into other fields (y read as x, Biso as z), is refused naming the line.
TEST(PhasemillReadingCases, AKvfAtomValueLeftOutIsRefused)
{
    const std::string head = "TITLE rutile\nCELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\n";
    bremtok_test::Work_Dir dir("phasemill_reading_left_out");
    for (const std::string o : {"ATOM O O 0.30479 0 0.5 0.25", "ATOM O O 0.30479 0.30479 0 0.5"}) {
        SCOPED_TRACE(o);
        const Phasemill_Run run = Phasemill("r.kvf", head + "ATOM Ti Ti 0 0 0 0.5 0.125\n" + o + "\n");
        EXPECT_EQ(run.r.status, 1) << run.r.out;
        EXPECT_NE(run.r.out.find("r.kvf, line 5: \"" + o + "\" ends before item 8 (Occ), which line 4 gives"), std::string::npos)
            << run.r.out;
        EXPECT_EQ(run.pcr, "");
    }
    // Left out alike on every line, they take their defaults.
    const Phasemill_Run alike = Phasemill("r.kvf", head + "ATOM Ti Ti 0 0 0 0.5\nATOM O O 0.30479 0.30479 0 0.5\n");
    EXPECT_EQ(alike.r.status, 0) << alike.r.out;
}

}  // namespace
