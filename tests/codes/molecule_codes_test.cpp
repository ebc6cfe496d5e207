// Fix, vary and EQUAL on one molecule and on molecular crystals: the instruction lines of a
// molecule, a table of crystal instructions (names, parameter atoms, order), site symmetry
// of fractional molecule atoms against cctbx (scripts/make_molecule_code_fixtures.py), and
// the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "crystal_codes_fixture.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/molecule_codes.h"
#include "halvane/codes/molecule_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Names_Text;
using crystal_codes_test::Crystal_Codes_Text;
using crystal_codes_test::Crystal_Dense_Fault;
using crystal_codes_test::Molecule_Of;

namespace {

// Gives an empty string while the flag is down, whatever the message buffer still holds, so
// comparing with "" checks the flag itself. The trim leaves leading blanks in place, which is why
// one expected text below starts with a blank.
std::string Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

// Atom numbers follow the order here: C1 is 1, C2 is 2, O3 is 3. The three positions are general
// ones in P 1, so varying the xyz of one atom hands out three separate codes.
molecules::Molecule_Type C1_C2_O3() { return Molecule_Of({{"C1", {0.1f, 0.2f, 0.3f}}, {"C2", {0.2f, 0.3f, 0.4f}}, {"O3", {0.3f, 0.1f, 0.2f}}}); }

// Lists the owner of parameters 1 to Param_Count in number order, so it can be read side by side
// with Names_Text. A positive entry is an atom number. Parameters of a molecule as a whole show 0
// when a single molecule is coded, and minus the molecule number when a crystal is coded, for
// example -2 for the second molecule.
std::string Param_Atoms()
{
    std::ostringstream o;
    for (int k = 1; k <= Param_Count; ++k) o << (k > 1 ? " " : "") << Param_Atom(k);
    return o.str();
}

// Free atoms O1 and O2 (atoms 1, 2), then two molecules C1, C2, O1 (atoms 3-5 and 6-8), in P1.
molecules::Molecular_Crystal_Type Two_Molecule_Crystal()
{
    molecules::Molecular_Crystal_Type c;
    c.Group = codes_fixture::Group_Of("P 1");
    c.Free_Atoms = {codes_tables_test::Atom("O1", 0.1f, 0.2f, 0.3f), codes_tables_test::Atom("O2", 0.4f, 0.1f, 0.2f)};
    // The counts are kept beside the vectors and have to agree with them, because atom numbers run
    // over the free atoms first and then through the molecules: with two free atoms, number 3 is
    // the first atom of molecule 1.
    c.N_Free = 2;
    // Both molecules carry the same labels, and O1 is also the label of a free atom. A label alone
    // is therefore ambiguous in this crystal, while an atom number is not; the EQUAL table below
    // relies on which atom a repeated label picks.
    for (int k = 0; k < 2; ++k)
        c.Molecules.push_back(Molecule_Of({{"C1", {0.1f, 0.0f, 0.0f}}, {"C2", {0.2f, 0.0f, 0.0f}}, {"O1", {0.3f, 0.0f, 0.0f}}}));
    c.N_Mol = 2;
    return c;
}

TEST(Molecule_Instructions, Vary_Fix_And_Equal_Lines_On_C1_C2_O3)
{
    // The code tables are shared state that outlives a test, so they are emptied first. The
    // argument is the number of parameters the vectors can hold.
    Fresh_Tables(40);
    molecules::Molecule_Type m = C1_C2_O3();
    // The first three lines number xyz of C1 as 1-3, the occupancies of all three atoms as 4-6 (no
    // label means every atom) and the centre as 7-9. Fixing Y_C1 takes out number 2 and moves the
    // higher ones down by one: Z becomes 2, the occupancies 3-5, the centre 6-8. EQUAL then gives
    // X of C2 the code 1 with multiplier -1, which adds a constraint but no parameter.
    const auto lines = codes_tables_test::Lines_Of(
        {"vary xyz C1 0 1 0.01 1", "vary occ 0.5 1.0", "vary cent", "fix Y_C1", "EQUAL X_C1 X_C2 -1.0"});
    Read_Molecule_Refinement_Codes(lines, 1, lines.Num_Lines, m, codes_fixture::Group_Of("P 1"));
    EXPECT_EQ(Error_Text(), "");
    EXPECT_EQ(m.Coords_Codes[0], (math3d::Vec3_I{1, 0, 2}));
    // Fixing clears the multiplier together with the code; a leftover multiplier would suggest a
    // shift for a coordinate that no parameter drives.
    EXPECT_EQ(m.Coords_Mult[0][1], 0.0f);
    EXPECT_EQ(m.Occ_Code, (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(m.Centre_Codes, (math3d::Vec3_I{6, 7, 8}));
    EXPECT_EQ(m.Coords_Codes[1][0], 1);
    EXPECT_EQ(m.Coords_Mult[1][0], -1.0f);
    EXPECT_EQ(Param_Count, 8);
    EXPECT_EQ(Constraint_Count, 1);
    // Names and limits move down together with the numbers: Z_C1 still has the four values from
    // its vary line although its number changed from 3 to 2.
    EXPECT_EQ(Names_Text(), "X_C1(0 1 0.01 1) Z_C1(0 1 0.01 1) Occ_C1(0.5 1 0 0) Occ_C2(0.5 1 0 0) Occ_O3(0.5 1 0 0) "
                            "Xc_Mol Yc_Mol Zc_Mol");
    EXPECT_EQ(Param_Atoms(), "1 1 1 2 3 0 0 0");
}

// One run of instruction lines on a new C1, C2, O3 molecule, with the state left after the last
// line that was read.
struct Line_Case {
    std::vector<std::string> lines;
    std::string names;  // Names_Text afterwards
    // Error_Text at the end, so a message raised by an early line and cleared by a later one is
    // not seen here.
    std::string error;
};

TEST(Molecule_Instructions, Lines_As_A_Table)
{
    // Rows worth knowing: text after "!" is ignored, so "vary xyz ! C2" varies all three atoms.
    // "vary all C2" after "vary all C1" adds only the atom's own parameters, since the centre and
    // orientation already have codes. Pieces handled before a failing one keep their codes (Occ_C1
    // before C9). "vary bani" ends the reading without a message, whereas "ther" inside a line is
    // passed over and the rest of that line still counts. A refused equa line does not stop the
    // reading, and its message remains only when that line is the last.
    const Line_Case cases[] = {
        {{" vary xyz C1", "VARY XYZ C1 C2"}, "X_C1 Y_C1 Z_C1 X_C2 Y_C2 Z_C2", ""},
        {{"vary xyz ! C2", "vary biso O3 0.1 0.9"}, "X_C1 Y_C1 Z_C1 X_C2 Y_C2 Z_C2 X_O3 Y_O3 Z_O3 B_O3(0.1 0.9 0 0)", ""},
        {{"vary all C1", "vary all C2"},
         "X_C1 Y_C1 Z_C1 Occ_C1 B_C1 Xc_entre_Mol Yc_entre_Mol Zc_entre_Mol Theta_Orient_Mol Phi_Orient_Mol "
         "Chi_Orient_Mol X_C2 Y_C2 Z_C2 Occ_C2 B_C2",
         ""},
        {{"vary Theta_C1 0 1 0.1 1", "vary orie 0 1 0.1 1"}, "Theta_Mol(0 1 0.1 0) Phi_Mol(0 1 0.1 1) Chi_Mol(0 1 0.1 1)", ""},
        {{"vary xyz 1 2 3 4 5"}, "", "Only numbers in 1 2 3 4 5"},
        {{"vary occ C1", "fix C1"}, "Occ_C1", "Option not defined"},
        {{"vary Th_L_C1"}, "", "Code-name not found for Th_L_C1"},
        {{"vary occ C1 xyz C9"}, "Occ_C1", " Atom label not found for C9: \"C9\" is no atom's label"},
        {{"vary occ C1", "vary bani C1", "vary xyz C2"}, "Occ_C1", ""},
        {{"vary ther C1 occ C2"}, "Occ_C2", ""},
        {{"vary xyz C1", "equa X_C1", "vary occ O3"}, "X_C1 Y_C1 Z_C1 Occ_O3", ""},
        {{"vary xyz C1", "vary occ O3", "equa X_C1"}, "X_C1 Y_C1 Z_C1 Occ_O3", "EQUAL keyword needs two labels: X_C1"},
        {{"vary occ C1", "fix all C1 C2", "vary cent", "fix all O3"}, "", ""},
    };
    for (const Line_Case& c : cases) {
        // The first line of a row names it in a failure report; the loop would otherwise not tell
        // which row went wrong.
        SCOPED_TRACE(c.lines.front());
        Fresh_Tables(40);
        molecules::Molecule_Type m = C1_C2_O3();
        const auto lines = codes_tables_test::Lines_Of(c.lines);
        Read_Molecule_Refinement_Codes(lines, 1, lines.Num_Lines, m, codes_fixture::Group_Of("P 1"));
        EXPECT_EQ(Names_Text(), c.names);
        EXPECT_EQ(Error_Text(), c.error);
    }
}

TEST(Molecule_Codes, Only_Fractional_Coordinates_Follow_The_Site)
{
    // (0.5, 0, 0) is an inversion centre of P-1 only as a fractional position.
    const auto group = codes_fixture::Group_Of("-P 1");
    // The same three numbers are read under four coordinate kinds. As a fraction (0.5, 0, 0) is
    // mapped onto itself by inversion, so no coordinate can move and the codes stay 0. For the
    // other kinds the numbers are no fractions of the cell, the site is not looked at, and x, y, z
    // get 1, 2, 3.
    for (const char* kind : {"F", "C", "S", "Z"}) {
        SCOPED_TRACE(kind);
        Fresh_Tables(10);
        molecules::Molecule_Type m = Molecule_Of({{"C1", {0.5f, 0.0f, 0.0f}}}, kind);
        Set_Molecule_Codes(1, 1, "var", 0, 0, 0, 0, 0, m, group);
        EXPECT_EQ(Error_Text(), "");
        const math3d::Vec3_I want = std::string(kind) == "F" ? math3d::Vec3_I{0, 0, 0} : math3d::Vec3_I{1, 2, 3};
        EXPECT_EQ(m.Coords_Codes[0], want);
        EXPECT_EQ(Param_Count, std::string(kind) == "F" ? 0 : 3);
    }
}

TEST(Molecule_Codes, Refusals_And_Quiet_Cases)
{
    const auto group = codes_fixture::Group_Of("P 1");
    // Atom, key and name number select what is coded: a key above 0 names a group such as 1 for
    // xyz, and with key 0 the name number picks a single parameter.
    struct Case {
        int atom, key, name_no;
        const char* mode;
        const char* error;
    };
    // Atoms 0 and 4 lie just outside the range 1 to 3. Key 4 and name numbers 9 and 12 ask for
    // anisotropic terms, which are refused for a molecule atom, and key 0 without a name number
    // selects nothing. The last three rows, with an unused key, an unused name number and an
    // unknown mode, pass without a message.
    const Case cases[] = {
        {0, 1, 0, "var", "Number of atom no defined"}, {4, 1, 0, "var", "Number of atom no defined"},
        {1, 4, 0, "var", "Option not defined"},        {1, 0, 0, "fix", "Option not defined"},
        {1, 0, 9, "var", "Option not defined"},        {1, 0, 12, "var", "Option not defined"},
        {1, 8, 0, "var", ""},                          {1, 0, 20, "var", ""},
        {1, 1, 0, "set", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.atom) + " " + std::to_string(c.key) + " " + std::to_string(c.name_no));
        Fresh_Tables(10);
        molecules::Molecule_Type m = C1_C2_O3();
        Set_Molecule_Codes(c.atom, c.key, c.mode, c.name_no, 0, 0, 0, 0, m, group);
        EXPECT_EQ(Error_Text(), c.error);
        // Holds for the refused and the quiet rows alike: neither may leave a half-made parameter
        // in the tables.
        EXPECT_EQ(Param_Count, 0);
    }
}

// One call on the two-molecule crystal and the state expected after it.
struct Crystal_Case {
    // Keys as the rows use them: 0 one parameter by its name number, 1 xyz, 4 betas, 5 everything,
    // 6 centre, 7 orientation; 8 and 9 do nothing.
    int key;
    const char* mode;
    // The atom number runs through the whole crystal, from 1 to 8. For mol, 0 means every
    // molecule, 1 or 2 one molecule, and -1 none, which is refused where the instruction needs a
    // molecule.
    int atom, name_no, mol;
    std::string names, atoms, codes, error;
};

TEST(Molecular_Crystal_Codes, Instructions_As_A_Table)
{
    // Key 5 codes the atom first, then the centres of the chosen molecules, then their
    // orientations. With atom 3 and mol 0 the atom takes 1-5, the centres 6-8 and 9-11, the
    // orientations 12-14 and 15-17. A refusal for the molecule part does not undo the atom part:
    // atom 4 with mol -1 keeps its five codes beside the message. Atom 9 is past the end and gets
    // nothing, silently, though key 5 still codes molecule 2. Betas asked of a molecule atom (atom
    // 3, key 4 or name 7) are refused.
    const Crystal_Case cases[] = {
        {0, "var", 2, 5, -1, "Occ_O2", "2", "O2:Occ=1", ""},
        {6, "var", 1, 0, 0, "Xc_entre_Mol1 Yc_entre_Mol1 Zc_entre_Mol1 Xc_entre_Mol2 Yc_entre_Mol2 Zc_entre_Mol2",
         "-1 -1 -1 -2 -2 -2", "M1:Xc=1 M1:Yc=2 M1:Zc=3 M2:Xc=4 M2:Yc=5 M2:Zc=6", ""},
        {0, "var", 1, 13, 0, "Xc_Mol1 Xc_Mol2", "-1 -2", "M1:Xc=1 M2:Xc=2", ""},
        {0, "var", 1, 14, 2, "Yc_entre_Mol2", "-2", "M2:Yc=1", ""},
        {7, "var", 1, 0, 2, "Theta_Orient_Mol2 Phi_Orient_Mol2 Chi_Orient_Mol2", "-2 -2 -2", "M2:Th=1 M2:Ph=2 M2:Ch=3", ""},
        {5, "var", 3, 0, 0,
         "X_C1 Y_C1 Z_C1 Occ_C1 B_C1 Xc_entre_Mol1 Yc_entre_Mol1 Zc_entre_Mol1 Xc_entre_Mol2 Yc_entre_Mol2 "
         "Zc_entre_Mol2 Theta_Orient_Mol1 Phi_Orient_Mol1 Chi_Orient_Mol1 Theta_Orient_Mol2 Phi_Orient_Mol2 "
         "Chi_Orient_Mol2",
         "3 3 3 3 3 -1 -1 -1 -2 -2 -2 -1 -1 -1 -2 -2 -2",
         "M1.C1:X=1 M1.C1:Y=2 M1.C1:Z=3 M1.C1:Occ=4 M1.C1:B=5 M1:Xc=6 M1:Yc=7 M1:Zc=8 M1:Th=12 M1:Ph=13 M1:Ch=14 "
         "M2:Xc=9 M2:Yc=10 M2:Zc=11 M2:Th=15 M2:Ph=16 M2:Ch=17",
         ""},
        {5, "var", 1, 0, 1, "X_O1 Y_O1 Z_O1 Occ_O1 B_O1 B11_O1 B22_O1 B33_O1 B12_O1 B13_O1 B23_O1 Xc_entre_Mol1 "
                            "Yc_entre_Mol1 Zc_entre_Mol1 Theta_Orient_Mol1 Phi_Orient_Mol1 Chi_Orient_Mol1",
         "1 1 1 1 1 1 1 1 1 1 1 -1 -1 -1 -1 -1 -1", "", ""},
        {1, "var", 6, 0, -1, "X_C1 Y_C1 Z_C1", "6 6 6", "M2.C1:X=1 M2.C1:Y=2 M2.C1:Z=3", ""},
        {1, "var", 8, 0, -1, "X_O1 Y_O1 Z_O1", "8 8 8", "M2.O1:X=1 M2.O1:Y=2 M2.O1:Z=3", ""},
        {1, "var", 9, 0, -1, "", "", "", ""},
        {5, "var", 9, 0, 2, "Xc_entre_Mol2 Yc_entre_Mol2 Zc_entre_Mol2 Theta_Orient_Mol2 Phi_Orient_Mol2 Chi_Orient_Mol2",
         "-2 -2 -2 -2 -2 -2", "M2:Xc=1 M2:Yc=2 M2:Zc=3 M2:Th=4 M2:Ph=5 M2:Ch=6", ""},
        {5, "var", 4, 0, -1, "X_C2 Y_C2 Z_C2 Occ_C2 B_C2", "4 4 4 4 4",
         "M1.C2:X=1 M1.C2:Y=2 M1.C2:Z=3 M1.C2:Occ=4 M1.C2:B=5", "Option Not defined"},
        {6, "var", 1, 0, -1, "", "", "", "Option Not defined"},
        {6, "var", 1, 0, 3, "", "", "", "Option no valid"},
        {6, "var", 1, 0, -4, "", "", "", ""},
        {4, "var", 3, 0, 0, "", "", "", "Option Not defined"},
        {0, "var", 3, 7, 0, "", "", "", "Option Not defined"},
        {0, "var", 1, 0, 0, "", "", "", "Option Not defined"},
        {1, "var", 0, 0, 0, "", "", "", "Number of atom no defined"},
        {8, "var", 1, 0, 0, "", "", "", ""},
        {0, "var", 1, 19, 0, "", "", "", ""},
        {9, "var", 1, 0, 0, "", "", "", ""},
        {1, "set", 1, 0, 0, "", "", "", ""},
    };
    for (const Crystal_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.mode + " atom " + std::to_string(c.atom) + " name " +
                     std::to_string(c.name_no) + " mol " + std::to_string(c.mol));
        Fresh_Tables(40);
        molecules::Molecular_Crystal_Type cr = Two_Molecule_Crystal();
        // The argument order differs from Set_Molecule_Codes: here the key and mode come before
        // the atom, and the molecule number is last, after the crystal.
        Set_Molecular_Crystal_Codes(c.key, c.mode, c.atom, c.name_no, 0, 0, 0, 0, cr, c.mol);
        EXPECT_EQ(Error_Text(), c.error);
        EXPECT_EQ(Names_Text(), c.names);
        EXPECT_EQ(Param_Atoms(), c.atoms);
        // An empty codes column means that the codes are not compared, not that there are none:
        // the row with the betas of O1 leaves it empty although 17 parameters are made.
        if (!c.codes.empty()) {
            EXPECT_EQ(Crystal_Codes_Text(cr), c.codes);
        }
        // Checked after refusals as well, since a call that stops halfway must still leave numbers
        // without gaps.
        EXPECT_EQ(Crystal_Dense_Fault(cr), "");
        // The same instruction again changes nothing.
        const std::string before = Names_Text();
        Set_Molecular_Crystal_Codes(c.key, c.mode, c.atom, c.name_no, 0, 0, 0, 0, cr, c.mol);
        EXPECT_EQ(Names_Text(), before);
    }
}

TEST(Molecular_Crystal_Codes, Fix_Renumbers_The_Whole_Crystal)
{
    Fresh_Tables(40);
    molecules::Molecular_Crystal_Type c = Two_Molecule_Crystal();
    Set_Molecular_Crystal_Codes(1, "var", 1, 0, 0, 0, 0, 0, c, -1);   // 1-3
    Set_Molecular_Crystal_Codes(6, "var", 1, 0, 0, 0, 0, 0, c, 0);    // 4-9
    Set_Molecular_Crystal_Codes(2, "var", 7, 0, 0, 0, 0, 0, c, -1);   // 10
    // Atom 3 has no codes, so only the centre of molecule 1 goes, numbers 4-6. The centre of
    // molecule 2 moves from 7-9 to 4-6 and the occupancy of atom 7 (C2 of molecule 2) from 10 to
    // 7, which shows that the shift reaches free atoms, molecule atoms and molecule parameters
    // together.
    Set_Molecular_Crystal_Codes(5, "fix", 3, 0, 0, 0, 0, 0, c, 1);    // the centre of molecule 1
    EXPECT_EQ(Error_Text(), "");
    EXPECT_EQ(Names_Text(), "X_O1 Y_O1 Z_O1 Xc_entre_Mol2 Yc_entre_Mol2 Zc_entre_Mol2 Occ_C2");
    EXPECT_EQ(Crystal_Codes_Text(c), "O1:X=1 O1:Y=2 O1:Z=3 M2.C2:Occ=7 M2:Xc=4 M2:Yc=5 M2:Zc=6");
    // With mol 0 the fix covers both molecules: O1 loses 1-3 and molecule 2 loses 4-6, so the one
    // remaining parameter ends as number 1.
    Set_Molecular_Crystal_Codes(5, "fix", 1, 0, 0, 0, 0, 0, c, 0);
    EXPECT_EQ(Names_Text(), "Occ_C2");
    EXPECT_EQ(Crystal_Dense_Fault(c), "");
}

TEST(Molecular_Crystal_Codes, Molecule_Numbers_Beyond_99_Are_Asterisks)
{
    Fresh_Tables(10);
    molecules::Molecular_Crystal_Type c;
    c.Group = codes_fixture::Group_Of("P 1");
    // A hundred equal molecules are the smallest crystal with a three-digit molecule number. The
    // name has room for two digits, so 99 is written out and 100 becomes "**".
    c.Molecules.assign(100, C1_C2_O3());
    c.N_Mol = 100;
    Set_Molecular_Crystal_Codes(0, "var", 1, 13, 0, 0, 0, 0, c, 99);
    Set_Molecular_Crystal_Codes(0, "var", 1, 16, 0, 0, 0, 0, c, 100);
    EXPECT_EQ(Names_Text(), "Xc_entre_Mol99 Theta_Orient_Mol**");
    // Only the name loses the molecule number. The owner entry is still -100, so code that needs
    // the molecule has to read it there and not from the name.
    EXPECT_EQ(Param_Atoms(), "-99 -100");
}

TEST(Molecular_Crystal_Codes, A_Number_Nothing_Carries_Is_Refused)
{
    // Two parameters exist, so 3 is the first number beyond the end. 0 is the mark of an uncoded
    // value and -1 is no number at all.
    for (const int k : {0, 3, -1}) {
        Fresh_Tables(10);
        molecules::Molecular_Crystal_Type c = Two_Molecule_Crystal();
        Set_Molecular_Crystal_Codes(0, "var", 1, 5, 0, 0, 0, 0, c, -1);
        Set_Molecular_Crystal_Codes(0, "var", 2, 5, 0, 0, 0, 0, c, -1);
        Delete_Molecular_Crystal_Code(k, c);
        EXPECT_TRUE(Codes_Error) << k;
        // The refusal has to come before anything is renumbered: had the delete begun to shift
        // numbers, O2 would no longer carry 2.
        EXPECT_EQ(Crystal_Codes_Text(c), "O1:Occ=1 O2:Occ=2");
        EXPECT_EQ(Param_Count, 2);
    }
}

// Molecule atoms of kind F at the fixture's sites: as many codes as cctbx's freedoms, spanning
// them; the same atoms of kind C are free.
TEST(Molecular_Crystal_Codes, Fractional_Molecule_Atoms_Against_Cctbx)
{
    std::ifstream file(std::string(BREMTOK_FIXTURES) + "/molecule_site_codes.txt");
    ASSERT_TRUE(file.good()) << "missing fixture molecule_site_codes.txt (scripts/make_molecule_code_fixtures.py)";
    std::string line, hall;
    int sites = 0;
    // Lines starting with "#" are notes. A "G" line sets the Hall symbol for the site lines that
    // follow it. A site line holds a tag, the label, x y z, one word that is not used here, the
    // number of freedoms n, and then n rows of three numbers.
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "G") {
            in >> hall;
            // The symbol is stored with underscores because reading with >> stops at a blank;
            // "P_2_2_3" would be turned back into "P 2 2 3".
            for (char& ch : hall)
                if (ch == '_') ch = ' ';
            continue;
        }
        std::string label, s;
        math3d::Vec3_SP x{};
        int n = 0;
        in >> label >> x[0] >> x[1] >> x[2] >> s >> n;
        std::vector<std::vector<double>> basis(static_cast<std::size_t>(n), std::vector<double>(3));
        for (auto& row : basis)
            for (double& v : row) in >> v;
        // A short or garbled row stops the test here; otherwise missing numbers would be compared
        // as zeros.
        ASSERT_FALSE(in.fail()) << line;
        ++sites;
        for (const char* kind : {"F", "C"}) {
            SCOPED_TRACE(hall + " " + label + " " + kind);
            Fresh_Tables(10);
            molecules::Molecular_Crystal_Type c;
            c.Group = codes_fixture::Group_Of(hall);
            c.Molecules = {Molecule_Of({{label, x}}, kind)};
            c.N_Mol = 1;
            // The crystal has no free atoms, so atom 1 is the single atom of its molecule.
            Set_Molecular_Crystal_Codes(1, "var", 1, 0, 0, 0, 0, 0, c, -1);
            EXPECT_EQ(Error_Text(), "");
            const auto& m = c.Molecules[0];
            if (std::string(kind) == "C") {
                // Kind C ignores the site, so three separate codes are expected even where the
                // fraction would sit on a symmetry element.
                EXPECT_EQ(m.Coords_Codes[0], (math3d::Vec3_I{1, 2, 3}));
                continue;
            }
            const auto ours = codes_fixture::Freedoms(m.Coords_Codes[0], m.Coords_Mult[0]);
            // The rows of both sets are stacked to compare the spaces they span and not the
            // vectors themselves, which may differ in choice and scale. If the rank of the stack
            // is still n, no direction of ours leaves the space cctbx allows. On a site with the
            // single freedom (1,1,1), a code pattern (1,1,0) would raise the rank to 2.
            std::vector<std::vector<double>> both = ours;
            both.insert(both.end(), basis.begin(), basis.end());
            EXPECT_EQ(static_cast<int>(ours.size()), n);
            EXPECT_EQ(Param_Count, n);
            EXPECT_EQ(codes_fixture::Rank(both), n);
            EXPECT_EQ(Crystal_Dense_Fault(c), "");
        }
    }
    // Guards against a fixture that is cut short or read wrongly: without the count, a loop that
    // never ran would pass.
    EXPECT_EQ(sites, 7);
}

// Centres of both molecules 1-6, the betas of free O1 7-12, xyz of C1 in molecule 1 13-15 and
// in molecule 2 16-18.
molecules::Molecular_Crystal_Type Coded_Crystal()
{
    // Resets the tables itself, so the crystal it returns matches them only until the next call;
    // two coded crystals cannot be used side by side.
    Fresh_Tables(60);
    molecules::Molecular_Crystal_Type c = Two_Molecule_Crystal();
    Set_Molecular_Crystal_Codes(6, "var", 1, 0, 0, 0, 0, 0, c, 0);
    Set_Molecular_Crystal_Codes(4, "var", 1, 0, 0, 0, 0, 0, c, -1);
    Set_Molecular_Crystal_Codes(1, "var", 3, 0, 0, 0, 0, 0, c, -1);
    Set_Molecular_Crystal_Codes(1, "var", 6, 0, 0, 0, 0, 0, c, -1);
    // Two centres (6), six betas and two times xyz (6) make 18, the count that a refused EQUAL
    // line must leave unchanged.
    EXPECT_EQ(Param_Count, 18);
    return c;
}

// One EQUAL line applied to a newly coded crystal, with the counts and code fragments it should
// leave.
struct Equal_Case {
    std::string text, error;
    int params, constraints;
    std::vector<std::string> codes;  // fragments of Crystal_Codes_Text
};

TEST(Molecular_Crystal_Equal, Lines_As_A_Table)
{
    // The first name gives the parameter, the second receives it. In "Xc_MOL1 Yc_MOL" the second
    // name has no number and means both molecules: their Yc values, 2 and 5, take code 1, those
    // two numbers disappear, 16 parameters stay, and M1:Zc falls from 3 to 2 and M2:Zc from 6 to
    // 4. A repeated label such as C1 picks the atom of molecule 2. Tying an uncoded value, as in
    // "X_C1 Occ_O2 2", frees no number, so 18 remain. A first name without a code is refused.
    const Equal_Case cases[] = {
        {"Xc_MOL1 Yc_MOL", "", 16, 3, {"M1:Xc=1 M1:Yc=1 M1:Zc=2", "M2:Xc=3 M2:Yc=1 M2:Zc=4"}},
        {"Xc_MOL Zc_MOL2 -1", "", 17, 1, {"M2:Xc=4 M2:Yc=5 M2:Zc=1*-1"}},
        {"B11_O1 Bns_O2", "", 18, 6, {"O2:B11=7 O2:B22=8 O2:B33=9 O2:B12=10 O2:B13=11 O2:B23=12"}},
        {"B11_O1 Bns_O2 0.5", "", 18, 6, {"O2:B11=7*0.5 O2:B22=8*0.5"}},
        {"X_C1 Y_C1", "", 17, 1, {"M2.C1:X=16 M2.C1:Y=16 M2.C1:Z=17", "M1.C1:X=13 M1.C1:Y=14 M1.C1:Z=15"}},
        {"X_C1 Occ_O2 2", "", 18, 1, {"O2:Occ=16*2"}},
        {"Xc_MOL1 Xc_MOL1 -1", "", 18, 1, {"M1:Xc=1*-1"}},
        {"Xc_MOL1", "EQUAL keyword needs two labels: Xc_MOL1", 18, 0, {}},
        {"XX C1", "The name XX does not fit any known code-name of Halvane", 18, 0, {}},
        {"Xc_C1 Yc_MOL1", "Option no valid", 18, 0, {}},
        {"Xc_MOL1 Yc_MOL5", "Option no valid", 18, 0, {}},
        {"Xc_MOL1 Yc_MOLx", "Option no valid", 18, 0, {}},
        {"Xc_MOL9 Yc_MOL1", "Option no valid", 18, 0, {}},
        {"Bns_O1 B11_O2", "No refinable parameter was selected for Bns_O1", 18, 0, {}},
        {"X_C1 Bns_O2", "Option no valid", 18, 0, {}},
        {"B11_C1 B22_O1", "Option no valid", 18, 0, {}},
        {"X_C9 Y_C1", "Incompatible option for parameter name: X_C9", 18, 0, {}},
        {"X_C1 Y_C9", "Incompatible option for parameter name: Y_C9", 18, 0, {}},
        {"Occ_O2 X_C1", "No refinable parameter was selected for Occ_O2", 18, 0, {}},
        {"Q_C1 X_C2", "Code-name not found for parameter name: Q_C1", 18, 0, {}},
        {"X_C1 Th_L_C1", "Code-name not found for Th_L_C1", 18, 0, {}},
        {"X_C1 C2", "No Halvane code-name was found for C2", 18, 0, {}},
    };
    for (const Equal_Case& e : cases) {
        SCOPED_TRACE(e.text);
        molecules::Molecular_Crystal_Type c = Coded_Crystal();
        Read_Equal_Molecular_Crystal(e.text, c);
        EXPECT_EQ(Error_Text(), e.error);
        EXPECT_EQ(Param_Count, e.params);
        EXPECT_EQ(Constraint_Count, e.constraints);
        const std::string text = Crystal_Codes_Text(c);
        // Searches for fragments because the full text of 18 codes would hide the few that a row
        // is about.
        for (const std::string& f : e.codes) EXPECT_NE(text.find(f), std::string::npos) << f << " in " << text;
        EXPECT_EQ(Crystal_Dense_Fault(c), "");
    }
}

// Random instructions on a crystal with atoms on special positions of P 2 3 (free atoms and
// fractional molecule atoms) and on a molecule: the numbers stay 1..Param_Count, each carried.
TEST(Molecular_Crystal_Codes, Random_Sequences_Keep_Numbers_Dense)
{
    // The seed is fixed, so a reported run and step come back when the same binary is run again.
    std::mt19937 rng(20261228);
    // The list mixes usable names with some that must be refused, such as Phi_MOL3 in a crystal of
    // two molecules, and both sorts have to leave the numbering whole.
    const char* names[] = {"X_O1", "Y_O2", "Z_C1", "Occ_C2", "B_O1", "B11_O1", "B23_O2", "Bns_O2", "Xc_MOL1",
                           "Yc_MOL", "Zc_MOL2", "Theta_MOL1", "Chi_MOL", "Phi_MOL3", "X_C2", "Occ_O1"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int run = 0; run < 200; ++run) {
        Fresh_Tables(400);
        molecules::Molecular_Crystal_Type c = Two_Molecule_Crystal();
        c.Group = codes_fixture::Group_Of("P 2 2 3");
        // (0.2, 0.2, 0.2) lies on a threefold axis, where x, y and z must share one code. (0.5,
        // 0.5, 0.1) lies on a twofold axis along z, where only z is free. Molecule 1 is made kind
        // C, so its atoms ignore the group and free and tied atoms meet in one numbering.
        c.Free_Atoms[0].X = {0.2f, 0.2f, 0.2f};
        c.Molecules[1].Coords[0] = {0.5f, 0.5f, 0.1f};
        c.Molecules[0].Coord_Kind = "C";
        for (int step = 0; step < 30; ++step) {
            if (pick(4) == 0) {
                const std::string line = std::string(names[pick(16)]) + " " + names[pick(16)] + (pick(2) ? " -1" : "");
                Read_Equal_Molecular_Crystal(line, c);
            } else {
                // The ranges reach past the valid ones on purpose of coverage: atoms 0 and 9, keys
                // 8 and 9, name numbers up to 21, and molecule numbers from -1 to 3.
                Set_Molecular_Crystal_Codes(pick(10), pick(2) ? "var" : "fix", pick(10), pick(22), 0, 1, 0.1f, 0, c,
                                            pick(5) - 1);
            }
            // The error flag is not looked at, since many of these random calls are refused; only
            // the state they leave counts.
            const std::string fault = Crystal_Dense_Fault(c);
            ASSERT_EQ(fault, "") << "run " << run << " step " << step;
            ASSERT_LE(Param_Count, Param_Capacity);
        }
    }
}

TEST(Molecule_Codes, Random_Sequences_Keep_Numbers_Dense)
{
    std::mt19937 rng(73);
    const auto group = codes_fixture::Group_Of("-P 1");
    const char* names[] = {"X_C1", "Y_C2", "Z_O3", "Occ_C1", "B_C2", "Xc_", "Yc_", "Theta_", "Chi_", "X_O3"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int run = 0; run < 200; ++run) {
        Fresh_Tables(400);
        // The molecule is wrapped in a crystal of one so that the same density check can be used.
        // The group goes to the coding call directly and is not taken from this crystal.
        molecules::Molecular_Crystal_Type c;
        // C1 and O3 sit on inversion centres of P -1 and C2 in a general place. In odd runs the
        // coordinates are fractional, so only C2 can get xyz codes; in even runs all three atoms
        // can.
        c.Molecules = {Molecule_Of({{"C1", {0.5f, 0.0f, 0.0f}}, {"C2", {0.2f, 0.3f, 0.4f}}, {"O3", {0.0f, 0.5f, 0.5f}}},
                                   run % 2 ? "F" : "C")};
        c.N_Mol = 1;
        for (int step = 0; step < 30; ++step) {
            if (pick(4) == 0)
                Read_Molecule_Equal(std::string(names[pick(10)]) + " " + names[pick(10)] + " 0.5", c.Molecules[0]);
            else
                Set_Molecule_Codes(pick(4) + 1, pick(9), pick(2) ? "var" : "fix", pick(22), 0, 1, 0.1f, 1,
                                   c.Molecules[0], group);
            ASSERT_EQ(Crystal_Dense_Fault(c), "") << "run " << run << " step " << step;
        }
    }
}

// The beta routine leaves the pattern's multiplier on components it gave no code: a later
// component's call hands out several numbers, each registered in component order.
TEST(Molecular_Crystal_Codes, Betas_Varied_One_By_One_Are_Numbered_In_Order)
{
    Fresh_Tables(20);
    molecules::Molecular_Crystal_Type c = Two_Molecule_Crystal();
    // Name numbers 6, 8 and 12 vary B11 first and then later terms of the same atom, so the second
    // and third calls meet an atom that is already partly coded.
    Set_Molecular_Crystal_Codes(0, "var", 2, 6, 0, 0, 0, 0, c, -1);
    Set_Molecular_Crystal_Codes(0, "var", 2, 8, 0, 0, 0, 0, c, -1);
    Set_Molecular_Crystal_Codes(0, "var", 2, 12, 0, 0, 0, 0, c, -1);
    EXPECT_EQ(Error_Text(), "");
    const auto& u = c.Free_Atoms[1].U_Codes;
    // A number handed out without being registered, or registered twice, would make the highest
    // code differ from Param_Count.
    EXPECT_EQ(*std::max_element(u.begin(), u.end()), Param_Count);
    EXPECT_EQ(u[0], 1);
    EXPECT_EQ(Names_Text(), "B11_O2 B22_O2 B33_O2 B12_O2 B13_O2 B23_O2");
    EXPECT_EQ(Crystal_Dense_Fault(c), "");
    for (int k = 1; k <= Param_Count; ++k) EXPECT_EQ(Param_Atom(k), 2);
}

}  // namespace
