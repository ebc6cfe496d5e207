// The editor's structure importers on the headless kit: real CIF and SHX files against gemmi's
// and cctbx's reading of them (fixture by scripts/make_lodsen_import_fixtures.py), each job
// saved and read back by the engine, PbSO4's F^2 from brk2k against cctbx's; the free-format
// keyword file; refused files that change nothing; the first save of an imported job.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/job_phase_reference.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"
#include "editor/importers/structure_importers.h"
#include "editor/importers/structure_readings.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/string_basics.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/template_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace eng = bremtok::engine;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Edited;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Words;
using bremtok_test::Write_File;
using lodsen_tests::Box_Texts;
using lodsen_tests::Start;

using Op = bremtok_test::Job_Operator;

// Adds the equivalent U of a site to the shared atom reference. SITE lines fill it; it is compared
// with Biso after division by 8 pi^2.
struct Ref_Atom : bremtok_test::Job_Atom_Reference {
    double ueq = 0;
};

// What the fixture expects of one structure file. The sites come from SITE lines and f2 from FCALC
// lines, keyed by h, k, l; both stay empty for a structure that has no such lines, and the tests
// must allow for that.
struct Reference {
    std::string file;
    std::array<double, 6> cell{};
    std::set<Op> ops;
    std::vector<Ref_Atom> atoms, sites;
    std::map<std::array<int, 3>, double> f2;
};

// Reads the fixture line by line. The shared reader gets the first try at a line, and those it
// does not take are matched against SITE and FCALC. These two add to the last structure in the
// vector, so in the fixture they must follow the line that begins their structure.
std::vector<Reference> References()
{
    std::vector<Reference> v;
    for (const std::string& line : bremtok_test::Fixture_Lines("import_references.txt")) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (bremtok_test::Read_Job_Phase_Line(v, tag, s)) continue;
        if (tag == "SITE") {
            Ref_Atom a;
            s >> a.label >> a.x[0] >> a.x[1] >> a.x[2] >> a.ueq;
            v.back().sites.push_back(a);
        } else if (tag == "FCALC") {
            std::array<int, 3> h{};
            double f2 = 0;
            s >> h[0] >> h[1] >> h[2] >> f2;
            v.back().f2[h] = f2;
        }
    }
    return v;
}

// The fixture is parsed once, on the first call, and the references handed out stay valid for the
// rest of the run. An unknown name records a failure and returns the first structure, so the test
// goes on but cannot pass; the fixture must therefore hold at least one.
const Reference& Reference_Of(const std::string& file)
{
    static const std::vector<Reference> refs = References();
    for (const Reference& r : refs)
        if (r.file == file) return r;
    ADD_FAILURE() << "no reference for " << file;
    return refs.front();
}

// Looks among this program's own fixtures first and falls back to those of the structure tests, so
// a file present in both places is taken from the first.
std::string Source_Of(const std::string& name)
{
    const fs::path lodsen = bremtok_test::Fixture_Path(name);
    return fs::exists(lodsen) ? lodsen.string() : std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + name;
}

// The file copied into the working folder; its code (the path without the extension).
std::string Copy_In(const std::string& name)
{
    fs::copy_file(Source_Of(name), name, fs::copy_options::overwrite_existing);
    // The copy can inherit read-only permissions from the source tree, and a later overwrite in
    // the working folder would then fail.
    fs::permissions(name, fs::perms::owner_write, fs::perm_options::add);
    return (fs::current_path() / fs::path(name).stem()).string();
}

// The imported job saved under a new name through the save selector and read back by the
// engine, which builds its group from the symbol the job holds.
void Save_And_Read_Back(const std::string& code)
{
    // An imported job has no code, so Save_Job asks for a file; the answer has to be waiting
    // before the call. For the code "x" the job goes to "x_job.pcr" and State().code becomes
    // "x_job".
    kit::script::Answer(kit::Common_OK, code + "_job.pcr");
    ASSERT_TRUE(Save_Job(State()));
    EXPECT_EQ(State().code, code + "_job");
    ASSERT_TRUE(Load_Job(State(), code + "_job")) << ::testing::PrintToString(Box_Texts());
}

// Compares the six cell values of phase 1 in pattern 1. The tolerance is relative above 1 and
// absolute below: 5.64 may be off by 5.64e-5 and an angle of 90 by 9e-4. The job counts from 1 and
// the array from 0, hence k + 1.
void Expect_Cell(const std::array<double, 6>& cell)
{
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(Job().Phase_Params.Cell_Pattern(k + 1, 1, 1), cell[static_cast<std::size_t>(k)],
                    1e-5 * std::max(1.0, cell[static_cast<std::size_t>(k)]));
}

TEST(ImportCif, RealFilesGiveTheCellGroupAndAtomsGemmiAndCctbxRead)
{
    Work_Dir dir("lodsen_import_cif");
    const char* files[] = {"PbSO4-Wyckoff.cif", "LiFePO4.cif", "garnet.cif", "V2O3.cif",
                           "Fe3O4.cif", "Cod_4115344.cif", "cu3182sup1.cif"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        Start();
        const Reference& r = Reference_Of(name);
        const std::string code = Copy_In(name);
        ASSERT_TRUE(Import_Cif(State(), code)) << ::testing::PrintToString(Box_Texts());
        EXPECT_TRUE(kit::script::Boxes().empty());
        // No control file belongs to the job yet. An empty code is what sends the first save
        // through the selector instead of writing beside the imported file.
        EXPECT_TRUE(State().code.empty());
        EXPECT_EQ(Job().Flags.N_Patterns, 1);
        EXPECT_EQ(Job().Flags.Nph, 1);
        EXPECT_TRUE(Job().Flags.Title.trimmed().starts_with("COMM"));
        EXPECT_EQ(kit::WMenuGetState(res::Menu_Save, kit::Item_Enabled), 1);
        // Comes before the comparisons on purpose: what is checked below has been written to a
        // control file and parsed by the engine, so a loss of digits or a symbol the engine cannot
        // build would show as well.
        Save_And_Read_Back(code);
        const eng::Job_Model& m = Job();
        Expect_Cell(r.cell);
        // Both sides are sets, so the order in which the engine generates the operators does not
        // matter, but a missing or an extra one does.
        EXPECT_EQ(bremtok_test::Job_Phase_Operators(m, 1), r.ops) << m.Phases.Spg_Symbol(1).value;
        ASSERT_EQ(m.Phases.Nat(1), static_cast<int>(r.atoms.size()));
        for (std::size_t i = 0; i < r.atoms.size(); ++i) bremtok_test::Expect_Job_Atom(m, static_cast<int>(i) + 1, r.atoms[i]);
    }
}

TEST(ImportCif, PbSO4OnTheMirrorHasHalfOccupancyAndBrk2kGivesCctbxsStructureFactors)
{
    Work_Dir dir("lodsen_import_pbso4_f2");
    Start();
    const Reference& r = Reference_Of("PbSO4-Wyckoff.cif");
    const std::string code = Copy_In("PbSO4-Wyckoff.cif");
    ASSERT_TRUE(Import_Cif(State(), code));
    // Pb on the mirror of P n m a (4c of 8): occupancy 1 becomes 0.5.
    EXPECT_EQ(Job().Atoms.Atom(1).trimmed(), "Pb");
    // Position 4c has multiplicity 4 and the general position 8, so a full site is stored as 1 x 4
    // / 8 = 0.5.
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 5), 0.5f);
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "P n m a");
    // The user's completion: an X-ray calculation at Cu Ka1 (Job 2, no data file) with the
    // reflection file of F^2 (Hkl 5).
    Job().Patterns.Job(1) = 2;
    Job().Patterns.Hkl(1) = 5;
    Job().Patterns.Lambda1(1) = 1.54056f;
    // The same value as Lambda1, which makes the calculation monochromatic.
    Job().Patterns.Lambda2(1) = 1.54056f;
    Job().Patterns.Thmin(1) = 5.0f;
    Job().Patterns.Step(1) = 0.05f;
    Job().Patterns.Thmax(1) = 120.0f;
    kit::script::Answer(kit::Common_OK, "pbso4.pcr");
    ASSERT_TRUE(Save_Job(State()));
    bremtok_test::Process_Options options;
    options.timeout_seconds = 120;
    const auto run = bremtok_test::Run_Process({BREMTOK_BRK2K, "pbso4"}, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::map<std::array<int, 3>, double> listed;
    for (const std::string& line : bremtok_test::Lines_Of(Read_File("pbso4.hkl"))) {
        const auto w = Words(line);
        // A reflection line has nine words. The word count is tested first, so line[0] is never
        // read from an empty line; the other conditions drop the heading and comment lines.
        if (w.size() != 9 || line[0] == '>' || line[0] == '!' || w[0] == "h") continue;
        // In the Laue class mmm of P n m a the signs of h, k and l do not change F^2, so every
        // equivalent is brought to the same non-negative key, the form looked up in the reference.
        const std::array<int, 3> h = {std::abs(std::stoi(w[0])), std::abs(std::stoi(w[1])), std::abs(std::stoi(w[2]))};
        ASSERT_TRUE(r.f2.count(h)) << line;
        listed[h] = std::stod(w[8]);
    }
    // Without this bound an empty or nearly empty reflection file would pass the loop below, and
    // den could be 0 in the last check. Nine tenths leaves room for reflections that differ at the
    // edges of the range.
    ASSERT_GT(listed.size(), 0.9 * static_cast<double>(r.f2.size()));
    double num = 0, den = 0;
    for (const auto& [h, f2] : listed) {
        // One per cent plus an absolute 1.0: a reference of 100 allows 2.0, and a very weak
        // reflection is not held to a fraction of almost nothing.
        EXPECT_NEAR(f2, r.f2.at(h), 0.01 * r.f2.at(h) + 1.0) << h[0] << " " << h[1] << " " << h[2];
        num += std::fabs(f2 - r.f2.at(h));
        den += r.f2.at(h);
    }
    // The summed differences over the summed references, as in an R factor. It is tighter than the
    // limit per reflection, so a systematic shift of one per cent would pass above and fail here.
    EXPECT_LT(num / den, 0.005);
}

TEST(ImportShx, InsAndResFilesGiveTheGroupGemmiFindsAndThppsAtoms)
{
    Work_Dir dir("lodsen_import_shx");
    // The order matters: the checks after the loop read the job that the last file leaves, so
    // fdd2_latt.ins has to stay at the end.
    for (const char* name : {"thpp.ins", "sucrose_p1.res", "fdd2_latt.ins"}) {
        SCOPED_TRACE(name);
        Start();
        const Reference& r = Reference_Of(name);
        const std::string code = Copy_In(name);
        ASSERT_TRUE(Import_Shx(State(), code)) << ::testing::PrintToString(Box_Texts());
        EXPECT_TRUE(kit::script::Boxes().empty());
        // Kept by value, because Save_And_Read_Back replaces the job; the wavelength read from the
        // saved file is compared with it afterwards.
        const float lambda = Job().Patterns.Lambda1(1);
        EXPECT_EQ(Job().Patterns.Lambda2(1), lambda);
        EXPECT_EQ(Job().Patterns.Lambda_Weight(2, 1), 1.0f);
        Save_And_Read_Back(code);
        Expect_Cell(r.cell);
        EXPECT_EQ(bremtok_test::Job_Phase_Operators(Job(), 1), r.ops) << Job().Phases.Spg_Symbol(1).value;
        EXPECT_NEAR(Job().Patterns.Lambda1(1), lambda, 1e-5);
        for (const Ref_Atom& site : r.sites) {
            SCOPED_TRACE(site.label);
            // Sites are found by label, not by position, and without regard to case. Atom numbers
            // start at 1, so 0 is free to mean that no atom carries the label.
            int s = 0;
            for (int k = 1; k <= Job().Phases.Nat(1); ++k)
                if (halvane::strings::U_Case(Job().Atoms.Atom(k).trimmed()) == halvane::strings::U_Case(site.label)) s = k;
            ASSERT_NE(s, 0);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(Job().Atoms.Atom_Par(s, c + 1), site.x[static_cast<std::size_t>(c)], 5e-4);
            // 78.956825 is 8 pi^2, which turns the stored Biso back into the U of the reference;
            // the agreement asked for is 0.1 per cent.
            EXPECT_NEAR(Job().Atoms.Atom_Par(s, 4) / 78.956825, site.ueq, 0.001 * site.ueq);
        }
        // A structure without SITE lines has nothing to count against, so its number of atoms is
        // not checked.
        if (!r.sites.empty()) {
            EXPECT_EQ(Job().Phases.Nat(1), static_cast<int>(r.sites.size()));
        }
    }
    // The synthetic file: occupancy as read (10.5 gives 0.5), Biso = 8 pi^2 U.
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "F d d 2");
    EXPECT_EQ(Job().Atoms.Typ(2).trimmed(), "O");
    // The expected value is 78.956825 x 0.02 = 1.5791365.
    EXPECT_NEAR(Job().Atoms.Atom_Par(1, 4), 1.5791365, 1e-4);
    EXPECT_NEAR(Job().Atoms.Atom_Par(2, 5), 0.5, 1e-6);
    EXPECT_NEAR(Job().Patterns.Lambda1(1), 1.54056, 1e-6);
}

// Calls the line reader directly, so no job, dialog or save takes part: the results are the fields
// of the reading itself.
TEST(ImportShx, TheEdgeCasesOfTheReading)
{
    // LATT -4 with three SYMM lines: the group of the SYMM texts and the F centring alone.
    const Structure_Reading f = Read_Shx_Lines(bremtok_test::Lines_Of(Read_File(Source_Of("fdd2_latt.ins"))));
    EXPECT_EQ(f.symbol, "F d d 2");
    // U_eq 0.025 gives Biso 1.9739; a negative product gives 1.0.
    const std::vector<std::string> lines = {"TITL x", "CELL 0.7 5 6 7 90 90 90", "LATT -1", "SFAC C", "FVAR 1.0",
                                            "C1 1 0.1 0.2 0.3 11.0 0.025", "C2 1 0.1 0.2 0.4 11.0 -0.01", "END"};
    // The refusal text is printed with a wrong atom count, since a refused reading would otherwise
    // only show as missing atoms.
    const Structure_Reading r = Read_Shx_Lines(lines);
    ASSERT_EQ(r.atoms.size(), 2u) << r.refusal;
    EXPECT_NEAR(r.atoms[0].biso, 1.9739, 1e-4);
    // LATT -1 is a primitive lattice without the inversion, and with no SYMM line only the
    // identity remains.
    EXPECT_EQ(r.symbol, "P 1");
    EXPECT_EQ(r.title, "x");
}

TEST(ImportFreeFormat, KeywordsAreFirstWordsAndAtomLinesTakeThreeFourOrFiveNumbers)
{
    Work_Dir dir("lodsen_import_free");
    Start();
    // The text is full of traps: keywords inside a comment line and in the middle of another line,
    // mixed case, an atom that is commented out, and numbers past the fifth on O1. Reading any of
    // the false ones would change the title, the cell or the count of three atoms checked below.
    Write_File("nacl.txt",
               "! a free-format file: title Unit cell of NaCl is only a title\n"
               "title Unit cell of NaCl\n"
               "CELL 5.64 5.64 5.64 90 90 90\n"
               "spgr F m -3 m\n"
               "atom Na1 Na 0 0 0\n"
               "! atom Cl9 Cl 0.1 0.1 0.1\n"
               "Atom Cl1 Cl 0.5 0.5 0.5 0.8\n"
               "atom O1 O2- 0.25 0.25 0.25 1.2 0.3 7 8\n"
               "comment a line whose atom word is not its first\n");
    ASSERT_TRUE(Import_Free_Format(State(), "nacl.txt")) << ::testing::PrintToString(Box_Texts());
    const eng::Job_Model& m = Job();
    EXPECT_EQ(m.Flags.Title.trimmed(), "COMM Unit cell of NaCl");
    EXPECT_TRUE(m.Phases.Phase_Name(1).blank());
    Expect_Cell({5.64, 5.64, 5.64, 90, 90, 90});
    EXPECT_EQ(m.Phases.Spg_Symbol(1).trimmed(), "F m -3 m");
    ASSERT_EQ(m.Phases.Nat(1), 3);
    struct Case {
        const char* label;
        const char* type;
        float biso, occ;
    };
    // Occupancies on the control file's scale, occupancy x m / M: 4a and 4b of 192, 8c.
    const Case cases[] = {{"Na1", "Na", 1.0f, 4.0f / 192}, {"Cl1", "Cl", 0.8f, 4.0f / 192}, {"O1", "O2", 1.2f, 0.3f * 8 / 192}};
    // Na1 gives three numbers and gets Biso 1.0 and full occupancy. Cl1 gives a fourth, its Biso
    // of 0.8. O1 gives a fifth as well: occupancy 0.3 on 8c becomes 0.3 x 8 / 192 = 0.0125, and
    // its type O2- is stored as O2.
    for (int k = 1; k <= 3; ++k) {
        const Case& c = cases[k - 1];
        EXPECT_EQ(m.Atoms.Atom(k).trimmed(), c.label);
        EXPECT_EQ(m.Atoms.Typ(k).trimmed(), c.type);
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(k, 4), c.biso);
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(k, 5), c.occ);
        EXPECT_EQ(m.Atoms.N_t(k), 0);
    }
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(3, 1), 0.25f);
    kit::script::Answer(kit::Common_OK, "nacl_free.pcr");
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl_free"));
    EXPECT_EQ(Job().Phases.Nat(1), 3);
    // 192 is the multiplicity of the general position of F m -3 m, so the engine built the group
    // again from the saved symbol.
    EXPECT_EQ(Job().Phases.Spg(1).Multiplicity, 192);
}

TEST(ImportFreeFormat, WithoutSixCellNumbersTheJobIsLeftEmpty)
{
    Work_Dir dir("lodsen_import_free_cell");
    Start();
    lodsen_tests::Copy_Example("nacl");
    struct Case {
        const char* text;
        const char* box;
    };
    // Items in the messages are counted with the keyword as item 1, so gamma is item 7 and a
    // seventh number is item 8. In the metric case the three edges must be equal: the root of the
    // mean of their squares is 5.7625, and 6 lies 0.2375 from it, the largest deviation.
    const Case cases[] = {
        {"title five numbers\ncell 5 5 5 90 90\natom Na Na 0 0 0\n",
         "Cannot read Cell parameters! line 2: \"cell 5 5 5 90 90\" ends before item 7 (gamma)\rfree.txt"},
        {"cell 5 5 5 90 90 90 90\n", "Cannot read Cell parameters! line 1, item 8: \"90\" stands past the 7 values the line holds\rfree.txt"},
        {"title a title with cell 5 5 5 90 90 90 inside\n", "Cannot read Cell parameters! no line begins with CELL\rfree.txt"},
        {"", "No lines could be read\rfree.txt: the file is empty"},
        // An atom line or a cell that does not read refuses the file by its line, the job left as it was.
        {"cell 5.64 5.64 5.64 90 90 90\nspgr F m -3 m\natom Na1 Na 0 0 0\natom X1 X 0.1 0.2\n",
         "This file cannot be imported: error reading Coordinates of atom:X1 => line 4: \"atom X1 X 0.1 0.2\" ends before item 6 (z)\rfree.txt"},
        {"cell 5.64 5.64 5.64 90 90 90\natom Na1 Na 0 0 0 NaN\n",
         "This file cannot be imported: error reading parameters of atom:Na1 => line 2, item 7 (Biso): \"NaN\" is not a finite number\rfree.txt"},
        {"cell 5.64 5.64 5.64 90 90 90\natom Na1 Na 0 1e308 0\n",
         "This file cannot be imported: error reading parameters of atom:Na1 => line 2, item 5 (y): \"1e308\" is outside its range of size below 10^6\rfree.txt"},
        {"cell 5.64 6 5.64 90 90 90\nspgr F m -3 m\natom Na1 Na 0 0 0\n",
         "This file cannot be imported: the cell 5.6400 6.0000 5.6400 90.000 90.000 90.000 breaks the metric of F m -3 m (b off by 0.2375 A)\rfree.txt"},
        {"cell -5.64 5.64 5.64 90 90 90\natom Na1 Na 0 0 0\n",
         "Cannot read Cell parameters! line 1, item 2 (a): \"-5.64\" is outside its range above 0 and below 10^5\rfree.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the boxes of the case before; the comparison below expects exactly one text. The
        // NaCl job is then loaded again, because a case with a bad cell leaves an empty job
        // behind.
        kit::script::Reset();
        ASSERT_TRUE(Load_Job(State(), "nacl"));
        Write_File("free.txt", c.text);
        EXPECT_FALSE(Import_Free_Format(State(), "free.txt"));
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{c.box});
        // The expected box also selects the expected state. A cell that cannot be read has already
        // replaced the open job with an empty one, whereas the other refusals, the empty file
        // among them, leave NaCl with its two atoms.
        if (!std::string(c.box).starts_with("Cannot read Cell parameters")) {
            EXPECT_EQ(State().code, "nacl");
            EXPECT_EQ(Job().Phases.Nat(1), 2);
        } else {
            // One pattern and one phase without atoms, and no file of its own to overwrite.
            EXPECT_EQ(Job().Flags.N_Patterns, 1);
            EXPECT_EQ(Job().Flags.Nph, 1);
            EXPECT_EQ(Job().Phases.Nat(1), 0);
            EXPECT_TRUE(State().code.empty());
        }
    }
}

TEST(Imports, ARefusedFileLeavesTheOpenJobAndSaysWhy)
{
    Work_Dir dir("lodsen_import_refused");
    Start();
    lodsen_tests::Copy_Example("nacl");
    std::string symm = "TITL many\nCELL 1.5 5 5 5 90 90 90\n";
    // 49 operators, one past the limit of 48, each with a different translation.
    for (int k = 0; k < 49; ++k) symm += "SYMM X,Y,Z+" + std::to_string(k) + "/49\n";
    std::string cif_ops = "data_x\n_cell_length_a 5\nloop_\n_symmetry_equiv_pos_as_xyz\n";
    // The same operator 193 times: the limit of 192 applies to the lines listed, not to the
    // distinct operators. The text also gives only one cell length, yet the box expected names the
    // operators.
    for (int k = 0; k < 193; ++k) cif_ops += "x,y,z\n";
    cif_ops += "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n";
    std::string atoms = "cell 5 5 5 90 90 90\n";
    // Numbered from 0 to 830, which makes 831 atoms, one more than a job holds.
    for (int k = 0; k < 831; ++k) atoms += "atom C" + std::to_string(k) + " C 0.1 0.2 0.3\n";
    const std::string no_group =
        "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_symmetry_space_group_name_H-M 'P 99/q'\n"
        "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n";
    struct Case {
        const char* file;
        std::string text;
        std::string box;
    };
    const Case cases[] = {
        {"many.ins", symm, "The file holds more than 48 SYMM operators: it cannot be imported\rmany.ins"},
        {"ops.cif", cif_ops, "The file lists more than 192 symmetry operators: it cannot be imported\rops.cif"},
        {"atoms.txt", atoms, "The file holds 831 atoms, more than the 830 a job holds: it cannot be imported\ratoms.txt"},
        {"nogroup.cif", no_group, "This file cannot be imported: the space group P 99/q of this file cannot be built\rnogroup.cif"},
        {"badops.cif", Edited(no_group, {{"loop_\n_atom", "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\nx+1/3,y,z+1/7\nloop_\n_atom"}}),
         "This file cannot be imported: line 9 of the CIF file: x+1/3,y,z+1/7 is not a symmetry operator\rbadops.cif"},
        {"fvar.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3 31.0 0.02\nEND\n",
         "This file cannot be imported: line 5 of the SHX file: the occupancy 31.0 of atom C1 refers to free variable 3, which no FVAR gives "
         "=> line 5, item 6 (sof): \"31.0\" refers to a free variable no FVAR line gives\rfvar.ins"},
        {"huge.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3 3e29 0.02\nEND\n",
         "This file cannot be imported: line 5 of the SHX file: the occupancy 3e29 of atom C1 refers to no free variable the FVAR line gives "
         "=> line 5, item 6 (sof): \"3e29\" refers to a free variable no FVAR line gives\rhuge.ins"},
        {"latt.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nLATT 9\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3 11 0.02\nEND\n",
         "This file cannot be imported: line 3 of the SHX file: LATT 9 is no lattice number (1 to 7, negative without the inversion) "
         "=> line 3, item 2 (latt): \"9\" is outside its range 1 to 7 or -1 to -7\rlatt.ins"},
        {"metric.ins", "TITL x\nCELL 1.5 5 6 4 90 90 90\nSYMM -X,-Y,Z\nSYMM -Y,X,Z\nSYMM -X,Y,-Z\nSFAC C\nFVAR 1.0\nEND\n",
         "This file cannot be imported: the cell 5.0000 6.0000 4.0000 90.000 90.000 90.000 breaks the metric of P 4/m m m (a off by 0.5227 A)\rmetric.ins"},
        {"nan.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3 NaN 0.02\nEND\n",
         "This file cannot be imported: line 5 of the SHX file: atom C1 holds NaN, which is no number of single precision "
         "=> line 5, item 6 (sof): \"NaN\" is not a finite number\rnan.ins"},
        {"nocell.ins", "TITL x\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3 11.0 0.02\nEND\n", "The cell of this file cannot be used: bad cell parameters\rnocell.ins"},
        {"badsymm.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nSYMM X+1/3,Y,Z+1/7\nSFAC C\nFVAR 1.0\nEND\n",
         "No space group can be built from the SYMM and LATT lines of this file: lattice Type couldn't be determined\rbadsymm.ins"},
        {"missing.cif", "", "The required input file wasn't found\rmissing.cif: No such file or directory"},
        {"missing.ins", "", "The required input file wasn't found\rmissing.ins: No such file or directory"},
        {"empty.cif", "", "No lines could be read\rempty.cif: the file is empty"},
        // A last line without its line end is read as written; cut inside its record, the file is refused.
        {"cut.ins", "TITL x\nCELL 1.5 5 5 5 90 90 90\nSFAC C\nFVAR 1.0\nC1 1 0.1 0.2 0.3",
         "This file cannot be imported: line 5 of the SHX file: atom C1 is cut: it gives no occupancy after its x, y and z "
         "=> line 5: \"C1 1 0.1 0.2 0.3\" ends before item 6 (sof)\rThe file cut.ins ends inside its line 5, \"C1 1 0.1 0.2 0.3\", "
         "which has no line end: the file was cut"},
        {"cut.txt", "cell 5 5 5 90 90 90\natom C1 C 0.1 0.2",
         "This file cannot be imported: error reading Coordinates of atom:C1 => line 2: \"atom C1 C 0.1 0.2\" ends before item 6 (z)"
         "\rThe file cut.txt ends inside its "
         "line 2, \"atom C1 C 0.1 0.2\", which has no line end: the file was cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kit::script::Reset();
        // Loaded afresh for every case, so that the code and the two atoms checked at the end are
        // those of an open job the refusal had a chance to disturb.
        ASSERT_TRUE(Load_Job(State(), "nacl"));
        const std::string file = c.file;
        // The files called missing are not written, so that the importer meets a name that does
        // not exist; empty.cif is written with no text, which is a different refusal.
        if (!file.starts_with("missing")) Write_File(file, c.text);
        // The CIF and SHX importers take the path without its extension and the free-format
        // importer takes the whole file name, so both forms are prepared.
        const std::string code = file.substr(0, file.rfind('.'));
        bool made = true;
        if (file.ends_with(".cif")) made = Import_Cif(State(), code);
        else if (file.ends_with(".ins")) made = Import_Shx(State(), code);
        else made = Import_Free_Format(State(), file);
        EXPECT_FALSE(made);
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(State().code, "nacl");
        EXPECT_EQ(Job().Phases.Nat(1), 2);
    }
}

TEST(Imports, AnUnknownSymbolFallsThroughToTheHallSymbol)
{
    Work_Dir dir("lodsen_import_fall_through");
    Start();
    Write_File("hall.cif",
               "data_x\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
               "_symmetry_space_group_name_H-M 'P 99/q'\n_symmetry_space_group_name_Hall '-P 2ac 2n'\n"
               "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
               "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_U_iso_or_equiv\n"
               "Fe1 Fe3+ 0.1 0.25 0.3 1 0.01\nO1 ? 0.2 0.3 0.4 0.5 0.02\n");
    // The Hermann-Mauguin name cannot be built, so the group must come from the Hall symbol, -P
    // 2ac 2n, which is P n m a.
    ASSERT_TRUE(Import_Cif(State(), "hall")) << ::testing::PrintToString(Box_Texts());
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "P n m a");
    // Fe3+ is Fe; a type that says nothing takes the element of the label.
    EXPECT_EQ(Job().Atoms.Typ(1).value, "Fe  ");
    EXPECT_EQ(Job().Atoms.Typ(2).trimmed(), "O");
    // The two equal values arise differently. Fe1 at y = 0.25 lies on the mirror, so its full
    // occupancy becomes 1 x 4 / 8. O1 is in a general position and keeps the 0.5 of the file.
    EXPECT_NEAR(Job().Atoms.Atom_Par(1, 5), 0.5, 1e-6);
    EXPECT_NEAR(Job().Atoms.Atom_Par(2, 5), 0.5, 1e-6);
    // U 0.01 x 78.956825 gives the Biso expected.
    EXPECT_NEAR(Job().Atoms.Atom_Par(1, 4), 0.78956825, 1e-5);
}

TEST(Imports, AnImportedJobsFirstSaveChoosesItsFileAndReplacesOneOnlyAfterAYes)
{
    Work_Dir dir("lodsen_import_first_save");
    Start();
    const std::string code = Copy_In("PbSO4-Wyckoff.cif");
    // Stands under the very name the first save will choose; its text shows afterwards whether it
    // was replaced.
    Write_File("PbSO4-Wyckoff.pcr", "an older control file\n");
    ASSERT_TRUE(Import_Cif(State(), code));
    // An import counts as unsaved work from the start, which is why closing it asks.
    EXPECT_TRUE(Job_Modified(State()));
    // Save: the selector, then the question; No writes nothing.
    kit::script::Answer(kit::Common_OK, code + ".pcr");
    kit::script::Answer(kit::Common_No);
    EXPECT_FALSE(Save_Job(State()));
    EXPECT_EQ(Read_File("PbSO4-Wyckoff.pcr"), "an older control file\n");
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"The file " + code + ".pcr already exists\r\nReplace it?"});
    // Close: the job is modified, so it asks; Yes goes through the selector, then the question.
    kit::script::Reset();
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Yes);
    kit::script::Answer(kit::Common_OK, code + ".pcr");
    // The three answers are used in the order given: save the job, the file chosen, replace the
    // older file. In another order the question about replacing would receive the wrong reply.
    kit::script::Answer(kit::Common_Yes);
    Close_Job(State());
    EXPECT_NE(Read_File("PbSO4-Wyckoff.pcr"), "an older control file\n");
    EXPECT_TRUE(State().code.empty());
    // Run: an imported job is saved through the selector before the program starts.
    ASSERT_TRUE(Import_Cif(State(), code));
    kit::script::Reset();
    // The selector is cancelled, so the job keeps its empty code and the run must stop there.
    kit::script::Answer(kit::Exit_Cancelled);
    // The system command false does no work and exits with a failure status, so no refinement can
    // run in this test whatever happens.
    Settings().bremtok = "false";
    Run_Refinement(State());
    EXPECT_TRUE(State().code.empty());
    const auto& seen = kit::script::Calls();
    // An empty code alone would also fit a run that never asked; the recorded call shows that the
    // selector did come up.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "select file Bremtok Files (PCR)"), seen.end());
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(Imports, TheMenusConversionsChooseTheFileAndMoveTheLastDirectory)
{
    Work_Dir dir("lodsen_import_menu");
    Start();
    fs::create_directories("in");
    fs::copy_file(Source_Of("thpp.ins"), "in/thpp.ins");
    fs::copy_file(Source_Of("PbSO4-Wyckoff.cif"), "in/pbso4.cif");
    struct Case {
        int command;
        const char* file;
        const char* symbol;
    };
    const Case cases[] = {{res::Menu_Ins_To_Pcr, "in/thpp.ins", "P 1 21/n 1"},
                          {res::Menu_Cif_To_Pcr, "in/pbso4.cif", "P n m a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set back to the parent folder in every round, so that the move to "in" is seen for both
        // commands.
        Settings().last_directory = dir.path().string();
        // In the second round this stands behind the No queued at the end of the first, so the
        // question about the unsaved job is answered before the selector.
        kit::script::Answer(kit::Common_OK, (dir.path() / c.file).string());
        // Boxes pile up over the rounds; the count taken here lets the comparison look only at
        // those this conversion adds.
        const std::size_t shown = kit::script::Boxes().size();
        // The template's OK keeps the import (its Cancel would undo it).
        kit::Message ok;
        ok.win = res::Dialog_Calculation_Template;
        ok.value1 = 1;
        kit::script::Queue(kit::Push_Button, ok);
        kit::Message m;
        m.value1 = c.command;
        EXPECT_TRUE(Serve_Message(kit::Menu_Select, m));
        const std::vector<std::string> texts = Box_Texts();
        const std::vector<std::string> asked = {"The job has been modified. Save it first?"};
        // The first conversion starts with no job and asks nothing. The second meets the unsaved
        // import of the first and must ask exactly once.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(shown), texts.end()),
                  c.command == res::Menu_Ins_To_Pcr ? std::vector<std::string>{} : asked);
        EXPECT_EQ(Settings().last_directory, (dir.path() / "in").string());
        EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), c.symbol);
        EXPECT_TRUE(State().job_open);
        EXPECT_EQ(kit::WMenuGetState(res::Menu_Save, kit::Item_Enabled), 1);
        EXPECT_EQ(kit::Status_Bar_Text(2), "Profiles:  1");
        EXPECT_EQ(kit::Status_Bar_Text(3), "Phases:  1");
        // The next conversion asks first about this unsaved job: No drops it.
        kit::script::Answer(kit::Common_No);
    }
}

}  // namespace

namespace {

// Sends one menu command as the window would and drops the return value, so a test that needs to
// know whether the program goes on calls Serve_Message itself.
void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    Serve_Message(kit::Menu_Select, m);
}

// The file imported through the menu's conversion and the template dialog's OK, saved under
// code.pcr through the save selector.
void Import_And_Save(int command, const std::string& file, const std::string& code)
{
    // The file answer and the template's OK are both queued before the menu command, since the
    // command runs through selector and dialog before it returns. The answer for the save is added
    // after that, when the first has been used up.
    Start();
    kit::script::Answer(kit::Common_OK, (fs::current_path() / file).string());
    kit::Message ok;
    ok.win = res::Dialog_Calculation_Template;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    Menu(command);
    kit::script::Answer(kit::Common_OK, (fs::current_path() / (code + ".pcr")).string());
    Menu(res::Menu_Save);
}

// The 2theta range of a single-pattern control file: Thmin, Step, Thmax.
std::vector<std::string> Range_Words(const std::string& pcr)
{
    // Finds the heading line by its start and by Thmax, then takes words 7 to 9 of the line below
    // it. The result is empty when there is no such heading or the line has fewer than nine words,
    // so a caller must check the size before it indexes. Writing the bound as i + 1 < size also
    // keeps an empty file from wrapping around.
    const std::vector<std::string> lines = bremtok_test::Lines_Of(pcr);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].starts_with("!NCY  Eps") && lines[i].find("Thmax") != std::string::npos) {
            const auto w = Words(lines[i + 1]);
            if (w.size() >= 9) return {w[6], w[7], w[8]};
        }
    return {};
}

}  // namespace

// thpp at Mo Ka (0.71073 A) has far more than MaxREFLX reflections to 160 degrees: the import
// takes the highest whole degree whose reflections to 10 degrees beyond fit, and brk2k runs the
// job; at 150 degrees it refuses it. At Cu Ka rutile keeps 150 degrees.
TEST(Imports, AShortWavelengthGetsARangeBrk2kTakes)
{
    Work_Dir dir("lodsen_import_range");
    fs::copy_file(Source_Of("thpp.ins"), "thpp.ins");
    Import_And_Save(res::Menu_Ins_To_Pcr, "thpp.ins", "thpp_mo");
    const std::string saved = Read_File("thpp_mo.pcr");
    const std::vector<std::string> range = Range_Words(saved);
    // Ends the test before range[2] is read from an empty result.
    ASSERT_EQ(range.size(), 3u) << saved;
    const double thmax = std::stod(range[2]);
    EXPECT_LT(thmax, 150.0);
    EXPECT_GT(thmax, 60.0);
    // The limit is searched in whole degrees, so a fraction would mean it came from somewhere
    // else.
    EXPECT_DOUBLE_EQ(thmax, std::floor(thmax));
    EXPECT_EQ(lodsen_tests::Run_Refinement_Program("thpp_mo").status, 0);
    // The two zeros that follow Thmax are part of the search text, so that the edit meets the
    // range line and not another number that happens to be equal.
    Write_File("thpp_150.pcr", Edited(saved, {{range[2] + "   0.000   0.000", "150.0000   0.000   0.000"}}));
    // Makes sure the edit reached the range line; otherwise the refusal below would be tested on
    // an unchanged job.
    ASSERT_EQ(Range_Words(Read_File("thpp_150.pcr"))[2], "150.0000");
    const auto refused = lodsen_tests::Run_Refinement_Program("thpp_150");
    EXPECT_NE(refused.status, 0);
    // The message may stand in the program's output or in its .out file, so both are searched
    // together.
    EXPECT_NE((refused.out + Read_File("thpp_150.out")).find("Too many reflections"), std::string::npos) << refused.out;

    fs::copy_file(bremtok_test::Fixture_Path("rutile.ins"), "rutile.ins");
    Import_And_Save(res::Menu_Ins_To_Pcr, "rutile.ins", "rutile_cu");
    EXPECT_EQ(Range_Words(Read_File("rutile_cu.pcr"))[2], "150.0000");
}

// A cell of 8.472 comes out 8.472000 from each importer, not 8.471999.
TEST(Imports, ImportedCellsKeepTheirFilesDigits)
{
    Work_Dir dir("lodsen_import_digits");
    // Writes an edited copy of a fixture under the same name in the working folder; the fixture
    // itself is not touched.
    const auto edit = [](const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits) {
        Write_File(name, Edited(Read_File(bremtok_test::Fixture_Path(name)), edits));
    };
    // The cell stays tetragonal, a = b = 8.472, because a cell that breaks the metric of its group
    // is refused.
    edit("rutile.cif", {{"_cell_length_a 4.5937", "_cell_length_a 8.472"}, {"_cell_length_b 4.5937", "_cell_length_b 8.472"},
                        {"_cell_length_c 2.9587", "_cell_length_c 5.398"}});
    edit("rutile.ins", {{"4.5937 4.5937 2.9587", "8.472 8.472 5.398"}});
    edit("rutile.txt", {{"cell 4.5937 4.5937 2.9587", "cell 8.472 8.472 5.398"}});
    struct Case {
        int command;
        const char* file;
    };
    for (const Case& c : {Case{res::Menu_Cif_To_Pcr, "rutile.cif"}, Case{res::Menu_Ins_To_Pcr, "rutile.ins"}}) {
        SCOPED_TRACE(c.file);
        Import_And_Save(c.command, c.file, "digits");
        // The line is matched from a to alpha with six decimals, so an error in the last digit of
        // any edge fails the search.
        EXPECT_NE(Read_File("digits.pcr").find("   8.472000   8.472000   5.398000  90.000000"), std::string::npos)
            << Read_File("digits.pcr");
    }
    Start();
    // Called directly and not through a menu command, so no file has to be chosen for the import.
    ASSERT_TRUE(Import_Free_Format(State(), "rutile.txt"));
    kit::script::Answer(kit::Common_OK, (dir.path() / "digits.pcr").string());
    Menu(res::Menu_Save);
    EXPECT_NE(Read_File("digits.pcr").find("   8.472000   8.472000   5.398000  90.000000"), std::string::npos);
}

// After a Save As of an imported job nothing is left to save: Exit asks nothing and ends.
TEST(Imports, ASaveAsLeavesNothingToSave)
{
    Work_Dir dir("lodsen_import_save_as");
    fs::copy_file(bremtok_test::Fixture_Path("rutile.cif"), "rutile.cif");
    for (int command : {res::Menu_Save_As, res::Menu_Save}) {
        SCOPED_TRACE(command);
        Start();
        kit::script::Answer(kit::Common_OK, (dir.path() / "rutile.cif").string());
        kit::Message ok;
        ok.win = res::Dialog_Calculation_Template;
        ok.value1 = 1;
        kit::script::Queue(kit::Push_Button, ok);
        Menu(res::Menu_Cif_To_Pcr);
        kit::script::Answer(kit::Common_OK, (dir.path() / "rutile_job.pcr").string());
        kit::script::Answer(kit::Common_Yes);  // a second pass replaces the first file
        Menu(command);
        ASSERT_TRUE(fs::exists("rutile_job.pcr"));
        const std::size_t shown = kit::script::Boxes().size();
        // Both commands must clear the mark of unsaved work that the import set.
        EXPECT_FALSE(Job_Modified(State()));
        kit::Message exit;
        exit.value1 = res::Menu_Exit;
        // A false return means the message loop is to end: the command was carried out and not
        // held up by a question.
        EXPECT_FALSE(Serve_Message(kit::Menu_Select, exit));
        EXPECT_EQ(kit::script::Boxes().size(), shown) << testing::PrintToString(Box_Texts());
    }
}

namespace {

// What the user sees of the job: the status bar, every menu item's and main button's state, and
// the job's code and group.
std::vector<std::string> Window_Look()
{
    // Gathered as lines of text, so that two looks can be compared in one step and a difference is
    // printed with the name of the item.
    std::vector<std::string> look;
    for (int part = 1; part <= 4; ++part) look.push_back("status " + kit::Status_Bar_Text(part));
    // Entries without a positive command number have no state to ask for and are passed over.
    for (const kit::Menu_Item_Template& item : res::Menu_30001_Items)
        if (item.command > 0)
            look.push_back(std::string(item.text) + " " + std::to_string(kit::WMenuGetState(item.command, kit::Item_Enabled)));
    // Field_State reads from the dialog selected at the moment, so the main dialog has to be
    // selected before its buttons are asked.
    kit::WDialogSelect(res::Dialog_Main);
    for (const int b : res::Main_Buttons) look.push_back("button " + std::to_string(b) + " " + std::to_string(kit::Field_State(b)));
    look.push_back("code " + State().code + " job " + std::to_string(State().job_open) + " group " +
                   std::string(Job().Phases.Spg_Symbol(1).trimmed()));
    return look;
}

}  // namespace

// CIF -> PCR and INS -> PCR, then Cancel in the template dialog: the job and the window stay as
// they were, with no job as with the NaCl job open, and the close box asks nothing.
TEST(Imports, ACancelledTemplateLeavesTheJobAsItWas)
{
    Work_Dir dir("lodsen_import_cancel");
    fs::copy_file(bremtok_test::Fixture_Path("rutile.cif"), "rutile.cif");
    fs::copy_file(bremtok_test::Fixture_Path("rutile.ins"), "rutile.ins");
    // Four rounds: both conversions, first with nothing open and then over NaCl. Without a job the
    // look must return to that of a program just started, which a restore made for an open job
    // alone would not give.
    for (const bool with_job : {false, true})
        for (const auto& [command, file] : {std::pair{res::Menu_Cif_To_Pcr, "rutile.cif"}, std::pair{res::Menu_Ins_To_Pcr, "rutile.ins"}}) {
            SCOPED_TRACE(std::string(file) + (with_job ? " over the NaCl job" : " with no job"));
            // The program's start, with no settings of the user's.
            lodsen_tests::Fresh_Program();
            // Copied into a string before setenv, which may invalidate the pointer getenv
            // returned. HOME points to the working folder only while the editor starts, so it does
            // not pick up the settings of whoever runs the test.
            const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
            setenv("HOME", dir.path().c_str(), 1);
            Start_Editor();
            setenv("HOME", home.c_str(), 1);
            if (with_job) {
                lodsen_tests::Copy_Example("nacl");
                ASSERT_TRUE(Load_Job(State(), "nacl"));
            }
            // Taken after the start and the optional load but before the menu command, so it is
            // the state the cancel has to bring back.
            const std::vector<std::string> before = Window_Look();
            kit::script::Answer(kit::Common_OK, (dir.path() / file).string());
            kit::Message cancel;
            cancel.win = res::Dialog_Calculation_Template;
            // Button 2 is Cancel, where the other tests send 1 to keep the import.
            cancel.value1 = 2;
            kit::script::Queue(kit::Push_Button, cancel);
            Menu(command);
            EXPECT_EQ(Window_Look(), before);
            // The import marks its job as modified, so undoing it must also put back this mark; a
            // mark left standing would make the close box below ask.
            EXPECT_FALSE(Job_Modified(State()));
            const std::size_t shown = kit::script::Boxes().size();
            kit::Message close;
            // False lets the program end, and the unchanged number of boxes shows that it did so
            // without asking.
            EXPECT_FALSE(Serve_Message(kit::Close_Request, close));
            EXPECT_EQ(kit::script::Boxes().size(), shown) << testing::PrintToString(Box_Texts());
        }
}
