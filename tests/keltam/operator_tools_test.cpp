// The operator lists, symbols, Laue classes and settings of the space-group tools against cctbx.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/cctbx_operator_texts.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "keltam/keltam_session.h"
#include "keltam/reference_groups.h"
#include "tools/keltam/space_group_tools.h"

namespace {

namespace fs = std::filesystem;
using keltam_test::Listed_Operators;
using keltam_test::Operator_Set;
using keltam_test::Run_Session;

// Runs body in a fresh directory of its own, the working directory while it runs.
class KeltamOperatorFiles : public keltam_test::Working_Dir_Test {
protected:
    // The prefix is joined to the running test's name, so the tests of this fixture work in
    // separate directories, such as keltam_SymoperFileHoldsTheFullGroup.
    KeltamOperatorFiles() : Working_Dir_Test("keltam_") {}
    // Reads a whole file of the test directory. A file that cannot be opened gives an empty
    // string, so a missing listing shows up in the checks on its contents.
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(KeltamOperatorFiles, SymoperFileHoldsTheFullGroup)
{
    const auto groups = keltam_test::Read_Reference_Groups("operator_lists.txt");
    // Keeps the loop from passing on an empty or shortened fixture.
    ASSERT_GE(groups.size(), 20u);
    for (const auto& g : groups) {
        // The script ends after "f", because the file answer needs no further line. Each pass
        // writes symoper.dat anew, so the file must be read before the next group runs.
        const auto r = Run_Session(g.name + "\nf\n", bremtok::keltam::List_Symmetry_Operators);
        EXPECT_EQ(r.text.find("Press <enter>"), std::string::npos) << "the file answer returns without a pause";
        const std::string file = Read("symoper.dat");
        const auto lines = keltam_test::Lines_Of(file);
        // Four heading lines and at least one line of operators; the indexed checks below rely on
        // it.
        ASSERT_GE(lines.size(), 5u) << g.name;
        // The order is right-aligned in four columns, so 192 appears after two blanks and 1 after
        // four.
        EXPECT_EQ(lines[2], halvane::io::Format("(a,i4)", {" General Multiplicity: ", g.order})) << g.name;
        EXPECT_EQ(lines[3], "");
        for (std::size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 80u) << g.name;
        // Operators stand two to a line, and an even order is followed by one more line, of
        // blanks. Order 1 gives 0 + 1 = 1 line, order 2 gives 1 + 1 = 2, and order 192 gives 96 +
        // 1 = 97.
        EXPECT_EQ(lines.size(), 4u + static_cast<std::size_t>(g.order / 2 + 1)) << g.name;
        EXPECT_EQ(Operator_Set(Listed_Operators(file)), Operator_Set(g.ops)) << g.name;
    }
}

TEST_F(KeltamOperatorFiles, ScreenListingOfPOneAndPBarOne)
{
    // An empty answer to the File/Screen question lists on the screen, just as the "S" in the
    // second run does.
    auto r = Run_Session("P 1\n\n\n", bremtok::keltam::List_Symmetry_Operators);
    EXPECT_NE(r.text.find(" Full list of Symmetry Operators for space group: P 1\n"
                          " ============================================================\n"
                          " General Multiplicity:    1\n\n" +
                          halvane::text::Pad(" => SYMM(  1): x,y,z", 80) + "\n \n => Press <enter> to continue ..."),
              std::string::npos)
        << r.text;
    r = Run_Session("P -1\nS\n\n", bremtok::keltam::List_Symmetry_Operators);
    // The first operator is padded to 39 columns and the second to 41, so a full line is 80 wide.
    // With order 2 the extra line of 80 blanks follows.
    EXPECT_NE(r.text.find(halvane::text::Pad(" => SYMM(  1): x,y,z", 39) + halvane::text::Pad(" => SYMM(  2): -x,-y,-z", 41) +
                          "\n" + std::string(80, ' ') + "\n"),
              std::string::npos)
        << r.text;
    // Neither screen run may create the file; the directory was fresh when the test began.
    EXPECT_FALSE(fs::exists(dir_ / "symoper.dat"));
}

TEST_F(KeltamOperatorFiles, SymoperFileReplacedWholeOrReported)
{
    { std::ofstream(dir_ / "symoper.dat") << "old contents\n"; }
    // The capital "F" is accepted like the "f" used above. The group has 192 operators, so its
    // listing is much longer than the old contents it replaces.
    Run_Session("F m -3 m\nF\n", bremtok::keltam::List_Symmetry_Operators);
    const std::string file = Read("symoper.dat");
    EXPECT_EQ(file.find("old contents"), std::string::npos);
    EXPECT_NE(file.find(" General Multiplicity:  192"), std::string::npos);
    // Counts the entries as listed, which the multiplicity line alone would not prove.
    EXPECT_EQ(Listed_Operators(file).size(), 192u);
    // Nothing may be left beside it.
    std::size_t entries = 0;
    // Adds 1 for each entry other than bin, the folder that Fresh_Test_Dir makes, so a temporary
    // file left behind would raise the total above 1.
    for (const auto& e : fs::directory_iterator(dir_)) entries += e.path().filename() != "bin";
    EXPECT_EQ(entries, 1u);

    // A name that cannot be replaced: the message, and the listing is not reported as written.
    fs::remove(dir_ / "symoper.dat");
    // A directory under the file's name makes the replacement fail.
    fs::create_directory(dir_ / "symoper.dat");
    // Unlike a successful write, the error is followed by a pause, so the script has an extra
    // empty line.
    const auto r = Run_Session("P 1\nF\n\n", bremtok::keltam::List_Symmetry_Operators);
    EXPECT_NE(r.text.find(" => Error writing file: symoper.dat (Is a directory; the file is left as it was)"), std::string::npos) << r.text;
    EXPECT_TRUE(fs::is_directory(dir_ / "symoper.dat"));
}

// Our five-character symbols by the names of cctbx's Laue and point-group types.
std::string Type_Name(std::string s)
{
    // Blanks are collapsed first because the symbols are cut from fixed five-column fields, while
    // the keys below have no padding.
    s = keltam_test::Collapse_Blanks(s);
    // Different settings of one type share a name: "312" and "321" both become "32". The
    // comparison therefore checks the type and not the orientation.
    static const std::map<std::string, std::string> names{
        {"-3 R", "-3"},  {"-3m R", "-3m"}, {"-3m1", "-3m"}, {"-31m", "-3m"}, {"m3", "m-3"}, {"m3m", "m-3m"},
        {"312", "32"},   {"321", "32"},    {"31m", "3m"},   {"3m1", "3m"},   {"m2m", "mm2"}, {"2mm", "mm2"},
        {"-4m2", "-42m"}, {"-62m", "-6m2"}};
    const auto it = names.find(s);
    // A symbol without an entry is returned as it is, so an unexpected one still fails against the
    // reference.
    return it == names.end() ? s : it->second;
}

TEST(KeltamLaueClass, TableAndCalculatedAgreeWithCctbx)
{
    for (const auto& g : keltam_test::Read_Reference_Groups("operator_lists.txt")) {
        const auto r = Run_Session(g.name + "\n\n", bremtok::keltam::Laue_Class_And_Point_Group);
        // The result is on the first screen after a clear; at() throws if the tool printed no
        // clear at all.
        const auto lines = keltam_test::Lines_Of(r.screens.at(1));
        // The rule under the table heading is the anchor, because the row of symbols follows it
        // directly.
        const auto rule = std::find(lines.begin(), lines.end(), "   =========================================================");
        ASSERT_NE(rule, lines.end()) << g.name << r.text;
        const std::string row = *(rule + 1);
        // The last field starts at 54 and is five wide, so a width of 59 guarantees that the four
        // cuts below stay inside the row.
        ASSERT_EQ(row.size(), 59u) << row;
        // The left half of the row holds the Laue class and point group from the table, the right
        // half those calculated from the operators. Both halves must agree with the reference.
        EXPECT_EQ(Type_Name(row.substr(6, 5)), g.laue) << g.name << " table";
        EXPECT_EQ(Type_Name(row.substr(21, 5)), g.point) << g.name << " table";
        EXPECT_EQ(Type_Name(row.substr(39, 5)), g.laue) << g.name << " calculated";
        EXPECT_EQ(Type_Name(row.substr(54, 5)), g.point) << g.name << " calculated";
    }
}

// Builds the answers to the generator dialogue: "n" to decline the table, the count, then one text
// per line. For P 1 this gives "n", "1" and "x,y,z".
std::string Typed_Generators(const keltam_test::Reference_Group& g)
{
    // The identity stands for P 1's empty set: a count of 0 would leave the tool.
    const std::vector<std::string> gens = g.gens.empty() ? std::vector<std::string>{"x,y,z"} : g.gens;
    std::string input = "n\n" + std::to_string(gens.size()) + "\n";
    for (const auto& x : gens) input += x + "\n";
    return input;
}

TEST(KeltamHallSymbol, PrintedSymbolIsTheGroupOfTheGenerators)
{
    const auto groups = keltam_test::Read_Reference_Groups("generator_sets.txt");
    // Fixes the number of sets, so that lost fixture entries cannot go unnoticed.
    ASSERT_EQ(groups.size(), 50u);
    // Captures the symbol as a field of 16 characters, padding included.
    static const std::regex result(R"(  Calculated Hall Symbol : (.{16}))");
    for (const auto& g : groups) {
        const auto r = Run_Session(Typed_Generators(g) + "\n", bremtok::keltam::Hall_Symbol_From_Generators);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.text, m, result)) << g.name << r.text;
        // A blank in the first column is dropped so that the rest compares with the reference
        // symbol; a "-" in that column belongs to the symbol and stays.
        const std::string printed = keltam_test::Collapse_Blanks(m[1].str().substr(m[1].str()[0] == ' ' ? 1 : 0));
        // A group can be written with more than one Hall symbol, so any of those the fixture gives
        // for it is accepted.
        EXPECT_NE(std::find(g.halls.begin(), g.halls.end(), printed), g.halls.end()) << g.name << ": " << printed;
        // The same generators through [3]: the full listing holds the same group.
        const auto listed = Run_Session(Typed_Generators(g) + "\n", bremtok::keltam::Space_Group_From_Generators);
        EXPECT_EQ(Operator_Set(Listed_Operators(listed.text)), Operator_Set(g.ops)) << g.name;
    }
}

TEST(KeltamHallSymbol, TableGeneratorsAreEchoedFirst)
{
    // "y" takes the generators from the table, and number 14 stands for its first setting, P 1
    // 21/c 1, whose Hall symbol is -P 2ybc.
    const auto r = Run_Session("y\n14\n\n", bremtok::keltam::Hall_Symbol_From_Generators);
    EXPECT_NE(r.text.find("  => Generator #  1: "), std::string::npos) << r.text;
    EXPECT_LT(r.text.find("  => Generator #  1: "), r.text.find("  Calculated Hall Symbol : -P 2ybc"));
}

// Gives the dialogue answers for a list exactly as passed. The list must not be empty: a count of
// 0 would leave the tool, and the lines after it would answer other prompts.
std::string Generator_Answers(const std::vector<std::string>& gens)
{
    std::string input = "n\n" + std::to_string(gens.size()) + "\n";
    for (const auto& x : gens) input += x + "\n";
    return input;
}

TEST(KeltamCompareGroups, ShuffledGeneratorsAreEqual)
{
    for (const auto& g : keltam_test::Read_Reference_Groups("generator_sets.txt")) {
        // A single generator reads the same backwards, so reversing it would test nothing.
        if (g.gens.size() < 2) continue;
        // The order is reversed, not random, which keeps a failure repeatable.
        std::vector<std::string> shuffled(g.gens.rbegin(), g.gens.rend());
        // Option 1 compares two typed sets, so the two dialogues follow each other in one script.
        const auto r = Run_Session("1\n" + Generator_Answers(g.gens) + Generator_Answers(shuffled) + "\n\n",
                                   bremtok::keltam::Compare_Space_Groups);
        // The words "are EQUAL" do not occur in "are NOT EQUAL", so the two verdicts cannot be
        // confused.
        EXPECT_NE(r.text.find("   These Space Groups are EQUAL"), std::string::npos) << g.name << r.text;
    }
    // A subgroup is another group.
    const auto r = Run_Session("1\n" + Generator_Answers({"-x,y,-z", "-x,-y,-z"}) + Generator_Answers({"-x,y,-z"}) + "\n\n",
                               bremtok::keltam::Compare_Space_Groups);
    EXPECT_NE(r.text.find("   These Space Groups are NOT EQUAL"), std::string::npos) << r.text;
}

// An answer naming the second group, and whether it must equal the typed first one.
struct Table_Case {
    std::string answer;
    bool equal;
};

class KeltamCompareWithTable : public testing::TestWithParam<Table_Case> {};

TEST_P(KeltamCompareWithTable, NumberSymbolOrHallFromTheTable)
{
    // P 1 21/c 1 (the first setting of 14) from its generators against the table.
    const auto r = Run_Session("2\n" + Generator_Answers({"-x,y+1/2,-z+1/2", "-x,-y,-z"}) + GetParam().answer + "\n\n\n",
                               bremtok::keltam::Compare_Space_Groups);
    EXPECT_NE(r.text.find(GetParam().equal ? "   These Space Groups are EQUAL" : "   These Space Groups are NOT EQUAL"),
              std::string::npos)
        << r.text;
}

// Number, symbol and Hall symbol lead to the same setting, whatever the letter case. "P 1 1 21/b"
// also belongs to type 14 but has another unique axis, so its operators differ and the verdict is
// NOT EQUAL. Equality thus means the same operators, not the same type number.
INSTANTIATE_TEST_SUITE_P(Table, KeltamCompareWithTable,
                         testing::Values(Table_Case{"14", true}, Table_Case{"p 1 21/c 1", true},
                                         Table_Case{"-p 2ybc", true}, Table_Case{"P 1 1 21/b", false},
                                         Table_Case{"13", false}),
                         [](const testing::TestParamInfo<Table_Case>& info) { return "Case" + std::to_string(info.index); });

TEST(KeltamCompareWithTable, UnmatchedSecondGroupGivesNoVerdict)
{
    // 231 lies just past the 230 space group types, "Q 9" is no symbol, and 0 is below the first
    // number.
    for (const std::string answer : {"231", "Q 9", "0"}) {
        const auto r = Run_Session("2\n" + Generator_Answers({"-x,-y,-z"}) + answer + "\n\n", bremtok::keltam::Compare_Space_Groups);
        // The searched words are common to both verdicts, so this excludes either of them.
        EXPECT_EQ(r.text.find("These Space Groups"), std::string::npos) << answer << r.text;
        // The second screen is the tool starting again after the refusal.
        EXPECT_EQ(keltam_test::Screen_Titles(r).size(), 2u) << answer;
    }
}

TEST(KeltamNonConventional, DoubledCellOfPOne)
{
    const auto groups = keltam_test::Read_Reference_Groups("new_settings.txt");
    // Doubling a turns the old translation by one cell into a shift of 1/2 along the new a. The
    // new cell holds two lattice points, so exactly one centring vector is expected.
    const auto r = Run_Session("x,y,z\n\n2a,b,c;0,0,0\n\n", bremtok::keltam::NonConventional_Space_Groups);
    const std::string& s = r.text;
    EXPECT_NE(s.find("   Lattice centring vector #   1   (1/2,0,0)\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("Lattice centring vector #   2"), std::string::npos);
    // Takes the operator from between its number and the word "Symbol:", so other texts of the
    // listing are not collected.
    static const std::regex symm(R"(SymmOp\s+\d+:  (\S+)\s+Symbol: )");
    std::vector<std::string> ops;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), symm); it != std::sregex_iterator(); ++it) ops.push_back((*it)[1]);
    EXPECT_EQ(Operator_Set(ops), Operator_Set(groups.at(0).ops));
    // Checks the columns as well: the operator starts in column 14 and its symbol in column 62.
    EXPECT_NE(s.find(halvane::io::Format("(a,i4,a,t14,a,t62,a)", {"SymmOp", 1, ":", "x,y,z", "Symbol: 1"})), std::string::npos);
}

TEST(KeltamNonConventional, OtherSettingAgainstCctbx)
{
    const auto g = keltam_test::Read_Reference_Groups("new_settings.txt").at(2);
    // The entry is picked by position, so its name is checked first; a reordered fixture stops
    // here and does not compare the wrong groups.
    ASSERT_EQ(g.name, "-P 2ybc");
    // The typed change of axes has determinant 1, so the cell keeps its volume and the operators
    // are rewritten without added centring.
    const auto r = Run_Session("-x,y+1/2,-z+1/2;-x,-y,-z\n\n-c,b,a-c;0,0,0\n\n", bremtok::keltam::NonConventional_Space_Groups);
    static const std::regex symm(R"(SymmOp\s+\d+:  (\S+)\s+Symbol: )");
    std::vector<std::string> ops;
    for (auto it = std::sregex_iterator(r.text.begin(), r.text.end(), symm); it != std::sregex_iterator(); ++it)
        ops.push_back((*it)[1]);
    EXPECT_EQ(Operator_Set(ops), Operator_Set(g.ops)) << r.text;
}

TEST(KeltamNonConventional, CellTooLargeIsRefusedAtOnce)
{
    // The cell grows 40 x 5 = 200 times, just over the limit of 192.
    const auto r = Run_Session("x,y,z\n\n40a,5b,c;0,0,0\n\n\n", bremtok::keltam::NonConventional_Space_Groups);
    EXPECT_NE(r.text.find(" => The new cell would hold more than 192 lattice points"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("Setting:"), std::string::npos);
}

TEST(KeltamNonConventional, IdentitySettingEndsAfterTheListing)
{
    // An empty line and the identity written out, blanks included, must behave alike. The ";" that
    // ends the generator line adds no third generator.
    for (const std::string setting : {"", "a, b, c; 0, 0, 0"}) {
        const auto r = Run_Session("x,y,z;-x,-y,-z;\n\n" + setting + "\n\n", bremtok::keltam::NonConventional_Space_Groups);
        EXPECT_EQ(r.text.find("Setting:"), std::string::npos);
        EXPECT_NE(r.text.find("Information on Space Group"), std::string::npos);
        EXPECT_EQ(keltam_test::Screen_Titles(r).size(), 1u) << "one screen, then back to the menu";
    }
}

// Writes numbers in ten columns with six decimals, so 0.5 becomes "  0.500000". A blank remains
// between neighbours while a number needs at most nine characters, that is, below 100, or above
// -10 if negative.
std::string Number_Line(const std::vector<float>& v)
{
    std::string s;
    for (const float x : v) s += halvane::io::Format("(f10.6)", {x});
    return s;
}

TEST(KeltamNewBasis, OperatorsAgainstCctbxChangeOfBasis)
{
    for (const auto& g : keltam_test::Read_Reference_Groups("new_settings.txt")) {
        std::string input = g.name + "\n";
        // The tool asks for the matrix one row per line and for the origin after it, so the order
        // of these lines matters.
        for (const auto& row : g.rows) input += Number_Line(row) + "\n";
        input += Number_Line(g.origin) + "\n\n\n";
        const auto r = Run_Session(input, bremtok::keltam::Space_Group_New_Basis);
        EXPECT_EQ(Operator_Set(Listed_Operators(r.text)), Operator_Set(g.ops)) << g.name << r.text;
    }
}

TEST(KeltamNewBasis, UnitMatrixListsTheTypedGroup)
{
    // A line with 1 alone is the row 1 0 0; an empty origin line is 0 0 0.
    // A word that is not a number keeps the numbers before it.
    const auto r = Run_Session("P 21/c\n1\n0 1 q 7\n0 0 1\n\n\n\n", bremtok::keltam::Space_Group_New_Basis);
    const auto g = keltam_test::Read_Reference_Groups("new_settings.txt").at(1);
    EXPECT_EQ(Operator_Set(Listed_Operators(r.text)), Operator_Set(g.ops)) << r.text;
}

// The name does more than label the case: its beginning selects the tool to run.
struct Failure_Case {
    const char* name;
    std::string input;
    std::string message;
};

class KeltamLibraryErrors : public testing::TestWithParam<Failure_Case> {};

// The library's message in place of a listing of records it did not set.
TEST_P(KeltamLibraryErrors, ShownInsteadOfAListing)
{
    // A name beginning with neither "NewBasis" nor "Symbols" runs the comparison, so a new case
    // must be named for its tool.
    const std::string tool = GetParam().name;
    const auto body = tool.starts_with("NewBasis") ? bremtok::keltam::Space_Group_New_Basis
                      : tool.starts_with("Symbols") ? bremtok::keltam::Symmetry_Operation_Symbols
                                                     : bremtok::keltam::Compare_Space_Groups;
    const auto r = Run_Session(GetParam().input, body);
    EXPECT_NE(r.text.find(GetParam().message), std::string::npos) << r.text;
    // This heading, the generator lines and the verdict are the outputs that the three tools give
    // on success, so none of them may accompany the message.
    EXPECT_EQ(r.text.find("Information on Space Group"), std::string::npos);
    EXPECT_EQ(r.text.find(" Generator: "), std::string::npos);
    EXPECT_EQ(r.text.find("These Space Groups"), std::string::npos);
    // A refused input is still a normal session, so the program status stays 0.
    EXPECT_EQ(r.status, 0);
}

// The singular matrix has a zero row. Halving a alone in P 4 makes the fourfold axis map the new a
// onto half of b, which gives fractional matrix elements. The centred cell grows 4 x 4 x 4 = 64
// times, and F centring has 4 points per cell, so 256 exceeds 192 although 64 does not. "x,y"
// lacks its third field, and "x,y,x" has two equal rows and so determinant 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KeltamLibraryErrors,
    testing::Values(
        Failure_Case{"NewBasisSingular", "P 1\n1 0 0\n0 1 0\n0 0 0\n0 0 0\n\n",
                     "Inversion Matrix Failed on: Setting_Change_NonConv"},
        Failure_Case{"NewBasisNotIntegral", "P 4\n0.5 0 0\n0 1 0\n0 0 1\n\n\n", "No copy was possible for SpgN to Spg"},
        // A cell of 1010 lattice points: refused at once, not after a search of minutes.
        Failure_Case{"NewBasisCellTooLarge", "P 4\n101 0\n-1 1 0\n0 0 10\n0 0 0\n\n",
                     " => The new cell would hold more than 192 lattice points"},
        Failure_Case{"NewBasisCentredCellTooLarge", "F m -3 m\n4 0 0\n0 4 0\n0 0 4\n0 0 0\n\n",
                     " => The new cell would hold more than 192 lattice points"},
        Failure_Case{"SymbolsUnreadable", "n\n1\nx,y\n\n", "Blank operator field"},
        Failure_Case{"CompareSecondSetOfOption1", "1\nn\n1\n-x,-y,-z\nn\n1\nx,y,x\n\n", "The matrix corresponding to a generator"},
        Failure_Case{"CompareFirstSetOfOption2", "2\nn\n1\nx,y,x\n\n", "The matrix corresponding to a generator"},
        Failure_Case{"CompareUnreadableGenerator", "2\nn\n1\nx,y,q\n\n", "Invalid character... q in operator string"}),
    [](const testing::TestParamInfo<Failure_Case>& info) { return info.param.name; });

TEST(KeltamOperationSymbols, TwofoldAxisLine)
{
    const auto r = Run_Session("n\n1\n-x,y,-z\n\n", bremtok::keltam::Symmetry_Operation_Symbols);
    // -x,y,-z is a half turn about the y axis, hence the symbol "2 0,y,0". The generator text is
    // padded to 30 columns before the line ends.
    EXPECT_NE(r.text.find(" Generator: 1     : " + halvane::text::Pad("-x,y,-z", 30) + "\n    Symbol:       -x,y,-z   2 0,y,0\n"),
              std::string::npos)
        << r.text;
}

// Every text of tests/symmetry/fixtures/operator_texts_cctbx.txt (cctbx's reading, made by
// scripts/make_operator_text_fixtures.py) typed as the one generator: it is listed exactly when
// cctbx reads the text, else the reader's message stands in its place.
TEST(KeltamOperationSymbols, GeneratorsReadAsCctbxReadsThem)
{
    const std::vector<bremtok_test::Cctbx_Reading> cases = bremtok_test::Cctbx_Readings();
    for (const bremtok_test::Cctbx_Reading& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Run_Session("n\n1\n" + c.text + "\n\n\n", bremtok::keltam::Symmetry_Operation_Symbols);
        // Compares two truth values, so a text wrongly accepted fails just like one wrongly
        // refused.
        EXPECT_EQ(r.text.find(" Generator: 1     : ") != std::string::npos, c.Read()) << r.text;
    }
    // Makes sure the loop has gone through the complete set of texts.
    EXPECT_EQ(cases.size(), 83u);
}

TEST(KeltamOperationSymbols, NegativeCountGivesNoGeneratorLines)
{
    // A count of 0 leaves the tool without a pause, but -1 stays in it: the pause comes straight
    // after the count prompt, and then the screen is shown again.
    const auto r = Run_Session("n\n-1\n\n\n", bremtok::keltam::Symmetry_Operation_Symbols);
    EXPECT_EQ(r.text.find(" Generator: "), std::string::npos);
    EXPECT_NE(r.text.find(" Give the number of generators (max 10):   \n \n => Press <enter> to continue ..."), std::string::npos)
        << r.text;
    EXPECT_EQ(keltam_test::Screen_Titles(r).size(), 2u) << "the screen again, left by the blank answer";
}

TEST(KeltamSettingConversions, FourConversionsFromFreshCopies)
{
    const auto r = Run_Session("P 21/c\n\n\n\n\n\n", bremtok::keltam::Setting_Conversions);
    // Each search starts where the last heading was found, so the four conversions must appear in
    // this order.
    std::size_t at = 0;
    for (const std::string code : {"ML", "KO", "ZA", "BC"}) {
        const std::size_t p = r.text.find("  IT -> " + code + "\n", at);
        ASSERT_NE(p, std::string::npos) << code << r.text;
        at = p;
    }
    // The conversions are separated by pauses without a clear, so they share one screen.
    EXPECT_EQ(keltam_test::Screen_Titles(r).size(), 1u);
}

}  // namespace

namespace {

TEST(KeltamSettingConversions, OperatorsAreCctbxChangeOfBasisByThePrintedTransformation)
{
    const auto cases = keltam_test::Read_Reference_Groups("conversions.txt");
    // Six groups with four conversions each; the loop below steps through the list in blocks of
    // four.
    ASSERT_EQ(cases.size(), 24u);
    static const std::regex applied(R"(             Applied Transformation: (\S+))");
    static const std::regex multiplicity(R"(General multiplicity:\s+(\d+))");
    // The four entries of a block must belong to the same group, since the tool is run once, with
    // the name of the first.
    for (std::size_t k = 0; k < cases.size(); k += 4) {
        const auto r = Run_Session(cases[k].name + "\n\n\n\n\n\n", bremtok::keltam::Setting_Conversions);
        for (std::size_t c = k; c < k + 4; ++c) {
            const auto& g = cases[c];
            // In this fixture the laue field holds the conversion code and the point field, used
            // further down, the expected transformation.
            const std::size_t from = r.text.find("  IT -> " + g.laue + "\n");
            ASSERT_NE(from, std::string::npos) << g.name << " " << g.laue << r.text;
            const std::size_t to = r.text.find("Press <enter>", from);
            // The section ends at the next pause, so matches from a later conversion are not
            // taken. If no pause follows, the length exceeds what is left and the section runs to
            // the end of the text.
            const std::string section = r.text.substr(from, to - from);
            std::smatch m;
            ASSERT_TRUE(std::regex_search(section, m, applied)) << section;
            EXPECT_EQ(m[1].str(), g.point) << g.name << " " << g.laue;
            // BC cells are primitive: the conversion rewrites the operators only, and the record
            // keeps the multiplicity of the centred cell there.
            ASSERT_TRUE(std::regex_search(section, m, multiplicity)) << section;
            if (g.laue != "BC") {
                EXPECT_EQ(std::stoi(m[1].str()), g.order) << g.name << " " << g.laue;
            }
            const auto reference = Operator_Set(g.ops);
            const auto listed = Listed_Operators(section);
            // The loop below would pass on an empty list, so at least one operator is required
            // first.
            EXPECT_FALSE(listed.empty());
            // Checks in one direction: the listed operators must all belong to the reference
            // group, but the listing need not hold the whole group.
            for (const auto& op : listed)
                EXPECT_TRUE(reference.count(keltam_test::Canonical_Operator(op))) << g.name << " " << g.laue << ": " << op;
        }
    }
}

TEST(KeltamSettingConversions, GroupOutsideTheTableShowsTheLibraryMessage)
{
    // A Hall symbol the table does not hold has no number: each conversion shows the refusal
    // instead of the unconverted group.
    const auto r = Run_Session("-F 4ud 2vw 3\n\n\n\n\n\n", bremtok::keltam::Setting_Conversions);
    // The message must stand directly under the conversion's heading, in the place where the
    // converted group would begin.
    EXPECT_NE(r.text.find("  IT -> ML\n Space Group Not Defined...\n"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("Applied Transformation"), std::string::npos);
}

}  // namespace
