// The principal menu and the answer rules every menu and tool of the calculator follows.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keltam/keltam_session.h"
#include "tools/keltam/menus.h"

namespace {

using keltam_test::Run_Session;
using keltam_test::Screen_Titles;

// Types whole scripted conversations into the calculator and checks what comes back: exact menu
// texts, the order of the screens, and which question follows an answer. Run_Session takes the
// typed lines as one string and cuts the transcript at the clears, so screens[0] is what precedes
// the first clear and Screen_Titles starts at screens[1]. Typed input is not echoed, so in the
// expected texts a prompt is followed directly by the next prompt or pause. The cutting of a
// generator line is checked without a session, by calling Split_Generators directly.
const std::string Principal = "Principal Menu";
const std::string Groups = "Space Groups Menu";
const std::string Close_Pause = " \n => Press <enter> to close the program ...";

TEST(KeltamPrincipalMenu, ScreenTextExactly)
{
    // "0" picks Exit and the empty line answers the closing pause. Two clears, one before the menu
    // and one after the pause, make three screens.
    const auto r = Run_Session("0\n\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.screens.size(), 3u);
    EXPECT_EQ(r.screens[0], "");
    EXPECT_EQ(r.screens[1],
              " \n     GENERAL CRYSTALLOGRAPHY CALCULATOR \n \n     Principal Menu \n ======================\n \n \n"
              " [0] Exit\n \n [1] Space Groups\n [2] Reflections\n [3] Atomistics Calculations\n"
              " [4] Chemical Information\n [5] Geometry calculations\n \n OPTION: " + Close_Pause);
    EXPECT_EQ(r.screens[2], "");  // the last clear, then nothing
}

TEST(KeltamSpaceGroupsMenu, ScreenTextExactly)
{
    // The lines open the Space Groups menu, go back, exit and answer the closing pause. That makes
    // four clears, and the menu under test is screens[2].
    const auto r = Run_Session("1\n0\n0\n\n");
    ASSERT_EQ(r.screens.size(), 5u);
    // The title stands on the third line here, not the fourth, which is why Screen_Title
    // recognises this menu by its first line.
    EXPECT_EQ(r.screens[2],
              "     CRYSTRALLOGRAPHIC CALCULATOR \n \n     Space Groups Menu \n =========================\n \n \n"
              " [0] Back...\n \n"
              " [ 1] Space Group Information (Complete information on the Screen)\n"
              " [ 2] List of the full list of Symmetry Operators (File/Screen)\n"
              " [ 3] Construct a Space Group from a set of Generators\n"
              " [ 4] Hall Symbol from a set of Generators\n"
              " [ 5] Comparison of Two Space Groups\n"
              " [ 6] Determination of the Laue class and Point Group\n"
              " [ 7] Determination of the Symbol for Symmetry Operators\n"
              " [ 8] Conversions: IT -> Kovalev, Miller&Love, Zack, etc...\n"
              " [ 9] Non-conventional space groups\n"
              " [10] Space Group in a new base and origin\n \n OPTION: ");
}

// One scripted walk. The name becomes part of the test name, so it may hold only letters and
// digits. A trailing "" in screens stands for the empty screen after the last clear.
struct Walk_Case {
    const char* name;
    std::string input;
    std::vector<std::string> screens;  // titles of the screens shown, in order
};

class KeltamMenuAnswers : public testing::TestWithParam<Walk_Case> {};

TEST_P(KeltamMenuAnswers, ShowTheScreensInOrder)
{
    const auto r = Run_Session(GetParam().input);
    EXPECT_EQ(r.status, 0);
    // The whole list is compared, so an extra or missing clear fails as surely as a wrong title.
    EXPECT_EQ(Screen_Titles(r), GetParam().screens) << r.text;
}

// Titles printed by the tools themselves. They can differ from the menu items: item 9 reads
// "Non-conventional space groups" but its screen is titled "Generation of Non-standard Space
// Groups".
const std::string Info = "Space Groups Information (Complete information on the Screen)";
const std::string Laue = "Determination of the Laue class and Point Group";
const std::string Basis = "Space Group in a new base and origin";
const std::string NonConv = "Generation of Non-standard Space Groups";
const std::string Symbols = "Derivation symbols for symmetry operations";
const std::string Compare = "Comparison of Two Space Groups";

// Two characters of the answer are read as the item number. "10" runs item 10 and "11" redraws the
// menu, while "1 0" and "6 9" count as 1 and 6. In TenRunsItemTen the four empty lines after "10"
// leave the tool, leave the group menu, exit, and answer the closing pause. When input ends at the
// principal prompt itself there is no last clear, hence the single title in EndOfInputEnds.
INSTANTIATE_TEST_SUITE_P(
    Table, KeltamMenuAnswers,
    testing::Values(
        // An empty line ends the program as "0" does: the closing pause, then a clear.
        Walk_Case{"EmptyLineEnds", "\n\n", {Principal, ""}},
        Walk_Case{"ZeroEnds", "0\n\n", {Principal, ""}},
        Walk_Case{"EndOfInputEnds", "", {Principal}},
        Walk_Case{"LeadingBlankSelects", " 1\n\n\n\n", {Principal, Groups, Principal, ""}},
        Walk_Case{"SixIsNoItem", "6\n\n\n", {Principal, Principal, ""}},
        Walk_Case{"FiveXIsNoItem", "5x\n\n\n", {Principal, Principal, ""}},
        Walk_Case{"OneXIsNoItem", "1x\n\n\n", {Principal, Principal, ""}},
        Walk_Case{"TenRunsItemTen", "1\n10\n\n\n\n\n", {Principal, Groups, Basis, Groups, Principal, ""}},
        Walk_Case{"BlankNineRunsItemNine", "1\n 9\n\n\n\n\n", {Principal, Groups, NonConv, Groups, Principal, ""}},
        Walk_Case{"ElevenIsNoItem", "1\n11\n\n\n\n", {Principal, Groups, Groups, Principal, ""}},
        Walk_Case{"OneBlankZeroRunsItemOne", "1\n1 0\n\n\n\n\n", {Principal, Groups, Info, Groups, Principal, ""}},
        Walk_Case{"OnlyTwoCharactersCount", "1\n6 9\n\n\n\n\n", {Principal, Groups, Laue, Groups, Principal, ""}},
        // An unknown group: the message, a pause, the screen again; blank leaves the tool.
        Walk_Case{"UnknownGroupRepeatsScreen", "1\n6\nQ 9\n\n\n\n\n",
                  {Principal, Groups, Laue, Laue, Groups, Principal, ""}},
        // "3" at the comparison's option prompt: " Wrong Option" and the screen again at once.
        Walk_Case{"WrongOptionRepeatsAtOnce", "1\n5\n3\n\n\n\n", {Principal, Groups, Compare, Compare, Groups, Principal, ""}},
        // A count of 0 leaves the tool without a pause.
        Walk_Case{"CountZeroLeaves", "1\n7\nn\n0\n\n\n", {Principal, Groups, Symbols, Groups, Principal, ""}}),
    [](const testing::TestParamInfo<Walk_Case>& info) { return info.param.name; });

TEST(KeltamPrincipalMenu, EndOfInputAtAnyPromptIsANormalEnd)
{
    // Cut inside a tool, inside the generator dialogue and inside a pause.
    for (const std::string input : {"1\n", "1\n7\n", "1\n7\nn\n", "1\n7\nn\n2\nx,y,z\n", "1\n6\nP 1\n"}) {
        const auto r = Run_Session(input);
        // Session_Result starts with status -1, so a 0 here has come from Run_Program: running out
        // of input counts as a normal end.
        EXPECT_EQ(r.status, 0) << input;
    }
}

// An answer to the yes/no question of item 7, and whether it must be taken as yes.
struct Yes_Case {
    std::string answer;
    bool yes;
};

class KeltamYesNo : public testing::TestWithParam<Yes_Case> {};

TEST_P(KeltamYesNo, OnlyAFirstYMeansYes)
{
    // Input stops right after the answer, so the transcript ends at the question that the answer
    // led to: the group symbol for yes, the generator count for no.
    const auto r = Run_Session("1\n7\n" + GetParam().answer + "\n");
    const bool asked_symbol = r.text.find(" Give the space group symbol : ") != std::string::npos;
    const bool asked_count = r.text.find(" Give the number of generators (max 10): ") != std::string::npos;
    EXPECT_EQ(asked_symbol, GetParam().yes);
    EXPECT_EQ(asked_count, !GetParam().yes);
}

// Unlike a menu answer, where " 1" still selects item 1, a leading blank counts here: " y" means
// no. The tests are named by index because answers such as "" and " y" cannot form test names.
INSTANTIATE_TEST_SUITE_P(Table, KeltamYesNo,
                         testing::Values(Yes_Case{"Y", true}, Yes_Case{"y", true}, Yes_Case{"yes", true},
                                         Yes_Case{"N", false}, Yes_Case{"x", false}, Yes_Case{"", false},
                                         Yes_Case{" y", false}),
                         [](const testing::TestParamInfo<Yes_Case>& info) { return "Case" + std::to_string(info.index); });

TEST(KeltamGeneratorDialogue, CountAboveTenAsksForTen)
{
    // A count of 12 is typed but just ten generators follow. A tool that kept 12 would prompt for
    // number 11 before the input ran out, which the second check below would notice.
    std::string input = "1\n7\nn\n12\n";
    for (int i = 0; i < 10; ++i) input += "x,y,z\n";
    const auto r = Run_Session(input);
    EXPECT_NE(r.text.find(" -> Give the generator number 9:  -> Give the generator number 10: "), std::string::npos);
    EXPECT_EQ(r.text.find("number 11"), std::string::npos);
    EXPECT_NE(r.text.find(" Generator: 10     : x,y,z"), std::string::npos);
}

TEST(KeltamGeneratorDialogue, CountMaySpanLinesAndUnreadableAsksAgain)
{
    // The count is read across lines: two empty lines are passed over, "abc" is refused, and "  1"
    // is accepted with its leading blanks. The last line is then the single generator.
    const auto r = Run_Session("1\n7\nn\n\n\nabc\n  1\n-x,y,-z\n");
    // The empty lines do not count; "abc" asks again.
    const std::string prompt = " Give the number of generators (max 10): ";
    // Counts the prompts. Two are expected, the first question and the repeat after "abc"; a
    // prompt repeated for the empty lines would raise the number.
    std::size_t n = 0;
    for (std::size_t p = r.text.find(prompt); p != std::string::npos; p = r.text.find(prompt, p + 1)) ++n;
    EXPECT_EQ(n, 2u);
    EXPECT_NE(r.text.find(" -> Give the generator number 1: "), std::string::npos);
    EXPECT_EQ(r.status, 0);
}

// A typed line and the pieces it must give, written with their padding to the field width.
struct Split_Case {
    std::string line;
    std::vector<std::string> texts;
};

class KeltamSplitGenerators : public testing::TestWithParam<Split_Case> {};

TEST_P(KeltamSplitGenerators, CutsAtSemicolons)
{
    std::array<std::string, 10> texts{};
    // The 8 is the width of a piece: shorter texts are padded with blanks and longer ones are cut.
    const int n = bremtok::keltam::Split_Generators(GetParam().line, texts, 8);
    // An assertion, because the loop below indexes the expected texts up to n and must not run
    // past them.
    ASSERT_EQ(n, static_cast<int>(GetParam().texts.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(texts[static_cast<std::size_t>(i)], GetParam().texts[static_cast<std::size_t>(i)]);
}

// "-x,-y,-z" fills the width of 8 exactly, while " -x,-y,-z" has nine characters with its kept
// blank and loses the z. A blank last piece, as in "x,y,z;  ", is not counted, and an empty line
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KeltamSplitGenerators,
    testing::Values(Split_Case{"x,y,z;-x,-y,-z", {"x,y,z   ", "-x,-y,-z"}},
                    // A trailing ";" gives no empty last generator; blanks after ";" are kept.
                    Split_Case{"x,y,z; -x,-y,-z;", {"x,y,z   ", " -x,-y,-"}},
                    Split_Case{"x,y,z;  ", {"x,y,z   "}}, Split_Case{"", {}},
                    // Eleven texts: the first ten.
                    Split_Case{"a;b;c;d;e;f;g;h;i;j;k", {"a       ", "b       ", "c       ", "d       ", "e       ",
                                                         "f       ", "g       ", "h       ", "i       ", "j       "}}),
    [](const testing::TestParamInfo<Split_Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
