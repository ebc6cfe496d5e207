// gfix and gvary lines on a list of non-atomic parameters: a table of lines with the codes,
// names, limits and messages they leave, the cell constraints of each crystal system, and the
// limits of the working storage and of the vectors.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/codes/refinement_code_tables.h"
#include "common/case_names.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Fresh_Tables;
using codes_tables_test::Lines_Of;
using codes_tables_test::Names_Text;

namespace {

// The trim leaves leading blanks alone, so the blank that starts several messages below is part of
// the expected text.
std::string Error_Text() { return Codes_Error ? std::string(Codes_Error_Message.trimmed()) : std::string(); }

// Builds a list whose order is that of the argument; parameter numbers in the tables are positions
// in it, counted from 1. Codes are left at their initial state.
NonAtomic_Parameter_List_Type List_Of(const std::vector<std::pair<const char*, float>>& params)
{
    NonAtomic_Parameter_List_Type l;
    for (const auto& [name, value] : params) {
        NonAtomic_Parameter_Type p;
        p.Name = name;
        p.Value = value;
        l.Params.push_back(p);
    }
    // The count is stored apart from the vector and must be set after the last parameter is added.
    l.Num_Params = static_cast<int>(l.Params.size());
    return l;
}

// Scale, the six cell parameters, the cell group's own name, two background points, size,
// strain and extinction terms.
NonAtomic_Parameter_List_Type Pattern_List()
{
    // The order matters to the tests: the cell routine takes six parameters in a row starting at
    // Cell-a, here positions 2 to 7 (indices 1 to 6). "Cell" comes after them as a name that also
    // contains the group word, and Strain stands before LStrain, whose name contains it.
    return List_Of({{"Scalef", 1.5f},  {"Cell-a", 5.1f}, {"Cell-b", 5.2f},  {"Cell-c", 7.3f},   {"C-alpha", 89.0f},
                    {"C-beta", 91.0f}, {"C-gamma", 119.0f}, {"Cell", 1.0f}, {"bkg_01", 10.0f}, {"bkg_02", 20.0f},
                    {"Size", 0.2f},    {"Strain", 0.1f},  {"LStrain", 0.3f}, {"Extinct", 0.01f}, {"BCExt1", 0.02f}});
}

// "Scalef=1 Cell-a=2 ...": every coded parameter; its multiplier when it is not 1.
std::string Codes_Text(const NonAtomic_Parameter_List_Type& l)
{
    // Follows the order of the list, not of the codes, so a parameter coded late can come first:
    // varying Size and then Scalef gives "Scalef=2 Size=1".
    std::ostringstream o;
    for (const auto& p : l.Params) {
        if (p.Code == 0) continue;
        if (o.tellp() > 0) o << ' ';
        o << p.Name.trimmed() << '=' << p.Code;
        if (p.Mult != 1.0f) o << '*' << p.Mult;
    }
    return o.str();
}

// Every parameter of 1..Param_Count carried by the list, none higher.
bool Dense(const NonAtomic_Parameter_List_Type& l)
{
    // Slot 0 collects the uncoded parameters and is not examined. The range test has to come
    // before the count is raised, because the code is used as an index. Several parameters may
    // share a number, as tied cell edges do, so a slot only has to be non-zero.
    std::vector<int> carried(static_cast<std::size_t>(Param_Count) + 1);
    for (const auto& p : l.Params) {
        if (p.Code < 0 || p.Code > Param_Count) return false;
        ++carried[static_cast<std::size_t>(p.Code)];
    }
    for (int k = 1; k <= Param_Count; ++k)
        if (carried[static_cast<std::size_t>(k)] == 0) return false;
    return true;
}

// Lines to read and the state they should leave. An absent crystal system is not the same as an
// unknown one: without a system "gvary cell" goes by the names, while "cubic" in small letters
// codes nothing and gives no message.
struct Line_Case {
    std::vector<std::string> lines;
    std::optional<std::string> crystal_system;
    std::optional<int> suffix;
    std::string codes, names, message;
};

class NonAtomicLines : public ::testing::TestWithParam<Line_Case> {};

TEST_P(NonAtomicLines, CodesNamesAndMessage)
{
    const Line_Case& c = GetParam();
    Fresh_Tables(40);
    NonAtomic_Parameter_List_Type l = Pattern_List();
    const auto f = Lines_Of(c.lines);
    std::optional<std::string_view> cs;
    // Only a view is passed on; the string it looks at belongs to the test parameter and lives
    // through the call.
    if (c.crystal_system) cs = *c.crystal_system;
    Read_Global_Refinement_Codes(f, 1, f.Num_Lines, l, cs, c.suffix);
    EXPECT_EQ(Codes_Text(l), c.codes);
    EXPECT_EQ(Names_Text(), c.names);
    EXPECT_EQ(Error_Text(), c.message);
    EXPECT_TRUE(Dense(l));
    // Where several parameters share a code, the vectors belong to the first of them: for a cubic
    // cell, code 1 is carried by a, b and c, but the entry points at Cell-a.
    for (int k = 1; k <= Param_Count; ++k) {
        // The vectors point back at the parameter they were made for, with its value.
        const auto& p = l.Params[static_cast<std::size_t>(Param_Atom(k) - 1)];
        EXPECT_EQ(p.Code, k);
        EXPECT_EQ(Param_Value(k), p.Value);
    }
}

// "gvary all" numbers the fifteen parameters 1-15. Taking out bkg_02, number 10, moves Size to
// BCExt1 from 11-15 down to 10-14.
const std::string All_But_Bkg_02 = "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-alpha=5 C-beta=6 C-gamma=7 Cell=8 bkg_01=9 "
                                   "Size=10 Strain=11 LStrain=12 Extinct=13 BCExt1=14";

// A label picks the first name that contains it, without regard to case, while a group word
// standing alone picks every name that fits. A single number serves as both limits: "0.5 ! 2 0.1"
// gives 0.5 and 0.5, since the rest is a comment. Numbers after the fourth are dropped when a name
// comes first but refused when there is no name. With a crystal system, codes already held by the
// cell are given back first, so "gvary Cell-a" followed by a tetragonal cell still ends with a=1,
// b=1, c=2. Lines starting with a blank, "!", fix or vary are not read here.
INSTANTIATE_TEST_SUITE_P(
    Table, NonAtomicLines,
    ::testing::Values(
        Line_Case{{"gvary Scalef 0.1 10.0 0.01"}, {}, {}, "Scalef=1", "Scalef(0.1 10 0.01 0)", ""},
        Line_Case{{"GVARY scalef 0.1 10.0 0.01", "gvary Scalef 0.1 10.0 0.01"}, {}, {}, "Scalef=1",
                  "Scalef(0.1 10 0.01 0)", ""},
        Line_Case{{"gvary Scalef 0.5 2 0.1 3 9 9"}, {}, {}, "Scalef=1", "Scalef(0.5 2 0.1 3)", ""},
        Line_Case{{"gvary Scalef 0.5 ! 2 0.1"}, {}, {}, "Scalef=1", "Scalef(0.5 0.5 0 0)", ""},
        // "cell" with numbers is a label: the first name holding CELL.
        Line_Case{{"gvary cell 0.0 10.0"}, {}, {}, "Cell-a=1", "Cell-a(0 10 0 0)", ""},
        Line_Case{{"gvary cell"}, {}, {}, "Cell-a=1 Cell-b=2 Cell-c=3 Cell=4", "Cell-a Cell-b Cell-c Cell", ""},
        Line_Case{{"gvary cell"}, "Cubic", {}, "Cell-a=1 Cell-b=1 Cell-c=1", "Cell-a", ""},
        Line_Case{{"gvary cell"}, "Monoclinic b", {}, "Cell-a=1 Cell-b=2 Cell-c=3 C-beta=4",
                  "Cell-a Cell-b Cell-c C-beta", ""},
        Line_Case{{"gvary cell"}, "cubic", {}, "", "", ""},
        Line_Case{{"gvary Cell-a", "gvary cell"}, "Tetragonal", {}, "Cell-a=1 Cell-b=1 Cell-c=2", "Cell-a Cell-c", ""},
        Line_Case{{"gvary cell", "gvary cell"}, "Hexagonal", {}, "Cell-a=1 Cell-b=1 Cell-c=2", "Cell-a Cell-c", ""},
        Line_Case{{"gvary all", "gfix bkg_02"}, {}, {}, All_But_Bkg_02,
                  "Scalef Cell-a Cell-b Cell-c C-alpha C-beta C-gamma Cell bkg_01 Size Strain LStrain Extinct BCExt1", ""},
        Line_Case{{"gvary all", "gfix bkg"}, {}, {}, "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-alpha=5 C-beta=6 C-gamma=7 "
                  "Cell=8 Size=9 Strain=10 LStrain=11 Extinct=12 BCExt1=13",
                  "Scalef Cell-a Cell-b Cell-c C-alpha C-beta C-gamma Cell Size Strain LStrain Extinct BCExt1", ""},
        Line_Case{{"gvary all", "gfix all"}, {}, {}, "", "", ""},
        Line_Case{{"gvary extinct"}, {}, {}, "Extinct=1", "Extinct", ""},
        Line_Case{{"gvary Extinct BCExt1", "gfix extinct"}, {}, {}, "", "", ""},
        Line_Case{{"gvary astrain"}, {}, {}, "Strain=1 LStrain=2", "Strain LStrain", ""},
        Line_Case{{"gvary asize", "gvary scalefs"}, {}, {}, "Scalef=2 Size=1", "Size Scalef", ""},
        // A group word among others is a label.
        Line_Case{{"gvary asize scalefs"}, {}, {}, "", "", " NonAtomic label not found for asize scalefs"},
        // "bkg" with numbers is a label too; alone it is the group.
        Line_Case{{"gvary bkg 0 100"}, {}, {}, "bkg_01=1", "bkg_01(0 100 0 0)", ""},
        Line_Case{{"gvary bkg"}, {}, {}, "bkg_01=1 bkg_02=2", "bkg_01 bkg_02", ""},
        // Only a name followed by blanks starts a piece; the first piece is the leading text.
        Line_Case{{"gvary cell-a cell-b"}, {}, {}, "Cell-a=1 Cell-b=2", "Cell-a Cell-b", ""},
        // A name glued to the end of another word does not cut it: LStrain, not L and Strain.
        Line_Case{{"gvary LStrain"}, {}, {}, "LStrain=1", "LStrain", ""},
        Line_Case{{"gvary Scalef"}, {}, 2, "", "", " NonAtomic label not found for Scalef"},
        Line_Case{{"gvary 1 2 3 4 5"}, {}, {}, "", "", "Maximum of 4 numbers in 1 2 3 4 5"},
        Line_Case{{"gvary Foo"}, {}, {}, "", "", " NonAtomic label not found for Foo"},
        Line_Case{{"gvary"}, {}, {}, "", "", "No name for a parameter to be refined"},
        // Reading stops at the first error; what came before stays.
        Line_Case{{"gvary Size", "gvary Foo", "gvary Strain"}, {}, {}, "Size=1", "Size",
                  " NonAtomic label not found for Foo"},
        Line_Case{{"gvary Scalef    Cell-a    Cell-b    Cell-c    C-alpha   C-beta"}, {}, {}, "", "",
                  " More than 5 pieces in a gfix or gvary line: Scalef    Cell-a    Cell-b    Cell-c    C-alpha   "
                  "C-beta"},
        Line_Case{{"gvary Scalef 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30"},
                  {}, {}, "", "",
                  " More than 30 words in a piece: Scalef 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
                  "24 25 26 27 28 29 30"},
        Line_Case{{"fix Scalef", "vary Scalef", " gvary Scalef", "!gvary Scalef"}, {}, {}, "", "", ""}),
    [](const ::testing::TestParamInfo<Line_Case>& i) {
        // GoogleTest needs a different name for each case, so the text joins the lines with the
        // system and the suffix; rows that share the same line would otherwise clash.
        std::string what;
        for (const std::string& line : i.param.lines) what += (what.empty() ? "" : " then ") + line;
        if (i.param.crystal_system) what += " in " + *i.param.crystal_system;
        if (i.param.suffix) what += " suffix " + std::to_string(*i.param.suffix);
        return bremtok_test::Case_Name(what);
    });

TEST(NonAtomicSuffix, LabelsAndCellTakeTheTwoDigits)
{
    Fresh_Tables(20);
    // Two patterns with the same kinds of parameter, told apart by their last two digits. Suffix 2
    // turns the label into Scalef_02, and the cell group into the names ending in _02, so the
    // entries with _01 stay uncoded.
    NonAtomic_Parameter_List_Type l = List_Of({{"Scalef_01", 1.0f}, {"Scalef_02", 2.0f}, {"Cell-a_01", 4.0f},
                                                {"Cell-b_01", 4.1f}, {"Cell-a_02", 6.0f}, {"Cell-b_02", 6.1f}});
    const auto f = Lines_Of({"gvary Scalef", "gvary cell"});
    Read_Global_Refinement_Codes(f, 1, 2, l, std::nullopt, 2);
    EXPECT_EQ(Error_Text(), "");
    EXPECT_EQ(Codes_Text(l), "Scalef_02=1 Cell-a_02=2 Cell-b_02=3");
}

// Per crystal system: the new codes are the free metric parameters, the tied ones take a's
// value, the fixed angles 90 or 120; a second line gives its codes back first.
struct System_Case {
    const char* system;
    // Number of independent cell parameters, without the scale factor that the test codes
    // beforehand.
    int count;
    std::vector<float> values;  // a, b, c, alpha, beta, gamma afterwards
    std::string codes;
};

class NonAtomicCellSystems : public ::testing::TestWithParam<System_Case> {};

TEST_P(NonAtomicCellSystems, FreeMetricParameters)
{
    const System_Case& c = GetParam();
    Fresh_Tables(40);
    NonAtomic_Parameter_List_Type l = Pattern_List();
    // Coding the scale first puts the cell at number 2 and above, so giving the cell's codes back
    // in the second pass must leave number 1 alone.
    Set_NonAtomic_Codes(0, "gvar", "Scalef", 0, 0, 0, 0, l);
    // If the second pass did not give the old codes back, the count would grow: for a tetragonal
    // cell to 5 instead of 3.
    for (int pass = 0; pass < 2; ++pass) {
        Set_NonAtomic_Codes(2, "gvar", "cell", 1.0f, 9.0f, 0.1f, 0, l, std::string_view(c.system));
        EXPECT_EQ(Error_Text(), "");
        EXPECT_EQ(Param_Count, 1 + c.count) << "pass " << pass;
        EXPECT_TRUE(Dense(l));
    }
    std::vector<float> v;
    // Indices 1 to 6 are Cell-a to C-gamma. The comparison that follows is exact, so a tied edge
    // must hold the very value of a.
    for (std::size_t j = 1; j <= 6; ++j) v.push_back(l.Params[j].Value);
    EXPECT_EQ(v, c.values);
    EXPECT_EQ(Codes_Text(l), c.codes);
    // The last number belongs to the cell, so this reads back the second limit, 9, given in the
    // call.
    EXPECT_EQ(Param_Bounds(2, Param_Count), 9.0f);
}

// The starting cell fits no symmetric system, so each constraint shows in the values: cubic
// replaces 5.2 and 7.3 by a's 5.1 and sets 89, 91 and 119 to 90. For monoclinic cells the letter
// names the free angle, so "b" keeps beta at 91. Trigonal and hexagonal share one rule, with b
// equal to a and gamma at 120.
INSTANTIATE_TEST_SUITE_P(
    Systems, NonAtomicCellSystems,
    ::testing::Values(
        System_Case{"Triclinic", 6, {5.1f, 5.2f, 7.3f, 89, 91, 119},
                    "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-alpha=5 C-beta=6 C-gamma=7"},
        System_Case{"Monoclinic b", 4, {5.1f, 5.2f, 7.3f, 90, 91, 90}, "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-beta=5"},
        System_Case{"Monoclinic c", 4, {5.1f, 5.2f, 7.3f, 90, 90, 119}, "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-gamma=5"},
        System_Case{"Monoclinic a", 4, {5.1f, 5.2f, 7.3f, 89, 90, 90}, "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4 C-alpha=5"},
        System_Case{"Orthorhombic", 3, {5.1f, 5.2f, 7.3f, 90, 90, 90}, "Scalef=1 Cell-a=2 Cell-b=3 Cell-c=4"},
        System_Case{"Tetragonal", 2, {5.1f, 5.1f, 7.3f, 90, 90, 90}, "Scalef=1 Cell-a=2 Cell-b=2 Cell-c=3"},
        System_Case{"Trigonal", 2, {5.1f, 5.1f, 7.3f, 90, 90, 120}, "Scalef=1 Cell-a=2 Cell-b=2 Cell-c=3"},
        System_Case{"Hexagonal", 2, {5.1f, 5.1f, 7.3f, 90, 90, 120}, "Scalef=1 Cell-a=2 Cell-b=2 Cell-c=3"},
        System_Case{"Cubic", 1, {5.1f, 5.1f, 5.1f, 90, 90, 90}, "Scalef=1 Cell-a=2 Cell-b=2 Cell-c=2"}),
    [](const ::testing::TestParamInfo<System_Case>& i) { return bremtok_test::Case_Name(i.param.system); });

TEST(NonAtomicCellRefusals, NoCellOrTooFewParameters)
{
    Fresh_Tables(10);
    NonAtomic_Parameter_List_Type none = List_Of({{"Scalef", 1.0f}, {"Zero", 0.0f}});
    Set_NonAtomic_Codes(2, "gvar", "cell", 0, 0, 0, 0, none, std::string_view("Cubic"));
    EXPECT_EQ(Error_Text(), "No parameter name contains cell: no cell constraints");
    // Cell-a is found, but only three parameters follow from there. The list must be refused
    // before any is coded, because the constraints address all six.
    NonAtomic_Parameter_List_Type short_list = List_Of({{"Cell-a", 4.0f}, {"Cell-b", 4.0f}, {"Cell-c", 4.0f}});
    Set_NonAtomic_Codes(2, "gvar", "cell", 0, 0, 0, 0, short_list, std::string_view("Cubic"));
    EXPECT_EQ(Error_Text(), "Fewer than six cell parameters from Cell-a");
    EXPECT_EQ(Codes_Text(short_list), "");
    EXPECT_EQ(Param_Count, 0);
}

TEST(NonAtomicCapacity, RefusedBeyondTheVectors)
{
    // Room for three only. Varying one parameter after another keeps the three that fitted and
    // reports the fourth.
    Fresh_Tables(3);
    NonAtomic_Parameter_List_Type l = Pattern_List();
    const auto f = Lines_Of({"gvary all"});
    Read_Global_Refinement_Codes(f, 1, 1, l);
    EXPECT_EQ(Codes_Text(l), "Scalef=1 Cell-a=2 Cell-b=3");
    EXPECT_EQ(Error_Text(), " No room for more refinable parameters: the vectors hold 3 (Param_Capacity)");
    // Triclinic needs six: the cell is left as it was.
    Fresh_Tables(4);
    l = Pattern_List();
    // A cell is coded whole or not at all: six numbers do not fit into four places, so not even
    // the first four are handed out.
    Set_NonAtomic_Codes(2, "gvar", "cell", 0, 0, 0, 0, l, std::string_view("Triclinic"));
    EXPECT_EQ(Error_Text(), " No room for more refinable parameters: the vectors hold 4 (Param_Capacity)");
    EXPECT_EQ(Codes_Text(l), "");
    EXPECT_EQ(l.Params[4].Value, 89.0f);
}

TEST(NonAtomicCodes, AddAndDeleteKeepTheNumbering)
{
    Fresh_Tables(10);
    NonAtomic_Parameter_List_Type l = Pattern_List();
    Add_NonAtomic_Code(1, l, 0, 0, 0, 0);
    Add_NonAtomic_Code(2, l, 0.5f, 1.5f, 0.1f, 2);
    // The last argument false asks for no new number: Cell-b joins the latest one, 2, and no name
    // is added for it. The next call therefore hands out 3.
    Add_NonAtomic_Code(3, l, 0, 0, 0, 0, false);
    Add_NonAtomic_Code(4, l, 0, 0, 0, 0);
    EXPECT_EQ(Codes_Text(l), "Scalef=1 Cell-a=2 Cell-b=2 Cell-c=3");
    EXPECT_EQ(Names_Text(), "Scalef Cell-a(0.5 1.5 0.1 2) Cell-c");
    // The argument is a code and not a position in the list. Both parameters carrying 2, Cell-a
    // and Cell-b, are released, and Cell-c moves from 3 to 2.
    Delete_NonAtomic_Code(2, l);
    EXPECT_EQ(Codes_Text(l), "Scalef=1 Cell-c=2");
    EXPECT_EQ(Names_Text(), "Scalef Cell-c");
    EXPECT_EQ(l.Params[2].Mult, 0.0f);
    // The list has fifteen parameters, so 16 is the first position beyond its end.
    Add_NonAtomic_Code(16, l, 0, 0, 0, 0);
    EXPECT_EQ(Error_Text(), " Add_NonAtomic_Code: no parameter 16 among 1 to 15");
    // The flag stays up after a refusal; without this reset the check after the next call would
    // pass whatever that call did.
    Clear_Codes_Error();
    // Uncoded parameters hold 0, so 0 cannot be a number to delete, and the refusal must leave the
    // remaining codes as they are.
    Delete_NonAtomic_Code(0, l);
    EXPECT_TRUE(Codes_Error);
    EXPECT_EQ(Codes_Text(l), "Scalef=1 Cell-c=2");
}

TEST(NonAtomicSplit, PiecesKeepTheirCase)
{
    std::array<std::string, Max_NonAtomic_Pieces> p;
    int n = 0;
    // The text before the first recognised name forms a piece of its own. Scalef is followed by
    // several blanks and starts a piece; cell-a has a single blank and a number behind it and does
    // not, so it stays inside the second piece in its own small letters.
    Split_NonAtomic_Line("0.5 Scalef    cell-a 1 2", p, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(text::Trimmed(p[0]), "0.5");
    EXPECT_EQ(text::Trimmed(p[1]), "Scalef    cell-a 1 2");
    // Pieces are padded with blanks to a fixed length, which is why the other checks trim them
    // first.
    EXPECT_EQ(p[1].size(), NonAtomic_Piece_Length);
    // The array and the count are used again, so the call must replace what the first split left.
    // C-beta ends the line and does start a piece here.
    Split_NonAtomic_Line("Zero C-beta", p, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(text::Trimmed(p[0]), "Zero");
    EXPECT_EQ(text::Trimmed(p[1]), "C-beta");
}

}  // namespace
