// Fix, vary and EQUAL lines on a molecular crystal of two free atoms and two molecules of
// three atoms: the selector word, running atom numbers, the last-molecule rule, molecule-level
// groups and EQUAL lines handed over whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "crystal_codes_fixture.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/crystal_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Lines_Of;
using codes_tables_test::Names_Text;
using crystal_codes_test::Crystal_Codes_Text;
using crystal_codes_test::Crystal_Dense_Fault;

namespace {

// Free atoms O1, N2 (numbers 1, 2); molecule 1 C1, C2, O3 (3-5) and molecule 2 C1, C5, O3
// (6-8), in P1.
molecules::Molecular_Crystal_Type Free_And_Two_Molecules()
{
    molecules::Molecular_Crystal_Type c;
    c.Group = codes_fixture::Group_Of("P 1");
    c.Free_Atoms = {codes_tables_test::Atom("O1", 0.1f, 0.2f, 0.3f), codes_tables_test::Atom("N2", 0.4f, 0.1f, 0.2f)};
    c.N_Free = 2;
    c.Molecules.push_back(crystal_codes_test::Molecule_Of({{"C1", {0.1f, 0.0f, 0.0f}}, {"C2", {0.2f, 0.0f, 0.0f}}, {"O3", {0.3f, 0.0f, 0.0f}}}));
    c.Molecules.push_back(crystal_codes_test::Molecule_Of({{"C1", {0.5f, 0.0f, 0.0f}}, {"C5", {0.6f, 0.0f, 0.0f}}, {"O3", {0.7f, 0.0f, 0.0f}}}));
    c.N_Mol = 2;
    return c;
}

std::string Crystal_Param_Atoms()
{
    std::ostringstream o;
    for (int k = 1; k <= Param_Count; ++k) o << (k > 1 ? " " : "") << Param_Atom(k);
    return o.str();
}

struct Crystal_Line_Case {
    std::vector<std::string> lines;
    std::string codes;  // Crystal_Codes_Text afterwards
    std::string names;  // Names_Text afterwards
    std::string atoms;  // Param_Atom of 1..Param_Count
    std::string error;
};

TEST(Crystal_Instructions, Lines_As_A_Table)
{
    const Crystal_Line_Case cases[] = {
        // Atom 3 of molecule 2 is number 8.
        {{"vary MOL2 xyz C1 O3"}, "M2.C1:X=1 M2.C1:Y=2 M2.C1:Z=3 M2.O3:X=4 M2.O3:Y=5 M2.O3:Z=6",
         "X_C1 Y_C1 Z_C1 X_O3 Y_O3 Z_O3", "6 6 6 8 8 8", ""},
        // MOL without a number: every molecule, the last one that has the label.
        {{"vary MOL xyz C1 C2"}, "M1.C2:X=4 M1.C2:Y=5 M1.C2:Z=6 M2.C1:X=1 M2.C1:Y=2 M2.C1:Z=3",
         "X_C1 Y_C1 Z_C1 X_C2 Y_C2 Z_C2", "6 6 6 4 4 4", ""},
        {{"vary MOLx occ O3"}, "M2.O3:Occ=1", "Occ_O3", "8", ""},
        // Any other selector word: the free atoms.
        {{"vary ATOMS xyz O1 occ N2"}, "O1:X=1 O1:Y=2 O1:Z=3 N2:Occ=4", "X_O1 Y_O1 Z_O1 Occ_N2", "1 1 1 2", ""},
        {{"vary MOL-1 biso O1"}, "O1:B=1", "B_O1", "1", ""},
        {{"vary ATOMS xyz C1"}, "", "", "", " Atom label not found for C1: \"C1\" is no atom's label"},
        // The keyword taken as the selector word leaves a plain label.
        {{"vary xyz O1"}, "", "", "", "Option Not defined"},
        {{"vary MOL1 xyz -0.1 0.1"}, "-",
         "X_C1(-0.1 0.1 0 0) Y_C1(-0.1 0.1 0 0) Z_C1(-0.1 0.1 0 0) X_C2(-0.1 0.1 0 0) Y_C2(-0.1 0.1 0 0) "
         "Z_C2(-0.1 0.1 0 0) X_O3(-0.1 0.1 0 0) Y_O3(-0.1 0.1 0 0) Z_O3(-0.1 0.1 0 0)",
         "3 3 3 4 4 4 5 5 5", ""},
        // Whole-molecule groups are read: once for every atom, varied at the first.
        {{"vary MOL1 cent"}, "M1:Xc=1 M1:Yc=2 M1:Zc=3", "Xc_entre_Mol1 Yc_entre_Mol1 Zc_entre_Mol1", "-1 -1 -1", ""},
        {{"vary MOL1 orie", "vary MOL2 cent 0 1"}, "M1:Th=1 M1:Ph=2 M1:Ch=3 M2:Xc=4 M2:Yc=5 M2:Zc=6",
         "Theta_Orient_Mol1 Phi_Orient_Mol1 Chi_Orient_Mol1 Xc_entre_Mol2(0 1 0 0) Yc_entre_Mol2(0 1 0 0) "
         "Zc_entre_Mol2(0 1 0 0)",
         "-1 -1 -1 -2 -2 -2", ""},
        {{"vary MOL1 ther"}, "", "", "", ""},
        {{"vary ATOMS cent"}, "", "", "", "Option Not defined"},
        {{"vary MOL1 Xc_C2"}, "M1:Xc=1", "Xc_entre_Mol1", "-1", ""},
        {{"vary MOL2 bani C1"}, "", "", "", "Option Not defined"},
        // A molecule that is not there is refused.
        {{"vary MOL3 xyz C1"}, "", "", "", "Option no valid"},
        {{"vary MOL3 cent"}, "", "", "", "Option no valid"},
        {{"vary MOL2 xyz C2"}, "", "", "", " Atom label not found for C2: \"C2\" is no atom's label"},
        {{"vary 1 2 3 4 5 6"}, "", "", "", "Only numbers in 2 3 4 5 6"},
        {{"vary MOL1 Q_C1"}, "", "", "", "Code-name not found for Q_C1"},
        // Fix renumbers the whole crystal.
        {{"vary MOL xyz C2 O3", "fix MOL1 X_C2 Y_C2"}, "M1.C2:Z=1 M2.O3:X=2 M2.O3:Y=3 M2.O3:Z=4",
         "Z_C2 X_O3 Y_O3 Z_O3", "4 8 8 8", ""},
        // EQUAL goes over whole, whatever the selector before it; its error ends only its line.
        {{"vary MOL1 xyz C2", "equal X_C2 Y_C2 -1"}, "M1.C2:X=1 M1.C2:Y=1*-1 M1.C2:Z=2", "X_C2 Z_C2", "4 4", ""},
        {{"vary MOL2 occ O3", "equal Occ_O3 Occ_N2"}, "N2:Occ=1 M2.O3:Occ=1", "Occ_O3", "8", ""},
        {{"equal X_C1", "vary ATOMS occ O1"}, "O1:Occ=1", "Occ_O1", "1", ""},
        {{"vary ATOMS occ O1", "equal X_C9 Occ_O1"}, "O1:Occ=1", "Occ_O1", "1",
         "Incompatible option for parameter name: X_C9"},
        // A multiplier or a molecule number written as a number is one, held whole: NaN is no
        // multiplier, 1.5 no molecule.
        {{"vary MOL1 xyz C2", "equal X_C2 Y_C2 NaN"}, "M1.C2:X=1 M1.C2:Y=2 M1.C2:Z=3", "X_C2 Y_C2 Z_C2", "4 4 4",
         "The number \"NaN\" is not a finite number"},
        {{"vary MOL1.5 xyz C1"}, "", "", "", "The molecule number \"1.5\" is not a whole number"},
    };
    for (const Crystal_Line_Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Fresh_Tables(40);
        molecules::Molecular_Crystal_Type cr = Free_And_Two_Molecules();
        const auto lines = Lines_Of(c.lines);
        Read_Molecule_Refinement_Codes(lines, 1, lines.Num_Lines, cr);
        EXPECT_EQ(Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(), c.error);
        if (c.codes != "-") {
            EXPECT_EQ(Crystal_Codes_Text(cr), c.codes);
        }
        EXPECT_EQ(Names_Text(), c.names);
        EXPECT_EQ(Crystal_Param_Atoms(), c.atoms);
        EXPECT_EQ(Crystal_Dense_Fault(cr), "");
    }
}

TEST(Crystal_Instructions, Groups_By_Selector)
{
    // A blank group acts on every atom of the selector, by running number.
    struct Selector_Case {
        int selector;
        std::string atoms;
    };
    const Selector_Case cases[] = {{-1, "1 2"}, {0, "3 4 5 6 7 8"}, {1, "3 4 5"}, {2, "6 7 8"}, {-2, ""}};
    for (const Selector_Case& c : cases) {
        Fresh_Tables(40);
        molecules::Molecular_Crystal_Type cr = Free_And_Two_Molecules();
        Read_Molecule_Atom_Codes(2, "var", "", cr, c.selector);
        EXPECT_FALSE(Codes_Error) << c.selector;
        EXPECT_EQ(Crystal_Param_Atoms(), c.atoms) << c.selector;
    }
}

}  // namespace
