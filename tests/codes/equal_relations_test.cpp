// EQUAL on a molecule and on magnetic domain populations: ties, the removal of the numbers the
// targets held, the refused code-names and the exact messages.
#include "halvane/codes/equal_relations.h"

#include <gtest/gtest.h>

#include <string>

#include "code_tables_fixture.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;

namespace {

// Ties parameters of hand-numbered records through EQUAL lines, then checks the resulting codes,
// multipliers, counts and message. The refinement tables and the error state are global, so a test
// calls Fresh_Tables first, then builds a record whose codes match the parameters it registers,
// and only then reads a line. Error_Text is empty while no error is set, so one comparison covers
// both success and the exact message.
std::string Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

// C1, C2, O3 with x, y, z coded 1..9 atom by atom, Biso of O3 10, centre x 11, orientation
// theta 12, T11 13.
molecules::Molecule_Type Coded_Molecule()
{
    molecules::Molecule_Type m;
    molecules::Allocate_Molecule(m, 3);
    int k = 0;
    const char* labels[] = {"C1", "C2", "O3"};
    for (int a = 0; a < 3; ++a) {
        m.Atom_Label[a] = labels[a];
        for (int i = 0; i < 3; ++i) {
            m.Coords_Codes[a][i] = ++k;
            m.Coords_Mult[a][i] = 1.0f;
        }
    }
    m.Biso_Code[2] = ++k;
    m.Biso_Mult[2] = 1.0f;
    m.Centre_Codes[0] = ++k;
    m.Centre_Mult[0] = 1.0f;
    m.Orient_Codes[0] = ++k;
    m.Orient_Mult[0] = 1.0f;
    m.T_Codes[0] = ++k;
    m.T_Mult[0] = 1.0f;
    // The codes above need matching parameters in the tables, so 1 to 13 are registered here;
    // Fresh_Tables must already have run with room for them.
    for (int n = 1; n <= k; ++n) Register_Parameter(0.0f, "P_", std::to_string(n), 0, 0, 0, 0, 0);
    return m;
}

TEST(Molecule_Equal, Ties_Atoms_Centre_And_Orientation)
{
    Fresh_Tables(20);
    molecules::Molecule_Type m = Coded_Molecule();
    // The first word is the reference, and a number after a target is that target's multiplier.
    // Xc_Mol has none after it and gets 1.
    Read_Molecule_Equal("X_C1 X_C2 -1 Xc_Mol Theta_x 0.5", m);
    EXPECT_EQ(Error_Text(), "");
    // x of C2 (4), the centre (11) and theta (12) given back: 13 left, minus three.
    EXPECT_EQ(Param_Count, 10);
    EXPECT_EQ(Constraint_Count, 3);
    EXPECT_EQ(m.Coords_Codes[1][0], 1);
    EXPECT_EQ(m.Coords_Mult[1][0], -1.0f);
    EXPECT_EQ(m.Centre_Codes[0], 1);
    EXPECT_EQ(m.Centre_Mult[0], 1.0f);
    EXPECT_EQ(m.Orient_Codes[0], 1);
    EXPECT_EQ(m.Orient_Mult[0], 0.5f);
    // Fields not named slide down past the released numbers: y of C2 goes from 5 to 4 and Biso
    // from 10 to 9, with one number gone below them, and T11 from 13 to 10, with three gone.
    EXPECT_EQ(m.Coords_Codes[1][1], 4);
    EXPECT_EQ(m.Biso_Code[2], 9);
    EXPECT_EQ(m.T_Codes[0], 10);
}

TEST(Molecule_Equal, Refuses_Names_It_Cannot_Tie)
{
    struct Case {
        std::string text, error;
        int constraints;
    };
    // After the row with too few labels, those up to Occ_C1 fail on the reference, the later ones
    // on a target. Occ_C1 is a known name, but Coded_Molecule gives C1 no occupancy number to tie
    // to.
    const Case cases[] = {
        {"X_C1", "EQUAL keyword needs two labels: X_C1", 0},
        {"C1 X_C2", "The name C1 does not fit any known code-name of Halvane", 0},
        {"Q_C1 X_C2", "Code-name not found for parameter name: Q_C1", 0},
        {"X_N9 X_C2", "Incompatible relation: X_N9", 0},
        {"B11_C1 X_C2", "Incompatible Code-name for parameter name: B11_C1", 0},
        {"Bns_C1 X_C2", "Incompatible Code-name for parameter name: Bns_C1", 0},
        {"Occ_C1 X_C2", "No refinable parameter was selected for Occ_C1", 0},
        {"X_C1 Y_C2 X_N9", "Incompatible relation: X_N9", 1},
        {"X_C1 B22_C2", "Incompatible Code-name for B22_C2", 0},
        {"X_C1 Q_C2", "Code-name not found for Q_C2", 0},
        {"X_C1 C2", "No Halvane code-name was found for C2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fresh_Tables(20);
        molecules::Molecule_Type m = Coded_Molecule();
        Read_Molecule_Equal(c.text, m);
        EXPECT_EQ(Error_Text(), c.error);
        // A refused word does not undo the ties before it: in "X_C1 Y_C2 X_N9" the tie of Y_C2
        // stands.
        EXPECT_EQ(Constraint_Count, c.constraints);
    }
}

magnetic::Magnetic_Domain_Type Domains(bool chiral)
{
    magnetic::Magnetic_Domain_Type d;
    d.Num_Domains = 3;
    d.Chirality = chiral;
    // Both labels are filled whatever chiral says, so with chirality off a second label is refused
    // because of the flag.
    const char* labels[3][2] = {{"magd1", "magd1c"}, {"magd2", "magd2c"}, {"magd3", "magd3c"}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c) d.Dom_Label[k][c] = labels[k][c];
    return d;
}

TEST(Domain_Equal, Ties_Populations_By_Label)
{
    Fresh_Tables(20);
    magnetic::Magnetic_Domain_Type d = Domains(true);
    auto& c = d;  // the population codes are the domain record's own
    int k = 0;
    for (int n = 0; n < 3; ++n)
        for (int h = 0; h < 2; ++h) {
            c.Pop_Codes[n][h] = ++k;
            c.Pop_Mult[n][h] = 1.0f;
            Register_Parameter(0.0f, "Pop_", std::to_string(k), 0, 0, 0, 0, 0);
        }
    // Case does not count in labels. Giving back 6 (magd3c) and 3 (magd2) leaves 1, 2, 4 and 5,
    // which close up to 1 to 4.
    Read_Domain_Equal("magd1 Magd3C -1 magd2", d);
    EXPECT_EQ(Error_Text(), "");
    EXPECT_EQ(Param_Count, 4);
    EXPECT_EQ(Constraint_Count, 2);
    EXPECT_EQ(c.Pop_Codes[0][0], 1);
    EXPECT_EQ(c.Pop_Codes[2][1], 1);
    EXPECT_EQ(c.Pop_Mult[2][1], -1.0f);
    EXPECT_EQ(c.Pop_Codes[1][0], 1);
    EXPECT_EQ(c.Pop_Codes[0][1], 2);
    EXPECT_EQ(c.Pop_Codes[1][1], 3);
    EXPECT_EQ(c.Pop_Codes[2][0], 4);

    // A reference no population carries fixes the others.
    Read_Domain_Equal("magd9 magd2c", d);
    EXPECT_EQ(Error_Text(), "");
    EXPECT_EQ(c.Pop_Codes[1][1], 0);
    EXPECT_EQ(c.Pop_Mult[1][1], 0.0f);
    EXPECT_EQ(Param_Count, 3);

    Read_Domain_Equal("magd1 magd7", d);
    EXPECT_EQ(Error_Text(), " Domain population not found for magd7");
    Read_Domain_Equal("pop1 magd2", d);
    EXPECT_EQ(Error_Text(), "The name pop1 does not fit any known code-name of Halvane");
    Read_Domain_Equal("magd1 pop2", d);
    EXPECT_EQ(Error_Text(), "No Halvane code-name was found for pop2");
    // Without chirality the second populations are not there to be named.
    magnetic::Magnetic_Domain_Type plain = Domains(false);
    plain.Pop_Codes = d.Pop_Codes;
    plain.Pop_Mult = d.Pop_Mult;
    Read_Domain_Equal("magd1 magd2c", plain);
    EXPECT_EQ(Error_Text(), " Domain population not found for magd2c");
}

}  // namespace
