// Instruction lines on a small atom list: fix, vary and EQUAL lines as a table of codes,
// names, counts and exact messages; site-symmetry ties, the numbering of the tensor routine's
// extra codes, the capacities, and the line handling of the reader.
#include "halvane/codes/atom_instructions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Atom;
using codes_tables_test::Codes_Text;
using codes_tables_test::Dense_Fault;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Lines_Of;
using codes_tables_test::List_Of;
using codes_tables_test::Names_Text;

namespace {

// Builds the space group through Set_SpaceGroup and returns it by value. A symbol that is not
// understood leaves Symmetry_Error set, which fails the calling test but does not stop it, so
// later mismatches in the same test may only follow from this one.
symmetry::Space_Group_Type Group(const std::string& symbol)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup(symbol, g);
    EXPECT_FALSE(symmetry::Symmetry_Error) << symbol;
    return g;
}

// The nine coordinates all differ, so a value stored for the wrong atom or axis shows up at once.
// The order matters too: atoms are numbered from 1, so O1 is 1, O2 is 2 and Fe1 is 3.
atoms::Atom_List_Type Three_Atoms()
{
    return List_Of({Atom("O1", 0.11f, 0.21f, 0.31f), Atom("O2", 0.42f, 0.52f, 0.62f), Atom("Fe1", 0.73f, 0.83f, 0.93f)});
}

// Reads the lines (restraint lists sized from them) on the three atoms in P1.
atoms::Atom_List_Type Read(const std::vector<std::string>& lines, int capacity = 40)
{
    // The tables are shared by the whole program, so they are renewed before anything is read;
    // without this, codes and counts of the previous case would carry over. The parameters stay in
    // those tables after the return, and only the atoms with their codes are handed back, so a
    // caller has to check the tables before it calls Read again.
    Fresh_Tables(capacity);
    atoms::Atom_List_Type atoms = Three_Atoms();
    const auto file = Lines_Of(lines);
    // Some cases hold restraint lines (DFIX, flat, aequ), so this has to come before the reading.
    Allocate_Restraints_File(file);
    // Line numbers count from 1 and the last one is included. P 1 puts no symmetry condition on
    // any site, so the ties seen in the results come from EQUAL lines alone.
    Read_Atom_Refinement_Codes(file, 1, file.Num_Lines, atoms, Group("P 1"));
    return atoms;
}

// The flag decides, not the message, so an empty string means that no error is set. Only trailing
// blanks are cut: several messages begin with a blank, and the expected texts have to keep it.
std::string Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

// One file of instruction lines and the state expected after its last line. An error does not undo
// what was done before it: "vary xyz O1" followed by "fix O1" ends in an error and still has three
// parameters.
struct Line_Case {
    std::vector<std::string> lines;
    int count;
    // Ties made by EQUAL, counted per parameter and not per line: tying B11_O1 to Bns_O2 gives 6,
    // one for each tensor component.
    int constraints;
    // Written as atom:parameter=number, with *multiplier when it is not 1. Example: "vary xyz O1
    // O2" numbers 1 to 6, then "EQUAL X_O2 X_O1 -1" takes away number 1 of O1's x. The rest move
    // down by one, O2's x goes from 4 to 3, and O1's x becomes 3*-1.
    std::string codes;
    // Names in the order of their numbers, followed in brackets by lower limit, upper limit, step
    // and boundary condition where limits were given. A single number serves as both limits, so
    // "occ O1 0.5" gives (0.5 0.5 0 0); a fifth number is ignored.
    std::string names;
    std::string error;  // trimmed; "" for none
};

// The three atoms O1, O2, Fe1 in P1, fresh tables for each case.
const Line_Case Line_Cases[] = {
    {{"vary xyz O1 O2"}, 6, 0, "O1:X=1 O1:Y=2 O1:Z=3 O2:X=4 O2:Y=5 O2:Z=6", "X_O1 Y_O1 Z_O1 X_O2 Y_O2 Z_O2", ""},
    {{"vary occ O1 0.5"}, 1, 0, "O1:Occ=1", "Occ_O1(0.5 0.5 0 0)", ""},
    {{"vary biso Fe1 0.1 2 0.05 3 9"}, 1, 0, "Fe1:B=1", "B_Fe1(0.1 2 0.05 3)", ""},
    {{"vary all 0 1 0.01 1 5"}, 0, 0, "", "", "Only numbers in 0 1 0.01 1 5"},
    // Limits held to their fields: no step past any real's, none below 0, no limit that is a word.
    {{"vary xyz 0 1 1e308 1"}, 0, 0, "", "", "The step \"1e308\" is past the range of a real"},
    {{"vary xyz 0 1 -5 1"}, 0, 0, "", "", "The step \"-5\" is outside its range 0 or above"},
    {{"vary xyz O1 0 1 0.01 2147483648"}, 0, 0, "", "", "The boundary condition \"2147483648\" is too large for an integer"},
    // A limit written as a number is one: NaN is refused as the limit, never taken for a label.
    {{"vary xyz O1 0 NaN"}, 0, 0, "", "", "The upper limit \"NaN\" is not a finite number"},
    {{"vary xyz O1", "vary occ Fe1", "fix X_O1 Occ_Fe1"}, 2, 0, "O1:Y=1 O1:Z=2", "Y_O1 Z_O1", ""},
    {{"vary xyz O1", "fix O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1", "Option not defined"},
    {{"vary xyz", "vary biso O2", "fix xyz"}, 1, 0, "O2:B=1", "B_O2", ""},
    {{"vary xyz O1", "vary occ O1", "vary biso O2", "fix Y_O1"}, 4, 0, "O1:X=1 O1:Z=2 O1:Occ=3 O2:B=4",
     "X_O1 Z_O1 Occ_O1 B_O2", ""},
    {{"vary X_O1 Q_O1"}, 1, 0, "O1:X=1", "X_O1", "Code-name not found for Q_O1"},
    {{"vary xyz O1 N7"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1", " Atom label not found for O1 N7: \"N7\" is no atom's label"},
    {{"vary biso O2", "fix xyz O1 biso O2"}, 1, 0, "O2:B=1", "B_O2", " Atom label not found for O1 biso O2: \"biso\" is no atom's label"},
    {{"vary biso O2", "fix biso O2"}, 0, 0, "", "", ""},
    {{"   vary xyz O1", "", "! vary xyz O2", "vary occ O2 ! and not Fe1"}, 4, 0, "O1:X=1 O1:Y=2 O1:Z=3 O2:Occ=4",
     "X_O1 Y_O1 Z_O1 Occ_O2", ""},
    {{"VARY XYZ o1", "Fixed X_o1"}, 2, 0, "O1:Y=1 O1:Z=2", "Y_O1 Z_O1", ""},
    {{"vary"}, 0, 0, "", "", "Option not defined"},
    {{"vary cent O1", "vary xyz O1"}, 0, 0, "", "", ""},
    {{"vary ther O1", "vary occ O1"}, 0, 0, "", "", ""},
    {{"vary B11_O1 Bns_O2"}, 7, 0, "O1:B11=1 O2:B11=2 O2:B22=3 O2:B33=4 O2:B12=5 O2:B13=6 O2:B23=7",
     "B11_O1 B11_O2 B22_O2 B33_O2 B12_O2 B13_O2 B23_O2", ""},
    {{"aequ X_O1 X_O2", "flat O1 O2 Fe1", "vary Xc_O1"}, 0, 0, "", "", "Option Not defined by this type of variables"},
    {{"fix Xc_O1"}, 0, 0, "", "", "Option not defined for this type of variable"},
    // EQUAL
    {{"vary xyz O1 O2", "EQUAL X_O1 X_O2"}, 5, 1, "O1:X=1 O1:Y=2 O1:Z=3 O2:X=1 O2:Y=4 O2:Z=5",
     "X_O1 Y_O1 Z_O1 Y_O2 Z_O2", ""},
    {{"vary xyz O1 O2", "EQUAL X_O2 X_O1 -1"}, 5, 1, "O1:X=3*-1 O1:Y=1 O1:Z=2 O2:X=3 O2:Y=4 O2:Z=5",
     "Y_O1 Z_O1 X_O2 Y_O2 Z_O2", ""},
    {{"EQUAL Occ_O1"}, 0, 0, "", "", "EQUAL keyword needs two labels: Occ_O1"},
    {{"EQUAL O1 X_O2"}, 0, 0, "", "", "The name O1 does not fit any known code-name of Halvane"},
    {{"vary bani O1", "EQUAL Bns_O1 B11_O2"}, 6, 0, "O1:B11=1 O1:B22=2 O1:B33=3 O1:B12=4 O1:B13=5 O1:B23=6",
     "B11_O1 B22_O1 B33_O1 B12_O1 B13_O1 B23_O1", "No refinable parameter was selected for Bns_O1"},
    {{"vary bani O1", "vary B22_O2", "EQUAL B11_O1 Bns_O2"}, 6, 6,
     "O1:B11=1 O1:B22=2 O1:B33=3 O1:B12=4 O1:B13=5 O1:B23=6 O2:B11=1 O2:B22=2 O2:B33=3 O2:B12=4 O2:B13=5 O2:B23=6",
     "B11_O1 B22_O1 B33_O1 B12_O1 B13_O1 B23_O1", ""},
    {{"vary xyz O1", "EQUAL X_O1 Occ_O2 0.5"}, 3, 1, "O1:X=1 O1:Y=2 O1:Z=3 O2:Occ=1*0.5", "X_O1 Y_O1 Z_O1", ""},
    {{"vary xyz O1", "EQUAL X_O1 X_O1 2 Y_O2"}, 3, 2, "O1:X=1*2 O1:Y=2 O1:Z=3 O2:Y=1", "X_O1 Y_O1 Z_O1", ""},
    {{"vary xyz O1 O2", "EQUAL X_O1 Xc_O2"}, 6, 0, "O1:X=1 O1:Y=2 O1:Z=3 O2:X=4 O2:Y=5 O2:Z=6",
     "X_O1 Y_O1 Z_O1 X_O2 Y_O2 Z_O2", "Incompatible Code-name for parameter name: Xc_O2"},
    {{"vary xyz O1", "EQUAL X_O1 Xc_M1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     " Atom label not found for Xc_M1"},
    {{"vary xyz O1", "EQUAL X_O1 Y_O2 O2"}, 3, 1, "O1:X=1 O1:Y=2 O1:Z=3 O2:Y=1", "X_O1 Y_O1 Z_O1",
     "No Halvane code-name was found for O2"},
    {{"vary xyz O1", "EQUAL Y_O2 X_O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     "No refinable parameter was selected for Y_O2"},
    {{"vary xyz O1", "EQUAL X_N1 X_O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     " Atom label not found for X_N1 X_O1"},
    {{"vary xyz O1", "EQUAL Q_O1 X_O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     "Code-name not found for parameter name: Q_O1"},
    {{"vary xyz O1", "EQUAL Theta_O1 X_O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     "Incompatible Code-name for parameter name: Theta_O1"},
    // A tie of O1's y to O2's x, then O2's x fixed: the tie goes with it.
    {{"vary xyz O1 O2", "EQUAL X_O2 Y_O1", "fix X_O2"}, 4, 1, "O1:X=1 O1:Z=2 O2:Y=3 O2:Z=4", "X_O1 Z_O1 Y_O2 Z_O2", ""},
    // Errors of EQUAL and restraint lines stay only until the next fix, vary or EQUAL line.
    {{"DFIX C1 C2 O1", "vary xyz O1"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1", ""},
    {{"vary xyz O1", "DFIX 1.5 O1 C9"}, 3, 0, "O1:X=1 O1:Y=2 O1:Z=3", "X_O1 Y_O1 Z_O1",
     "  Some atom names in1.5 O1 C9 not found in the asymmetric unit: \"C9\""},
    {{"EQUAL Occ_O1", "vary occ O1"}, 1, 0, "O1:Occ=1", "Occ_O1", ""},
    // Limits: six groups, 31 words in a group, parameters beyond the vectors.
    {{"vary xyz O1 occ O1 bis O1 ban O1 all O1 the O1"}, 0, 0, "", "",
     " More than 5 groups in a fix or vary line: xyz O1 occ O1 bis O1 ban O1 all O1 the O1"},
    {{"vary occ O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1"}, 0, 0,
     "", "",
     " More than 30 words in a group: O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 O1 "
     "O1 O1 O1 O1"},
};

// Runs the table, each case on new tables and new atoms, so the cases do not depend on their
// order. The bracketed lines go into the trace, because a failure would otherwise not tell which
// case it belongs to.
TEST(Atom_Instruction_Lines, Give_Codes_Names_Counts_And_Messages)
{
    for (const Line_Case& c : Line_Cases) {
        std::string where;
        for (const std::string& l : c.lines) where += "[" + l + "]";
        SCOPED_TRACE(where);
        const atoms::Atom_List_Type atoms = Read(c.lines);
        EXPECT_EQ(Error_Text(), c.error);
        EXPECT_EQ(Param_Count, c.count);
        EXPECT_EQ(Constraint_Count, c.constraints);
        EXPECT_EQ(Codes_Text(atoms), c.codes);
        EXPECT_EQ(Names_Text(), c.names);
        // Checked after failed lines as well. Numbers have to close up when a parameter is fixed:
        // with codes 1 to 5 on O1's x, y, z, Occ and O2's B, "fix Y_O1" moves z from 3 to 2, Occ
        // from 4 to 3 and B from 5 to 4.
        EXPECT_EQ(Dense_Fault(atoms), "");
    }
}

TEST(Atom_Instruction_Lines, Vary_All_Frees_Every_Parameter_With_Its_Limits)
{
    const atoms::Atom_List_Type atoms = Read({"vary all 0 1 0.01 1"});
    EXPECT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    // Three atoms with 11 parameters each. The test stops here on another count, since the checks
    // below read entries up to 33.
    ASSERT_EQ(Param_Count, 33);
    EXPECT_EQ(Dense_Fault(atoms), "");
    // Per atom: x y z, Occ, Biso, the six components.
    EXPECT_EQ(Param_Name(1).trimmed(), "X_O1");
    EXPECT_EQ(Param_Name(4).trimmed(), "Occ_O1");
    EXPECT_EQ(Param_Name(5).trimmed(), "B_O1");
    EXPECT_EQ(Param_Name(11).trimmed(), "B23_O1");
    EXPECT_EQ(Param_Name(33).trimmed(), "B23_Fe1");
    for (int k = 1; k <= 33; ++k) {
        EXPECT_EQ(Param_Bounds(1, k), 0.0f);
        EXPECT_EQ(Param_Bounds(2, k), 1.0f);
        EXPECT_EQ(Param_Bounds(3, k), 0.01f);
        EXPECT_EQ(Param_Boundary(k), 1);
        // Integer division maps each block of 11 numbers to its atom: 11 gives 10/11 + 1 = 1, 12
        // gives 2 and 33 gives 3.
        EXPECT_EQ(Param_Atom(k), (k - 1) / 11 + 1);
    }
    // The starting values are those of the atoms: number 2 is O1's y from Three_Atoms. Occupancy,
    // B and B11 are not passed there, so the three values below come from the Atom helper.
    EXPECT_EQ(Param_Value(2), 0.21f);
    EXPECT_EQ(Param_Value(4), 1.0f);
    EXPECT_EQ(Param_Value(5), 0.5f);
    EXPECT_EQ(Param_Value(6), 0.011f);
}

TEST(Atom_Instruction_Lines, Stop_At_The_Capacity_Of_The_Vectors)
{
    // Six parameters are asked for and four fit: O1 takes three, O2's x takes the last, and O2's y
    // meets the limit. The four already given out stay valid.
    const atoms::Atom_List_Type atoms = Read({"vary xyz O1 O2"}, 4);
    EXPECT_EQ(Error_Text(), " No room for more refinable parameters: the vectors hold 4 (Param_Capacity)");
    EXPECT_EQ(Param_Count, 4);
    EXPECT_EQ(Codes_Text(atoms), "O1:X=1 O1:Y=2 O1:Z=3 O2:X=4");
    EXPECT_EQ(Dense_Fault(atoms), "");

    // No vectors at all: nothing can be varied, and nothing is written.
    const atoms::Atom_List_Type none = Read({"vary occ O1"}, 0);
    EXPECT_EQ(Error_Text(), " No room for more refinable parameters: the vectors hold 0 (Param_Capacity)");
    EXPECT_EQ(Param_Count, 0);
    EXPECT_EQ(Codes_Text(none), "");
}

TEST(Atom_Instruction_Lines, Read_Only_The_Range_Asked)
{
    Fresh_Tables(20);
    atoms::Atom_List_Type atoms = Three_Atoms();
    const auto file = Lines_Of({"vary occ O1", "vary occ O2", "vary occ Fe1"});
    // Both ends of the range are included, so only the middle line is read.
    Read_Atom_Refinement_Codes(file, 2, 2, atoms, Group("P 1"));
    EXPECT_EQ(Codes_Text(atoms), "O2:Occ=1");
    Read_Atom_Refinement_Codes(file, 3, 2, atoms, Group("P 1"));
    Read_Atom_Refinement_Codes(file, -5, 0, atoms, Group("P 1"));
    // The end is cut to the three lines of the file. The tables were not renewed between the
    // calls, so Fe1 gets the next number, 2, and O2 keeps 1.
    Read_Atom_Refinement_Codes(file, 3, 99, atoms, Group("P 1"));
    EXPECT_EQ(Codes_Text(atoms), "O2:Occ=1 Fe1:Occ=2");
}

TEST(Atom_Instruction_Lines, Follow_The_Site_Symmetry)
{
    // (x, x, 0) in P4/mmm: y follows x, z stays fixed.
    Fresh_Tables(20);
    atoms::Atom_List_Type atoms = List_Of({Atom("Cu", 0.2f, 0.2f, 0.0f)});
    const auto g = Group("P 4/m m m");
    Read_Atom_Refinement_Codes(Lines_Of({"vary xyz Cu"}), 1, 1, atoms, g);
    EXPECT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    // Two coordinates move but share one code, so they count as one parameter, named after x.
    EXPECT_EQ(Param_Count, 1);
    EXPECT_EQ(Codes_Text(atoms), "Cu:X=1 Cu:Y=1");
    EXPECT_EQ(Names_Text(), "X_Cu");

    // y alone cannot move: it is tied to x, which is not refined.
    Fresh_Tables(20);
    // The codes live in the atoms as well as in the tables, so the list is built again; new tables
    // alone would leave the codes of the first half on Cu.
    atoms = List_Of({Atom("Cu", 0.2f, 0.2f, 0.0f)});
    Read_Atom_Refinement_Codes(Lines_Of({"vary Y_Cu", "vary Z_Cu"}), 1, 2, atoms, g);
    EXPECT_EQ(Param_Count, 0);
    EXPECT_EQ(Codes_Text(atoms), "");
}

TEST(Atom_Instruction_Lines, Number_Every_Code_The_Tensor_Routine_Hands_Out)
{
    // After B11_ the routine has left multipliers on the five other components: varying B22_
    // frees them all, numbered in component order, each registered.
    const atoms::Atom_List_Type atoms = Read({"vary B11_O1", "vary B22_O1", "vary B33_O1", "vary occ O1"});
    EXPECT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    EXPECT_EQ(Param_Count, 7);
    // This text follows the order of the parameters within the atom, so Occ stands first despite
    // its number 7, while the names below follow the numbers. "vary B33_O1" adds nothing, as the
    // line before it had already freed B33 as number 3.
    EXPECT_EQ(Codes_Text(atoms), "O1:Occ=7 O1:B11=1 O1:B22=2 O1:B33=3 O1:B12=4 O1:B13=5 O1:B23=6");
    EXPECT_EQ(Names_Text(), "B11_O1 B22_O1 B33_O1 B12_O1 B13_O1 B23_O1 Occ_O1");
    EXPECT_EQ(Dense_Fault(atoms), "");
}

TEST(Atom_Instruction_Groups, Split_At_The_First_Occurrence_Of_Each_Keyword)
{
    struct Case {
        std::string text;
        std::vector<std::string> groups;
    };
    // A repeated keyword does not split again, and case does not matter. Text before the first
    // keyword forms a group of its own, even when it is only blanks, as in the last case.
    const Case cases[] = {
        {"X_O1 Occ_Fe1", {"X_O1 Occ_Fe1"}},
        {"xyz O1 occ O2", {"xyz O1", "occ O2"}},
        {"biso O1 xyz O2", {"biso O1", "xyz O2"}},
        {"O1 O2 xyz O3", {"O1 O2", "xyz O3"}},
        {"xyz O1 biso O2", {"xyz O1 biso O2"}},
        {"xyz O1 xyz O2 OCC Fe1", {"xyz O1 xyz O2", "OCC Fe1"}},
        {"  all 0 1", {"", "all 0 1"}},
    };
    for (const Case& c : cases) {
        std::array<std::string, Max_Code_Groups> groups;
        int n = 0;
        // The flag outlives a test, so an error left by an earlier one would fail the check after
        // the split.
        Clear_Codes_Error();
        Split_Code_Groups(c.text, n, groups);
        EXPECT_FALSE(Codes_Error) << c.text;
        // The loop below uses n to index the expected groups, so a wrong count has to stop the
        // test here.
        ASSERT_EQ(n, static_cast<int>(c.groups.size())) << c.text;
        for (int k = 0; k < n; ++k) {
            // Each group comes back at a fixed width of 132 characters, filled up with blanks, so
            // its text is compared after trimming.
            EXPECT_EQ(groups[k].size(), 132u);
            EXPECT_EQ(text::Trimmed(groups[k]), c.groups[k]) << c.text;
        }
    }
}

TEST(Atom_Instruction_Codes, Refuse_Atoms_And_Kinds_Outside_Their_Range)
{
    Fresh_Tables(10);
    atoms::Atom_List_Type atoms = Three_Atoms();
    const auto g = Group("P 1");
    // Atoms count from 1, so with three of them 0 and 4 are the nearest numbers outside the range
    // on either side.
    Set_Atom_Code(1, "var", 0, 0, 0, 0, 0, 0, atoms, g);
    EXPECT_EQ(Error_Text(), "Number of atom no defined");
    Set_Atom_Code(1, "var", 4, 0, 0, 0, 0, 0, atoms, g);
    EXPECT_EQ(Error_Text(), "Number of atom no defined");
    // Here the atom is valid and the kind, 6, is refused. Fixing and varying report it with
    // different messages, so both are tried.
    Set_Atom_Code(6, "fix", 1, 0, 0, 0, 0, 0, atoms, g);
    EXPECT_EQ(Error_Text(), "Incompatible information for this type of variable");
    Set_Atom_Code(6, "var", 1, 0, 0, 0, 0, 0, atoms, g);
    EXPECT_EQ(Error_Text(), "Option Not defined by this type of variables");
    // A refused call must not use up a parameter number.
    EXPECT_EQ(Param_Count, 0);
}

}  // namespace
