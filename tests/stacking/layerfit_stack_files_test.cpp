// The piled-up crystal of a Layerfit run (.vsr, P 1 CIF, VESTA file) and the template made
// from a CIF, run as a user runs them: the program as a process in a temporary directory.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/structure/cif_structure.h"
#include "stacking/layerfit/cif_template.h"
#include "stacking/layerfit/stack_files.h"
#include "stacking/stacking_model.h"

namespace {

namespace fs = std::filesystem;
namespace lf = bremtok::layerfit;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// Runs the program as a child process in dir. The arguments after the program path are passed in
// the order given, so a test chooses the run by them: an input name alone, or a CIF name with a
// slab count and a thickness.
bremtok_test::Process_Result Run_Layerfit(const fs::path& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {BREMTOK_LAYERFIT};
    argv.insert(argv.end(), args.begin(), args.end());
    return bremtok_test::Run_Process(argv, {dir.string(), "\n", {{"BREMTOK", BREMTOK_SUITE}}});
}

// Layer 1 (centrosymmetric, Fe O O) and layer 2 (Si); 2 cannot follow 2; every vector has z 1/2.
std::string Pile_Input(const std::string& vsr)
{
    // The vsr text is spliced in between the LWIDTH line and "LAYER 1", so it must end with a
    // newline or its last command would run into the layer heading. The four LT lines are the
    // transitions 1 to 1, 1 to 2, 2 to 1 and 2 to 2; the probability 0 of the last one is what
    // makes the pair "2 2" impossible in a SEQ line.
    return "TITLE\n Pile\nINSTRUMENTAL\n RADIATION NEUTRON\n WAVELENGTH 1.5406\n"
           " PSEUDO-VOIGT 0.01 -0.01 0.01 0.5 10000 10000\n 0 0 0 0 0 0\n"
           "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n" +
           vsr +
           "LAYER 1\n LSYM CENTROSYMMETRIC\n ATOM Fe 1 0.1 0.2 0.05 0.5 1.0\n 0 0 0 0 0\n"
           " ATOM O 2 0.3 0.1 0.1 0.7 1.0\n 0 0 0 0 0\n ATOM O 3 0.2 0.3 0.08 0.7 1.0\n 0 0 0 0 0\n"
           "LAYER 2\n LSYM NONE\n ATOM Si 1 0 0 0 0.3 1.0\n 0 0 0 0 0\n"
           "STACKING\n RECURSIVE\n INFINITE\n"
           "TRANSITIONS\n LT 1/2 1/3 2/3 1/2\n 0 0 0 0\n LT 1/2 2/3 1/3 1/2\n 0 0 0 0\n"
           " LT 1 1/3 2/3 1/2\n 0 0 0 0\n LT 0 2/3 1/3 1/2\n 0 0 0 0\n"
           "CALCULATION\n SIMULATION\n STREAK 1 1 0 0 1 0.05\n UNBROADEN\n";
}

// The search goes on one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// One row of the table below: the commands that go into the input and what must then be seen on
// the console and in the files.
struct Pile_Case {
    const char* name;
    // Must end with a newline, because Pile_Input puts "LAYER 1" straight after it.
    std::string vsr;                    // VSR_CMD lines of the input
    std::vector<std::string> console;   // texts the console shows
    std::vector<std::string> viewer;    // texts the .vsr file holds
    // Layer 1 has 3 atoms and a centre of symmetry, so it gives 6 per layer, and layer 2 gives 1.
    // The sequence 1 2 1 thus holds 6 + 1 + 6 = 13 atoms. A value of -1 differs from 0 in that the
    // CIF and VESTA files must then be absent.
    int atoms;                          // "Atom" lines of the .vsr, -1 for no pile
};

// Shows which SEQ lines give a pile and what a refused sequence leaves behind: the run still ends
// with status 0 and still writes the .vsr header, but there are no atom lines and no CIF or VESTA
// file.
TEST(LayerfitStackFiles, TheCasesOfThePile)
{
    const std::vector<Pile_Case> cases = {
        {"2 cannot follow 2", " VSR_CMD SEQ 4 1 2 2 1\n",
         {" => The sequence has been modified by eliminating impossible stacking (alpha < 0.0001)! Check your "
          "VSR_COMMAND SEQ lines!\n => The final number of layers is:   3\n => The effective sequence is the "
          "following:\n    SEQ:   1  2  1\n",
          " => Number of layers and atoms for Vistrom:     3   13\n"},
         {"Atom Si1_2_2 ", "Atom Fe1_1_3c "},
         13},
        {"the second SEQ line passes 1000 layers", " VSR_CMD SEQ 600 600*1\n VSR_CMD SEQ 500 500*1\n VSR_CMD BOX 0 1 0 1 0 1\n",
         {" => Number of layers and atoms for Vistrom:   600 3600\n"},
         {"\nbox -1.30 1.30  -1.30 1.30 -0.1 1.1\n"},
         3600},
        {"H = 0.25 + 3 x 0.5 + 0.25", " VSR_CMD SEQ 4 1 1 1 1\n",
         {" => Number of layers and atoms for Vistrom:     4   24\n"},
         {"CELL      2.50000     2.50000     4.10000    90.00000    90.00000   120.00000\n",
          "Atom Fe1_1_1c        Fe      -0.10000    -0.20000     0.10000\n", "Atom O3_1_4c "},
         24},
        {"one ; gives two lines", " VSR_CMD SEQ 1 1\n VSR_CMD color Fe 1 0 0; radius Fe 0.5\n",
         {}, {" \ncolor Fe 1 0 0\n radius Fe 0.5" + std::string(151, ' ') + "\n"}, 6},
        {"a label of position 1000", " VSR_CMD SEQ 1000 999*1 1\n",
         {}, {"Atom Fe1_1_1000      Fe ", "Atom Fe1_1_1000c     Fe "}, 6000},
        {"STACK_VECT and BOX", " VSR_CMD SEQ 1 2\n VSR_CMD BOX -1 2 -1 2 0 1\n VSR_CMD STACK_VECT 0.5 0 0.5\n",
         {}, {"\nBOX -1 2 -1 2 0 1\n", "Atom Si1_2_1         Si       0.50000     0.00000     0.50000\n", "STACK_VECT 0.5 0 0.5\n"}, 1},
        {"SEQ 0", " VSR_CMD SEQ 0\n", {" => The sequence of layers is empty!"}, {}, -1},
        {"a layer that is not in the model", " VSR_CMD SEQ 2 1 3\n",
         {" => The sequence of layers holds a layer number outside 1 to 2!"}, {}, -1},
        {"a SEQ line that does not read", " VSR_CMD SEQ 3 1 x\n",
         {" => Error reading the sequence of layers! No VSR file will be generated ..."}, {}, -1},
    };
    // One directory serves the whole table. The tests name files by relative paths while the
    // program is given dir.path(), so both must mean the same directory.
    bremtok_test::Work_Dir dir("layerfit_pile");
    for (const Pile_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write the same file names, so files left by an earlier case would hide a
        // missing one or break the checks that no CIF and VESTA file exist.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        Write_File("p.lfit", Pile_Input(c.vsr));
        const auto p = Run_Layerfit(dir.path(), {"p.lfit"});
        // An ASSERT leaves the whole test, so the cases after a failed run are not tried; the
        // EXPECT checks below let the table go on.
        ASSERT_EQ(p.status, 0) << p.out;
        for (const std::string& t : c.console) EXPECT_NE(p.out.find(t), std::string::npos) << p.out;
        // The output takes the input's base name plus a run number, here 1 because the directory
        // was just emptied.
        const std::string vsr = Read_File("p1.vsr");
        // rfind with start 0 can match at the beginning alone, so this checks that the file starts
        // with the header. It holds for the refused sequences as well.
        EXPECT_EQ(vsr.rfind("! \n!File Generated by the program Layerfit\n!Title: Pile\nSPACEG  P 1\n", 0), 0u) << vsr;
        for (const std::string& t : c.viewer) EXPECT_NE(vsr.find(t), std::string::npos) << t;
        // The newline in the pattern restricts the count to lines that begin with "Atom ". The -1
        // of a refused sequence is raised to 0, since the .vsr file then has no such line.
        EXPECT_EQ(Count(vsr, "\nAtom "), std::max(c.atoms, 0));
        EXPECT_EQ(fs::exists("p1_lfit.cif"), c.atoms >= 0);
        EXPECT_EQ(fs::exists("p1_lfit.vesta"), c.atoms >= 0);
    }
}

// The CIF that gemmi read as P 1 with the atoms of a numpy pile-up (the fixture's script).
TEST(LayerfitStackFiles, TheCifHoldsThePileUp)
{
    bremtok_test::Work_Dir dir("layerfit_pile_cif");
    fs::copy_file(bremtok_test::Fixture_Path("pile.lfit"), "pile.lfit");
    const auto p = Run_Layerfit(dir.path(), {"pile.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    const std::string cif = Read_File("pile1_lfit.cif");
    // The comparison is of the whole text, so a change of number format or spacing in the CIF
    // writer needs a new fixture even when the positions stay the same.
    EXPECT_EQ(cif, Read_File(bremtok_test::Fixture_Path("pile_lfit.cif")));

    std::vector<std::string> lines;
    // The CIF is then read back through the structure reader, which tests the numbers apart from
    // their layout.
    halvane::strings::Read_All_File_Lines("pile1_lfit.cif", 100, lines);
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    halvane::structure_files::Read_Cif_Structure(lines, static_cast<int>(lines.size()), cell, spg, atoms);
    // The first line holds the cell height after a five-character lead, and the other 14 hold a
    // label and x, y, z.
    const std::vector<std::string> ref = bremtok_test::Fixture_Lines("pile_positions.txt", 15);
    // Must be an ASSERT: the loop below indexes 14 atoms and would run past a shorter list.
    ASSERT_EQ(atoms.Num_Atoms, 14);
    EXPECT_NEAR(cell.Cell_Lengths[2], std::stod(ref[0].substr(5)), 1e-4);
    for (int i = 0; i < 14; ++i) {
        std::istringstream in(ref[i + 1]);
        std::string label;
        double x[3];
        in >> label >> x[0] >> x[1] >> x[2];
        // Atoms are compared by index, so the pile must be written in the order of the fixture.
        EXPECT_EQ(atoms.Atoms[i].Label.trimmed(), label);
        for (int q = 0; q < 3; ++q) EXPECT_NEAR(atoms.Atoms[i].X[q], x[q], 1e-5) << label;
    }
}

TEST(LayerfitStackFiles, TheVestaFile)
{
    bremtok_test::Work_Dir dir("layerfit_vesta");
    // CONN should give the one line under SBOND with its two elements and distance limits, and
    // POLY should turn the last number of the file from 0 to 1.
    Write_File("v.lfit", Pile_Input(" VSR_CMD SEQ 2 1 2\n VSR_CMD CONN Si O 0.0 1.9\n VSR_CMD POLY Si\n"));
    auto p = Run_Layerfit(dir.path(), {"v.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    // The text is split into head, bound and tail so that both runs share them; between the runs
    // the expected file differs in the CIF name, the bond line and the POLYS number.
    const std::string head = "#VESTA_FORMAT_VERSION 3.1.9\n \n \nCRYSTAL\nTITLE\n  Pile\n \nIMPORT_STRUCTURE\n";
    const std::string tail = "  0 0 0 0\n \nSTYLE\nMODEL   2  1  0\nSURFS   0  1  1\nSECTS  96  0\n";
    const std::string bound = "BOUND\n    -0.1      1.1      -0.1      1.1      -0.1     1.1 \n  0   0   0   0  0\nSBOND\n";
    EXPECT_EQ(Read_File("v1_lfit.vesta"),
              head + "v1_lfit.cif\n \n" + bound + "  1  Si  O   0.0 1.9  0  1  1  0  1\n" + tail + "POLYS  1\n");

    // No CONN and no POLY, a BOX with nothing after it, REPLACE_FILES: the code's names.
    std::string input = Pile_Input(" VSR_CMD SEQ 2 1 2\n VSR_CMD BOX\n");
    // The 12 characters replaced are " SIMULATION" and its newline, so the keyword lands on its
    // own line directly below.
    input.replace(input.find(" SIMULATION\n"), 12, " SIMULATION\n REPLACE_FILES\n");
    Write_File("w.lfit", input);
    p = Run_Layerfit(dir.path(), {"w.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    // With REPLACE_FILES the run number is dropped: w.vsr, not w1.vsr, and the VESTA file must
    // name the CIF the same way.
    EXPECT_TRUE(fs::exists("w.vsr"));
    EXPECT_TRUE(fs::exists("w_lfit.cif"));
    EXPECT_EQ(Read_File("w_lfit.vesta"), head + "w_lfit.cif\n \n" + bound + tail + "POLYS  0\n");
}

TEST(LayerfitStackFiles, SplitOutsideQuotes)
{
    EXPECT_EQ(lf::Split_Command_Line("a;b;c"), (std::vector<std::string>{"a", "b", "c"}));
    // A semicolon between double quotes does not split, and the blanks at the end of a piece are
    // removed.
    EXPECT_EQ(lf::Split_Command_Line("title \"x;y\" z  "), (std::vector<std::string>{"title \"x;y\" z"}));
    std::string many;
    for (int i = 0; i < 30; ++i) many += "a;";
    // Thirty semicolons give 31 pieces: the empty one after the last semicolon counts, and this
    // many are kept without a cut.
    EXPECT_EQ(lf::Split_Command_Line(many).size(), 31u);
}

// Atoms given at the listed z in P 1 (one atom each, Mg), n slabs of thickness x.
std::vector<std::string> P1_Cif(const std::vector<std::array<double, 3>>& sites)
{
    // No symmetry operators are listed and the group is P 1, so a site given here stays one atom
    // and the tests can count atoms per slab directly.
    std::vector<std::string> l = {"data_t", "_symmetry_space_group_name_H-M 'P 1'", "_cell_length_a 3",
                                  "_cell_length_b 3", "_cell_length_c 6", "_cell_angle_alpha 90",
                                  "_cell_angle_beta 90", "_cell_angle_gamma 120", "loop_", "_atom_site_label",
                                  "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
                                  "_atom_site_fract_z"};
    for (std::size_t i = 0; i < sites.size(); ++i) {
        std::ostringstream o;
        // Labels run A1, A2 and so on, while the element comes from the type symbol. The default
        // stream precision of six digits is enough for the coordinates used here.
        o << "A" << i + 1 << " Mg " << sites[i][0] << " " << sites[i][1] << " " << sites[i][2];
        l.push_back(o.str());
    }
    return l;
}

TEST(LayerfitTemplate, SlabsOriginsAndVectors)
{
    lf::Lfit_State s;
    std::string msg;
    // z = 0.1 and 0.6 in two slabs of 0.5: vectors of z 0.5 both ways.
    ASSERT_TRUE(lf::Build_Template_From_Lines(P1_Cif({{{0.2, 0.1, 0.1}}, {{0.3, 0.4, 0.6}}}), "t.cif", 2, 0.5f, msg, s)) << msg;
    const lf::Layered_Crystal_Type& c = s.crystal;
    EXPECT_EQ(c.l_n_atoms(1), 1);
    EXPECT_EQ(c.l_n_atoms(2), 1);
    // The indices of l_r are coordinate, layer arrived at, layer left. From slab 1 to 2, z is 0.6
    // - 0.1 = 0.5; from slab 2 back to 1 it goes to the next cell, 1 + 0.1 - 0.6 = 0.5.
    EXPECT_NEAR(c.l_r(3, 2, 1), 0.5, 1e-6);
    EXPECT_NEAR(c.l_r(3, 1, 2), 0.5, 1e-6);
    EXPECT_NEAR(c.l_r(1, 2, 1), 0.1, 1e-6);
    // In x and y the plain difference of the origins is kept without wrapping into 0 to 1: 0.1 -
    // 0.4 = -0.3.
    EXPECT_NEAR(c.l_r(2, 1, 2), -0.3, 1e-6);
    // l_alpha has the same index order. The slabs follow one another in a fixed cycle, so the step
    // to the other slab has probability 1 and a slab after itself has 0.
    EXPECT_EQ(c.l_alpha(2, 1), 1.0f);
    EXPECT_EQ(c.l_alpha(1, 2), 1.0f);
    EXPECT_EQ(c.l_alpha(1, 1), 0.0f);
    // The title is filled with blanks to 132 characters, so the text is compared by its first 30
    // and the length is checked apart. Atom names are likewise filled to 4.
    EXPECT_EQ(c.title.substr(0, 30), " Template from CIF file: t.cif");
    EXPECT_EQ(c.title.size(), 132u);
    EXPECT_EQ(c.a_name(1, 1), "Mg  ");
    EXPECT_NEAR(c.cell_gamma, 120.0 * bremtok::stacking::DEG2RAD, 1e-6);
    EXPECT_FLOAT_EQ(c.lambda, 1.54056f);
    EXPECT_EQ(c.broad, bremtok::stacking::BROADEN_PSEUDO_VOIGT);
    EXPECT_TRUE(c.recursive && c.inf_thick && c.trim_origin);
    EXPECT_EQ(s.calc_kind, 3);
    // The table numbers count from 1, so index 0 is not looked at.
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(s.table_given[k]);

    // An atom at exactly z = x goes to slab 2; with n x < 1 the atoms above n x are dropped; of
    // two atoms at the lowest z the later one is the origin; positions stay x 2 pi, shifted.
    ASSERT_TRUE(lf::Build_Template_From_Lines(
        P1_Cif({{{0.1, 0, 0.1}}, {{0.2, 0, 0.1}}, {{0.3, 0, 0.15}}, {{0, 0, 0.25}}, {{0, 0, 0.9}}}), "t.cif", 2, 0.25f, msg, s))
        << msg;
    // The slabs cover z from 0 to 0.25 and from 0.25 to 0.5. Atoms 1 to 3 fall in the first, the
    // one at 0.25 in the second, and the one at 0.9 is dropped. The same state is used again, so
    // the counts also show that the earlier template was replaced.
    EXPECT_EQ(s.crystal.l_n_atoms(1), 3);
    EXPECT_EQ(s.crystal.l_n_atoms(2), 1);
    // The indices of a_pos are coordinate, atom, layer. Atom 2 is the origin of slab 1, so its x
    // becomes 0 and atom 1 gets (0.1 - 0.2) x 2 pi.
    EXPECT_NEAR(s.crystal.a_pos(1, 2, 1), 0.0, 1e-6);
    EXPECT_NEAR(s.crystal.a_pos(1, 1, 1), -0.1 * bremtok::stacking::PI2, 1e-5);
    EXPECT_NEAR(s.crystal.a_pos(3, 3, 1), 0.05 * bremtok::stacking::PI2, 1e-5);
    EXPECT_NEAR(s.crystal.l_r(1, 2, 1), -0.2, 1e-6);
    // From slab 2 at 0.25 to the next slab 1 at 1.1 is 0.85; with the 0.15 from slab 1 to 2 this
    // makes one full cell.
    EXPECT_NEAR(s.crystal.l_r(3, 1, 2), 0.85, 1e-6);

    // Refused: an empty slab, more than 20 slabs, a file that is not a CIF.
    EXPECT_FALSE(lf::Build_Template_From_Lines(P1_Cif({{{0, 0, 0.1}}}), "t.cif", 2, 0.5f, msg, s));
    // The single atom at z 0.1 fills slab 1, so slab 2, from 0.5 to 1, is the one named.
    EXPECT_NE(msg.find("no atom in slab 2"), std::string::npos) << msg;
    EXPECT_FALSE(lf::Build_Template_From_Lines(P1_Cif({{{0, 0, 0.1}}}), "t.cif", 21, 0.01f, msg, s));
    EXPECT_FALSE(lf::Build_Template_From_Lines(std::vector<std::string>{"not a cif"}, "t.cif", 1, 1.0f, msg, s));
    EXPECT_NE(msg.find("ERROR reading the CIF file t.cif"), std::string::npos) << msg;
}

TEST(LayerfitTemplate, MoreThanTwoHundredAtomsInASlab)
{
    std::vector<std::array<double, 3>> sites;
    // 201 is the first count over the limit. The atoms differ in x, from 0 to 0.8, and share z
    // 0.1, so they land in the one slab of thickness 1.
    for (int i = 0; i < 201; ++i) sites.push_back({i * 0.004, 0.0, 0.1});
    lf::Lfit_State s;
    std::string msg;
    EXPECT_FALSE(lf::Build_Template_From_Lines(P1_Cif(sites), "t.cif", 1, 1.0f, msg, s));
    EXPECT_NE(msg.find("more than 200 atoms in slab 1"), std::string::npos) << msg;
}

TEST(LayerfitTemplate, HexagonalMagnesium)
{
    lf::Lfit_State s;
    std::string msg;
    ASSERT_TRUE(lf::Build_Template_From_Cif(bremtok_test::Fixture_Path("mg_hcp.cif"), 2, 0.5f, msg, s)) << msg;
    const lf::Layered_Crystal_Type& c = s.crystal;
    EXPECT_EQ(c.l_n_atoms(1), 1);
    EXPECT_EQ(c.l_n_atoms(2), 1);
    // The two vectors add up to (0, 0, 1), one cell along c, which is what makes the two-slab
    // stack repeat the crystal.
    const double v12[3] = {1.0 / 3, -1.0 / 3, 0.5}, v21[3] = {-1.0 / 3, 1.0 / 3, 0.5};
    for (int q = 1; q <= 3; ++q) {
        EXPECT_NEAR(c.l_r(q, 2, 1), v12[q - 1], 1e-5);
        EXPECT_NEAR(c.l_r(q, 1, 2), v21[q - 1], 1e-5);
    }
    EXPECT_FLOAT_EQ(c.cell_a, 3.209f);
    EXPECT_FLOAT_EQ(c.cell_c, 5.211f);
    EXPECT_FLOAT_EQ(c.a_occup(1, 1), 1.0f);
}

}  // namespace

namespace {

// The LT line after "!layer  i to layer  j" of a written input: alpha and the vector.
std::vector<double> Transition(const std::string& lfit, int i, int j)
{
    // I2 fills a one-digit number with a blank on the left, so the heading sought is "!layer  1 to
    // layer  2" with two blanks.
    const std::string head = halvane::io::Format("(A,I2,A,I2)", {"!layer ", i, " to layer ", j});
    const std::size_t at = lfit.find(head);
    // An empty result tells the caller that the heading is absent, which is why the test asserts a
    // size of 4 before it indexes.
    if (at == std::string::npos) return {};
    // The search for LT starts at the heading, so it takes the line of this pair and not an
    // earlier one; the 2 skips the keyword itself.
    std::istringstream in(lfit.substr(lfit.find("LT", at) + 2));
    std::vector<double> v(4);
    for (double& x : v) in >> x;
    return v;
}

// The maxima of a powder .dat (title, range line, counts) within 0.4 degrees of each angle.
std::vector<double> Maxima(const std::string& dat, const std::vector<double>& near)
{
    std::istringstream in(dat);
    std::string line;
    // The title has to be dropped as a line first, because the reads that follow take bare
    // numbers.
    std::getline(in, line);
    double from = 0, step = 0, to = 0;
    in >> from >> step >> to;
    std::vector<double> y;
    for (double v; in >> v;) y.push_back(v);
    std::vector<double> at;
    for (double p : near) {
        // Starting at -1 lets a point with 0 counts be chosen. If no point lies in the window the
        // angle stays 0, which fails the caller's comparison.
        double best = -1, where = 0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const double tt = from + static_cast<double>(i) * step;
            // Angles are rebuilt from the index: with a start of 31 and a step of 0.01, point 120
            // is 32.2. Of equal counts the first one wins.
            if (std::fabs(tt - p) < 0.4 && y[i] > best) best = y[i], where = tt;
        }
        at.push_back(where);
    }
    return at;
}

}  // namespace

// Two slabs of hcp Mg: the template's vectors, and its powder pattern against pymatgen's lines.
TEST(LayerfitTemplate, MagnesiumAsAProcess)
{
    bremtok_test::Work_Dir dir("layerfit_template");
    fs::copy_file(bremtok_test::Fixture_Path("mg_hcp.cif"), "mg.cif");
    auto p = Run_Layerfit(dir.path(), {"mg.cif", "2", "0.5"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Structure input file is read: mg.cif\n"), std::string::npos) << p.out;
    // A run on a CIF writes the template and does not go on to a calculation, so no .out file may
    // appear.
    EXPECT_FALSE(fs::exists("mg1.out"));
    std::string lfit = Read_File("mg.lfit");
    const std::vector<double> t12 = Transition(lfit, 1, 2), t21 = Transition(lfit, 2, 1);
    ASSERT_EQ(t12.size(), 4u) << lfit;
    ASSERT_EQ(t21.size(), 4u) << lfit;
    const double want12[4] = {1.0, 1.0 / 3, -1.0 / 3, 0.5}, want21[4] = {1.0, -1.0 / 3, 1.0 / 3, 0.5};
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(t12[q], want12[q], 1e-5) << q;
        EXPECT_NEAR(t21[q], want21[q], 1e-5) << q;
    }

    // Without the second wavelength, a short range, little noise: the maxima of the lines.
    const std::size_t w = lfit.find(" Wavelength");
    // The replaced stretch ends before the newline, so the line below stays separate. The same is
    // done for the POWDER line.
    lfit.replace(w, lfit.find('\n', w) - w, " Wavelength 1.54056 1.54439 0.0");
    const std::size_t r = lfit.find("POWDER");
    lfit.replace(r, lfit.find('\n', r) - r, "POWDER 31.0 49.0 0.01 ScaleF 10000.0 Bckg_Level 0.0");
    Write_File("mg.lfit", lfit);
    p = Run_Layerfit(dir.path(), {"mg.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    std::vector<double> lines;
    for (const std::string& l : bremtok_test::Fixture_Lines("mg_hcp_peaks.txt", 12)) {
        const double tt = std::stod(l.substr(5));
        // The margin of 0.5 degrees inside the range 31 to 49 keeps the 0.4 degree window of
        // Maxima within the computed pattern: 31.5 - 0.4 = 31.1.
        if (tt > 31.5 && tt < 48.5) lines.push_back(tt);
    }
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<double> found = Maxima(Read_File("mg1.dat"), lines);
    // The allowed 0.05 degrees are five steps of the pattern.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(found[i], lines[i], 0.05) << lines[i];

    // An empty slab: a message, a non-zero end and no file.
    fs::remove("mg.lfit");
    // Slab 1 now reaches only to z 0.2, below the lowest Mg atom. The earlier mg.lfit had to be
    // removed first, or the check for no file would find it.
    p = Run_Layerfit(dir.path(), {"mg.cif", "3", "0.2"});
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find(" => ERROR: no atom in slab 1"), std::string::npos) << p.out;
    EXPECT_FALSE(fs::exists("mg.lfit"));
    p = Run_Layerfit(dir.path(), {"none.cif", "2", "0.5"});
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find(" => ERROR :  The file none.cif doesn't exist"), std::string::npos) << p.out;
    EXPECT_FALSE(fs::exists("none.lfit"));
    // A directory, an empty file, bytes of no text and a file cut before or inside its loop of
    // atoms are said as what they are, not as a file that is missing or has no atoms.
    fs::create_directory("folder.cif");
    Write_File("empty.cif", "");
    Write_File("junk.cif", std::string("data_x\n\x01\x9f\xff\x02 binary\n"));
    const std::string mg = Read_File("mg.cif");
    const std::size_t loop = mg.find("_atom_site_fract_x");
    ASSERT_NE(loop, std::string::npos);
    // The search goes backwards from the x column to the loop_ that opens its loop, so the file
    // ends cleanly before the heading.
    Write_File("before.cif", mg.substr(0, mg.rfind("loop_", loop)));
    // Trailing blanks and newlines go first, so that the last blank left is the one before the
    // final value of the last row.
    const std::string rows = mg.substr(0, mg.find_last_not_of(" \n") + 1);
    // Cutting at that blank leaves the last row one value short; the newline is put back so that
    // the row itself is a complete line.
    Write_File("inside.cif", rows.substr(0, rows.find_last_of(' ')) + "\n");
    // The trimmed text has no newline at its end, so its newlines plus one give the number of the
    // last line, counted from 1.
    const int last_line = static_cast<int>(std::count(rows.begin(), rows.end(), '\n')) + 1;
    for (const auto& [cif, message] : std::vector<std::pair<std::string, std::string>>{
             {"folder.cif", " => ERROR :  folder.cif is a directory, not a file"},
             {"empty.cif", " => ERROR :  The file empty.cif contains nothing"},
             {"junk.cif", " => ERROR :  The file junk.cif is not a text file (line 2 holds the byte 0x01, of no text)"},
             {"before.cif", " => ERROR :  The file before.cif holds no loop of atoms (_atom_site_fract_x, _y, _z)"},
             {"inside.cif", " => ERROR :  The file inside.cif ends inside its loop of atoms: the row of line " +
                                std::to_string(last_line) + " is cut short"}}) {
        SCOPED_TRACE(cif);
        p = Run_Layerfit(dir.path(), {cif, "2", "0.5"});
        EXPECT_NE(p.status, 0);
        EXPECT_NE(p.out.find(message), std::string::npos) << p.out;
    }
}
