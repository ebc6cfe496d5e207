// The code tables: sizing of the vectors and of the restraint lists from the lines, the
// restraint lines as a table, removal of a parameter from the tables and of a number from
// atom, domain and molecule records.
#include "halvane/codes/refinement_code_tables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/restraint_instructions.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Atom;
using codes_tables_test::Codes_Text;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Lines_Of;
using codes_tables_test::List_Of;
using codes_tables_test::Names_Text;

namespace {

// Drives the global tables of refined parameters and restraints through their life: sizing,
// filling from instruction lines, and removal of a number. Restraint lists are first sized by
// counting the groups of atoms in the lines, which sets their counts to zero; the readers then
// store groups and raise the counts. Removing a number has to keep two sides in step, the
// parameter tables and the codes held in atom, domain or molecule records. Because the tables
// outlive a test, each test first puts them into the state it relies on, and small helpers turn
// tables and errors into text that can be compared in one step.
std::string Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

// "D 1.54 0.02 1 2 [2.556]; A ...; T ...": every restraint stored.
std::string Restraints_Text()
{
    std::ostringstream o;
    // Writes the separator only when something is already in the stream, so the first restraint,
    // of whatever kind, has none before it.
    auto sep = [&] {
        if (o.tellp() > 0) o << "; ";
    };
    // The tables are numbered from 1, and the loop runs to the count of stored restraints, not to
    // the allocated size, so free room at the end is not printed.
    for (int k = 1; k <= Distance_Restraint_Count; ++k) {
        const auto& r = Distance_Restraints(k);
        sep();
        o << "D " << r.Dobs << ' ' << r.Sigma << ' ' << r.Atom_Index[0] << ' ' << r.Atom_Index[1] << " ["
          << r.Sym_Code.trimmed() << ']';
        // The readers store only what the line gives; the calculated distance must still be zero.
        EXPECT_EQ(r.Dcalc, 0.0f);
    }
    for (int k = 1; k <= Angle_Restraint_Count; ++k) {
        const auto& r = Angle_Restraints(k);
        sep();
        o << "A " << r.Angobs << ' ' << r.Sigma;
        for (int a : r.Atom_Index) o << ' ' << a;
        // Only the second and third atoms can carry a symmetry code, the first being required to
        // lie in the asymmetric unit. With no codes at all this prints [|].
        o << " [" << r.Sym_Codes[0].trimmed() << "|" << r.Sym_Codes[1].trimmed() << ']';
    }
    for (int k = 1; k <= Torsion_Restraint_Count; ++k) {
        const auto& r = Torsion_Restraints(k);
        sep();
        o << "T " << r.Angobs << ' ' << r.Sigma;
        for (int a : r.Atom_Index) o << ' ' << a;
        o << " [" << r.Sym_Codes[0].trimmed() << "|" << r.Sym_Codes[1].trimmed() << "|" << r.Sym_Codes[2].trimmed()
          << ']';
    }
    return o.str();
}

// The place in this list, counted from 1, is the atom number a restraint stores: C1 to C4 are 1 to
// 4, Fe1 is 5 and O1 is 6.
atoms::Atom_List_Type Restraint_Atoms()
{
    return List_Of({Atom("C1", 0.1f, 0.1f, 0.1f), Atom("C2", 0.2f, 0.1f, 0.1f), Atom("C3", 0.3f, 0.1f, 0.1f),
                    Atom("C4", 0.4f, 0.1f, 0.1f), Atom("Fe1", 0.5f, 0.5f, 0.5f), Atom("O1", 0.6f, 0.5f, 0.5f)});
}

TEST(Code_Tables, Allocate_Parameter_Vectors_Zeroed_Or_Freed)
{
    // Values set beforehand so that the end of the test can show that allocation leaves the counts
    // alone.
    Param_Count = 3;
    Constraint_Count = 2;
    // A size of zero frees the vectors instead of making empty ones; the negative size at the end
    // does the same.
    Allocate_Parameter_Vectors(0);
    EXPECT_EQ(Param_Capacity, 0);
    EXPECT_FALSE(Param_Value.allocated());
    EXPECT_FALSE(Param_Name.allocated());
    EXPECT_FALSE(Param_Bounds.allocated());
    Allocate_Parameter_Vectors(33);
    EXPECT_EQ(Param_Capacity, 33);
    ASSERT_EQ(Param_Value.size(), 33);
    // The parameter number is the second index of the bounds, with three values for each
    // parameter.
    EXPECT_EQ(Param_Bounds.extent(1), 3);
    EXPECT_EQ(Param_Bounds.extent(2), 33);
    for (int k = 1; k <= 33; ++k) {
        EXPECT_EQ(Param_Value(k), 0.0f);
        EXPECT_EQ(Param_Sigma(k), 0.0f);
        EXPECT_EQ(Param_Shift(k), 0.0f);
        // An unused name is 20 blanks, not an empty string.
        EXPECT_EQ(Param_Name(k).str(), std::string(20, ' '));
        EXPECT_EQ(Param_Boundary(k), 0);
        EXPECT_EQ(Param_Atom(k), 0);
    }
    // The counts are the readers' business, not the allocation's.
    EXPECT_EQ(Param_Count, 3);
    EXPECT_EQ(Constraint_Count, 2);
    Allocate_Parameter_Vectors(-4);
    EXPECT_EQ(Param_Capacity, 0);
    EXPECT_FALSE(Param_Atom.allocated());
}

TEST(Code_Tables, Restraint_Lists_Sized_From_The_Words_Of_Their_Lines)
{
    struct Case {
        std::vector<std::string> lines;
        int distances, angles, torsions;
    };
    // Only atom names are counted, in groups of 2, 3 or 4 for DFIX, AFIX and TFIX; the value and
    // an optional sigma are passed over. "DFIX 1.54 0.01 C1 C2 C3 C4" thus makes 2 and the six
    // names after "Afix 109.5" make 2. Case and leading blanks do not matter, "tfixed" still
    // counts as TFIX, and a bare keyword adds nothing.
    const Case cases[] = {
        {{"DFIX 1.54 0.01 C1 C2 C3 C4"}, 2, 0, 0},
        {{"DFIX 1.54 C1 C2"}, 1, 0, 0},
        {{"AFIX 109.5 1.0 C1 C2 C3"}, 0, 1, 0},
        {{"TFIX 180 C1 C2 C3 C4"}, 0, 0, 1},
        {{"vary xyz", "fix occ C1", "EQUAL X_C1 X_C2"}, 0, 0, 0},
        {{"  dfix 1.54 C1 C2", "Afix 109.5 C1 C2 C3 C2 C3 C4", "tfixed 180 C1 C2 C3 C4", "DFIX"}, 1, 2, 1},
        // Beyond fifteen words the count goes on: 8 pairs after the value.
        {{"DFIX 1.54 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2"}, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        Fresh_Tables(0);
        // A non-zero start shows that sizing resets the counts, as they tell how many restraints
        // are stored, not how many there is room for.
        Distance_Restraint_Count = Angle_Restraint_Count = Torsion_Restraint_Count = 7;
        Allocate_Restraints_File(Lines_Of(c.lines));
        EXPECT_EQ(Distance_Restraint_Count + Angle_Restraint_Count + Torsion_Restraint_Count, 0);
        // A kind that no line mentions gets no list at all, and its size reads as 0.
        EXPECT_EQ(Distance_Restraints.allocated(), c.distances > 0);
        EXPECT_EQ(Angle_Restraints.allocated(), c.angles > 0);
        EXPECT_EQ(Torsion_Restraints.allocated(), c.torsions > 0);
        EXPECT_EQ(Distance_Restraints.size(), c.distances);
        EXPECT_EQ(Angle_Restraints.size(), c.angles);
        EXPECT_EQ(Torsion_Restraints.size(), c.torsions);
    }
}

TEST(Code_Tables, Restraint_Lines_Of_Several_Records_Counted_Per_Record)
{
    const std::vector<structure_files::File_Lines_Type> blocks = {
        Lines_Of({"DFIX 1.54 C1 C2", "DFIX 1.54 C1 C2 C3 C4", "AFIX 109.5 C1 C2 C3"}),
        Lines_Of({"title"}),
        Lines_Of({"TFIX 180 C1 C2 C3 C4", "dfix 2.0 Fe1 O1"}),
    };
    // Filled with 9 so that a record without restraints has to be written as 0 and cannot pass by
    // being skipped.
    std::vector<int> nd(3, 9), na(3, 9), nt(3, 9);
    Allocate_Restraints_Lines(blocks, nd, na, nt);
    // These numbers count lines, while the list sizes below count groups. The first record has 2
    // DFIX lines holding 1 + 2 pairs, the third has 1 line with 1 pair, so the numbers are 2 and 1
    // but the distance list gets 4 places.
    EXPECT_EQ(nd, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(na, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(nt, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Distance_Restraints.size(), 4);
    EXPECT_EQ(Angle_Restraints.size(), 1);
    EXPECT_EQ(Torsion_Restraints.size(), 1);
}

// In every row either the stored text or the error is empty: a line is taken whole or leaves
// nothing behind.
struct Restraint_Case {
    std::string line;  // with its keyword
    std::string stored;
    std::string error;
};

// Without a sigma the defaults are 0.02, 0.2 and 0.5 for distance, angle and torsion; a smaller
// one is raised to a floor of 0.0001, 0.001 or 0.02, so TFIX with 0.01 stores 0.02. What follows
// the underscore of a name is its symmetry code, cut to 8 characters. Three names after DFIX fail
// as a whole, although the first two would make a pair. The messages are compared literally,
// blanks included.
const Restraint_Case Restraint_Cases[] = {
    {"DFIX 1.54 C1 C2", "D 1.54 0.02 1 2 []", ""},
    {"DFIX 1.54 0.00001 C1 C2", "D 1.54 0.0001 1 2 []", ""},
    {"DFIX 1.54 0.05 C1 C2 C3 C4", "D 1.54 0.05 1 2 []; D 1.54 0.05 3 4 []", ""},
    {"DFIX 2.10 Fe1 O1_2.556", "D 2.1 0.02 5 6 [2.556]", ""},
    {"dfix 2.10 fe1 o1_12.556_x", "D 2.1 0.02 5 6 [12.556_x]", ""},
    {"DFIX 2.10 Fe1 O1_123456789", "D 2.1 0.02 5 6 [12345678]", ""},
    {"DFIX 2.10 Fe1_3 O1", "", " The first atom in DFIX command must belong to the asymmetric unit: 2.10 Fe1_3 O1"},
    {"DFIX 1.54 C1 C2 C3", "", "  Some atom names in1.54 C1 C2 C3 not found in the asymmetric unit: the line ends inside a group of 2 atoms"},
    {"DFIX C1 C2 C3", "", "Error in DFIX line: C1 C2 C3: the restrained value \"C1\" is not a number"},
    // Counted as none, no list to store into: refused all the same.
    {"DFIX 1.54 C1", "", "  Some atom names in1.54 C1 not found in the asymmetric unit: the line ends inside a group of 2 atoms"},
    {"AFIX 109.5 C1 C2 C3", "A 109.5 0.2 1 2 3 [|]", ""},
    {"AFIX 109.5 0.0001 C1 C2_2 C3_3.455", "A 109.5 0.001 1 2 3 [2|3.455]", ""},
    {"AFIX 109.5 C1 C2 X9", "", "  Some atom names in 109.5 C1 C2 X9 not found in the asymmetric unit: \"X9\""},
    {"AFIX 109.5 C1_2 C2 C3", "", " The first atom in AFIX command must belong to the asymmetric unit: 109.5 C1_2 C2 C3"},
    {"AFIX angle C1 C2 C3", "", "Error in AFIX line: angle C1 C2 C3: the restrained value \"angle\" is not a number"},
    {"TFIX 180 C1 C2 C3 C4", "T 180 0.5 1 2 3 4 [||]", ""},
    {"TFIX 180 0.01 C1 C2 C3_4 C4_5.565", "T 180 0.02 1 2 3 4 [|4|5.565]", ""},
    {"TFIX 180 0.01 C1_1 C2 C3 C4", "", " The first atom in TFIX must belong to the asymmetric unit: 180 0.01 C1_1 C2 C3 C4"},
    {"TFIX 180 C1 C2 C3", "", "  Some atom names in180 C1 C2 C3 not found in the asymmetric unit: the line ends inside a group of 4 atoms"},
    {"TFIX 180 1.0", "", "Illegal TFIX command  180 1.0"},
    {"DFIX 1e308 C1 C2", "", "Error in DFIX line: 1e308 C1 C2: the restrained value \"1e308\" is past the range of a real"},
    {"DFIX 0.02 C1 C2", "", "Error in DFIX line: 0.02 C1 C2: the restrained value \"0.02\" is outside its range 0.5 to 100 A"},
    {"AFIX 109.5 NaN C1 C2 C3", "", "Error in AFIX line: 109.5 NaN C1 C2 C3: the sigma \"NaN\" is not a finite number"},
    {"DFIX 1.54 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2", "",
     " More than 20 words in DFIX line: 1.54 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2 C1 C2"},
};

TEST(Restraint_Lines, Store_Their_Groups_Or_Nothing)
{
    const atoms::Atom_List_Type atoms = Restraint_Atoms();
    // The symmetry codes are stored as text, so P 1 will do even for a code such as 12.556_x that
    // names an operator the group does not have.
    const auto g = [] {
        symmetry::Space_Group_Type s;
        symmetry::Set_SpaceGroup("P 1", s);
        return s;
    }();
    for (const Restraint_Case& c : Restraint_Cases) {
        SCOPED_TRACE(c.line);
        Fresh_Tables(10);
        const auto file = Lines_Of({c.line});
        // Sizing has to come before reading, since the readers store into the list made here and
        // do not enlarge it.
        Allocate_Restraints_File(file);
        // A fresh copy for each row, as the reader is handed a list it may change.
        atoms::Atom_List_Type copy = atoms;
        Read_Atom_Refinement_Codes(file, 1, 1, copy, g);
        // Trimming takes off trailing blanks only, which is why several expected messages begin
        // with one or two blanks.
        EXPECT_EQ(Error_Text(), c.error);
        EXPECT_EQ(Restraints_Text(), c.stored);
    }
}

TEST(Restraint_Lines, Dropped_Without_A_List_Refused_Beyond_It)
{
    const atoms::Atom_List_Type atoms = Restraint_Atoms();
    // No restraint list exists after this, and a well-formed line is then passed over without an
    // error. The next part differs: a list exists but is full.
    Fresh_Tables(0);
    Read_DFIX_Line("1.54 C1 C2", atoms);
    Read_AFIX_Line("109.5 C1 C2 C3", atoms);
    Read_TFIX_Line("180 C1 C2 C3 C4", atoms);
    EXPECT_FALSE(Codes_Error);
    EXPECT_EQ(Restraints_Text(), "");

    // Sized for one distance: a second line is refused whole, the first stays.
    Allocate_Restraints_File(Lines_Of({"DFIX 1.54 C1 C2"}));
    // Called directly, the line readers take the text without its keyword.
    Read_DFIX_Line("1.54 C1 C2", atoms);
    Read_DFIX_Line("1.60 C3 C4", atoms);
    EXPECT_EQ(Error_Text(), " No room for the restraints of a DFIX line: the list holds 1 as counted when it was allocated");
    // The refused line must not change the count or overwrite the single place.
    EXPECT_EQ(Restraints_Text(), "D 1.54 0.02 1 2 []");
    Read_DFIX_Line("1.54", atoms);
    // A later error replaces the message of the earlier one.
    EXPECT_EQ(Error_Text(), "Illegal DFIX command  1.54");
    // A blank text is no line; the readers leave an earlier error standing.
    Read_DFIX_Line("   ", atoms);
    // Still the error from the line before: a blank line neither raises one nor clears it, so
    // callers must clear it themselves.
    EXPECT_TRUE(Codes_Error);
}

TEST(Code_Tables, Delete_Parameter_Moves_The_Entries_Above_Down)
{
    Fresh_Tables(6);
    // Each field is derived from k, so an entry that moved can be recognised by its numbers: 3, 30
    // and 0.5 belong to A3 wherever it ends up.
    for (int k = 1; k <= 5; ++k)
        ASSERT_TRUE(Register_Parameter(0.1f * k, "X_", "A" + std::to_string(k), k, 10.0f * k, 0.5f, k, k));
    for (int k = 1; k <= 5; ++k) {
        // Distinct values in both vectors, so that any shifting of them would show.
        Param_Sigma(k) = 100.0f + k;
        Param_Shift(k) = 200.0f + k;
    }
    Delete_Parameter(2);
    EXPECT_EQ(Param_Count, 4);
    // Entries 3, 4 and 5 now sit at 2, 3 and 4, with names, bounds and atom numbers moved
    // together.
    EXPECT_EQ(Names_Text(), "X_A1(1 10 0.5 1) X_A3(3 30 0.5 3) X_A4(4 40 0.5 4) X_A5(5 50 0.5 5)");
    EXPECT_FLOAT_EQ(Param_Value(2), 0.3f);
    EXPECT_EQ(Param_Atom(4), 5);
    // The place left at the top is blanked and zeroed, so that nothing of A5 is found there a
    // second time.
    EXPECT_EQ(Param_Name(5).str(), std::string(20, ' '));
    EXPECT_EQ(Param_Value(5), 0.0f);
    EXPECT_EQ(Param_Atom(5), 0);
    EXPECT_EQ(Param_Bounds(2, 5), 0.0f);
    // Sigmas and shifts stay where the fit put them.
    EXPECT_EQ(Param_Sigma(2), 102.0f);
    EXPECT_EQ(Param_Shift(5), 205.0f);

    // Number 4 is now the last entry, so nothing has to move down and only the count and that
    // entry change.
    Delete_Parameter(4);
    EXPECT_EQ(Param_Count, 3);
    EXPECT_EQ(Names_Text(), "X_A1(1 10 0.5 1) X_A3(3 30 0.5 3) X_A4(4 40 0.5 4)");

    // Valid numbers run from 1 to the count, now 3: 4 is one past the end although the vectors
    // have room for 6. The count must survive each refusal.
    for (int k : {0, 4, -1}) {
        Clear_Codes_Error();
        Delete_Parameter(k);
        EXPECT_TRUE(Codes_Error) << k;
        EXPECT_EQ(Param_Count, 3);
    }
}

TEST(Code_Removal, Atom_Code_Fixes_Its_Fields_And_Lowers_The_Higher_Ones)
{
    Fresh_Tables(10);
    atoms::Atom_List_Type atoms = List_Of({Atom("O1", 0.1f, 0.2f, 0.3f), Atom("O2", 0.4f, 0.5f, 0.6f)});
    // Names taken from the numbers, so that the names left over tell which entries were removed.
    for (int k = 1; k <= 5; ++k) Register_Parameter(0.0f, "P_", std::to_string(k), 0, 0, 0, 0, 1);
    auto& a = atoms.Atoms[0];
    auto& b = atoms.Atoms[1];
    a.X_Codes = {1, 2, 3};
    a.X_Mult = {1, 1, 1};
    b.Occ_Code = 2;
    b.Occ_Mult = 0.5f;
    // One number may sit on several fields: 4 is shared by two components, and 5 is used with
    // multiplier -1. Lowering must reach every field that holds the number and leave its
    // multiplier alone.
    b.U_Codes = {4, 4, 5, 0, 0, 0};
    b.U_Mult = {1, 1, -1, 0, 0, 0};
    Delete_Atom_Code(2, atoms);
    EXPECT_EQ(Param_Count, 4);
    // Number 2 was on O1's y and O2's occupancy, both now fixed and missing from the text. Above
    // it 3 became 2, 4 became 3 and 5 became 4, matching the places the table entries moved to.
    EXPECT_EQ(Codes_Text(atoms), "O1:X=1 O1:Z=2 O2:B11=3 O2:B22=3 O2:B33=4*-1");
    EXPECT_EQ(b.Occ_Mult, 0.0f);
    EXPECT_EQ(Names_Text(), "P_1 P_3 P_4 P_5");

    // What was number 5 at the start is 4 by now; callers must use the current numbers after each
    // removal.
    Delete_Atom_Code(4, atoms);
    EXPECT_EQ(Param_Count, 3);
    EXPECT_EQ(Codes_Text(atoms), "O1:X=1 O1:Z=2 O2:B11=3 O2:B22=3");

    // An absent number still renumbers what is above it; the tables keep their entries.
    Delete_Atom_Code(1, atoms);
    // No field holds 7, so only the call before it takes an entry out and the count goes from 3 to
    // 2.
    Delete_Atom_Code(7, atoms);
    EXPECT_EQ(Param_Count, 2);

    Clear_Codes_Error();
    // Code 0 marks a fixed field, so it is no parameter number. The call has to be refused before
    // any record or table changes.
    Delete_Atom_Code(0, atoms);
    EXPECT_EQ(Error_Text(), " Delete_Atom_Code: parameter numbers start at 1, nothing was removed");
    EXPECT_EQ(Codes_Text(atoms), "O1:Z=1 O2:B11=2 O2:B22=2");
    EXPECT_EQ(Param_Count, 2);
}

TEST(Code_Removal, Domain_Code_Sees_The_Second_Population_Only_With_Chirality)
{
    Fresh_Tables(10);
    for (int k = 1; k <= 4; ++k) Register_Parameter(0.0f, "Pop_", std::to_string(k), 0, 0, 0, 0, 0);
    magnetic::Magnetic_Domain_Type d;
    d.Num_Domains = 2;
    auto& c = d;  // the population codes are the domain record's own
    c.Pop_Codes[0] = {1, 2};
    c.Pop_Codes[1] = {3, 4};
    // Multipliers start at 1 so that zeroing one can be seen.
    c.Pop_Mult[0] = {1, 1};
    c.Pop_Mult[1] = {1, 1};
    Delete_Domain_Code(2, d);  // only in a second population: not seen
    EXPECT_EQ(Param_Count, 4);
    EXPECT_EQ(c.Pop_Codes[0][1], 2);
    // With nothing found the four table entries stay, yet 3 and 4 in the second domain drop to 2
    // and 3.
    EXPECT_EQ(c.Pop_Codes[1][0], 2);  // renumbered all the same

    d.Chirality = true;
    // Set again because the call before renumbered them; the table still has its four entries.
    c.Pop_Codes[0] = {1, 2};
    c.Pop_Codes[1] = {3, 4};
    Delete_Domain_Code(2, d);
    EXPECT_EQ(Param_Count, 3);
    // Now the second population is searched: its code and multiplier are zeroed, the count drops,
    // and 3 and 4 again become 2 and 3.
    EXPECT_EQ(c.Pop_Codes[0][1], 0);
    EXPECT_EQ(c.Pop_Mult[0][1], 0.0f);
    EXPECT_EQ(c.Pop_Codes[1][0], 2);
    EXPECT_EQ(c.Pop_Codes[1][1], 3);
}

TEST(Code_Removal, Molecule_Code_Reaches_Every_Coded_Field)
{
    Fresh_Tables(40);
    molecules::Molecule_Type m;
    molecules::Allocate_Molecule(m, 2);
    // Codes 1..30: centre 1-3, orientation 4-6, T 7-12, L 13-18, S 19-27, atom 1 x 28,
    // atom 2 Biso 29 and Occ 30; code 5 also on atom 2's y and on S(3,3).
    int next = 0;
    // The order of these assignments gives the numbering listed above and must keep to it if a
    // field is added.
    for (auto& c : m.Centre_Codes) c = ++next;
    for (auto& c : m.Orient_Codes) c = ++next;
    for (auto& c : m.T_Codes) c = ++next;
    for (auto& c : m.L_Codes) c = ++next;
    for (auto& row : m.S_Codes)
        for (auto& c : row) c = ++next;
    m.Coords_Codes[0][0] = ++next;
    m.Biso_Code[1] = ++next;
    m.Occ_Code[1] = ++next;
    m.Coords_Codes[1][1] = 5;
    // This replaces 27, so no field holds that number any more although the table still gets an
    // entry for it.
    m.S_Codes[2][2] = 5;
    m.S_Mult[2][2] = 2.0f;
    m.Coords_Mult[1][1] = -1.0f;
    for (int k = 1; k <= next; ++k) Register_Parameter(0.0f, "P_", std::to_string(k), 0, 0, 0, 0, 0);
    // A copy taken before the removal, against which every remaining code is compared.
    const molecules::Molecule_Type before = m;

    Delete_Molecule_Code(5, m);
    EXPECT_FALSE(Codes_Error);
    EXPECT_EQ(Param_Count, next - 1);
    EXPECT_EQ(m.Orient_Codes[1], 0);
    EXPECT_EQ(m.Coords_Codes[1][1], 0);
    EXPECT_EQ(m.Coords_Mult[1][1], 0.0f);
    EXPECT_EQ(m.S_Codes[2][2], 0);
    EXPECT_EQ(m.S_Mult[2][2], 0.0f);
    // Every other code above 5 lowered exactly once, those below left alone.
    auto expect = [](int was, int now) { EXPECT_EQ(now, was > 5 ? was - 1 : was) << was; };
    for (int i = 0; i < 3; ++i) expect(before.Centre_Codes[i], m.Centre_Codes[i]);
    expect(before.Orient_Codes[0], m.Orient_Codes[0]);
    expect(before.Orient_Codes[2], m.Orient_Codes[2]);
    for (int i = 0; i < 6; ++i) {
        expect(before.T_Codes[i], m.T_Codes[i]);
        expect(before.L_Codes[i], m.L_Codes[i]);
    }
    // S(3,3) is left out because it held 5 itself and was checked as zeroed above.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 2 || j != 2) expect(before.S_Codes[i][j], m.S_Codes[i][j]);
    expect(before.Coords_Codes[0][0], m.Coords_Codes[0][0]);
    expect(before.Biso_Code[1], m.Biso_Code[1]);
    expect(before.Occ_Code[1], m.Occ_Code[1]);
    // The names follow the codes: place 5 now belongs to the old number 6, and the last used
    // place, 29, to the old 30.
    EXPECT_EQ(Param_Name(5).trimmed(), "P_6");
    EXPECT_EQ(Param_Name(next - 1).trimmed(), "P_" + std::to_string(next));

    Delete_Molecule_Code(0, m);
    EXPECT_EQ(Error_Text(), " Delete_Molecule_Code: parameter numbers start at 1, nothing was removed");
    EXPECT_EQ(Param_Count, next - 1);
}

}  // namespace
