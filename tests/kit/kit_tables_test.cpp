// The kit's calls as a program makes them, with the user's side scripted: the same tables run
// on the headless back end and on real widgets.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"
#ifdef KIT_QT_BACKEND
#include "qt_windows.h"
#endif

#ifdef KIT_QT_BACKEND
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#endif

namespace {

using namespace kit;

// Grid calls number these columns from 1 in this order: the tests write a label to column 1, click
// the check box in column 2 and read a number from column 3. Column 4 is therefore the first one
// out of range, and the tests use it to provoke Err_Bad_Argument.
constexpr Column_Template Atom_Columns[] = {{Column_Kind::String, "Label"}, {Column_Kind::Check_Box, "Refine"},
                                            {Column_Kind::Real, "x"}};
// Each number is also the identifier of a template in Dialogs, so a page can be selected as a
// dialog of its own. The script picks pages by position from 1, which makes position 2 page 302.
constexpr int Pages[] = {301, 302, 303};
// The tests depend on several numbers here: buttons 1 and 2 end the dialog with Common_OK and
// Common_Cancel, and radio buttons 1005 and 1006 share group 1, so choosing one releases the
// other.
constexpr Field_Template Main_Fields[] = {
    {1, Field_Kind::Push_Button, "OK"},
    {2, Field_Kind::Push_Button, "Cancel"},
    {1001, Field_Kind::String, ""},
    {1002, Field_Kind::Real, ""},
    {1003, Field_Kind::Integer, ""},
    {1004, Field_Kind::Check_Box, "Refine"},
    {1005, Field_Kind::Radio_Button, "X-rays", {}, {}, 1},
    {1006, Field_Kind::Radio_Button, "Neutrons", {}, {}, 1},
    {1007, Field_Kind::Spinner, ""},
    {1008, Field_Kind::Grid, "", Atom_Columns},
    {1009, Field_Kind::Tab, "", {}, Pages},
    {1010, Field_Kind::Menu, ""},
    {1011, Field_Kind::Tree, ""},
    {1012, Field_Kind::Trackbar, ""},
    {1013, Field_Kind::Progress_Bar, ""},
};
// All three pages use this one table, so 2001 exists once per page. A test must select the page's
// dialog before reading it.
constexpr Field_Template Page_Fields[] = {{2001, Field_Kind::String, "page"}};
// Fields at their distances from the dialog's top, in the resource's units.
constexpr Column_Template Pair_Columns[] = {{Column_Kind::Real, "Zero"}, {Column_Kind::Check_Box, ""}};
// The last number is the distance from the top. OK stands last in the table although its distance
// of 40 lies between the two grids, so the field orders expected for this dialog follow the table,
// not the position.
constexpr Field_Template Sized_Fields[] = {
    {1101, Field_Kind::Label, "Upper", {}, {}, 0, 4},   {1102, Field_Kind::Grid, "", Pair_Columns, {}, 0, 14},
    {1103, Field_Kind::Label, "Lower", {}, {}, 0, 72},  {1104, Field_Kind::Grid, "", Pair_Columns, {}, 0, 84},
    {1, Field_Kind::Push_Button, "OK", {}, {}, 0, 40},
};
// Radio groups numbered like fields, as some programs' resources number them.
constexpr Field_Template High_Group_Fields[] = {
    {1, Field_Kind::Push_Button, "OK"},
    {1201, Field_Kind::Radio_Button, "Single", {}, {}, 1001},
    {1202, Field_Kind::Radio_Button, "Doublet", {}, {}, 1001},
};
// Templates are looked up by identifier, so their order here is free. The tables are constants of
// static storage, which keeps the pointers into them valid for the whole run.
constexpr Dialog_Template Dialogs[] = {
    {200, "Atoms", Main_Fields},
    {220, "Grouped", High_Group_Fields},
    {210, "Sized", Sized_Fields},
    {301, "Pattern", Page_Fields},
    {302, "Phase", Page_Fields},
    {303, "Bank", Page_Fields},
};
// Each entry is a command, a text and a depth. An entry of command 0 heads a pop-up, and the
// deeper entries after it belong to that pop-up, until one comes at its own depth or above.
constexpr Menu_Item_Template Menu_Items[] = {
    {0, "File", 0}, {101, "Open dialog", 1}, {102, "Refine", 1}, {103, "Exit", 1}};
// Pop-ups with identifiers, one inside the other, and one without.
constexpr Menu_Item_Template Tool_Menu_Items[] = {
    {0, "Programs", 0, 500}, {201, "Editor", 1}, {0, "External", 1, 501}, {202, "Tool 1", 2},
    {0, "Plain", 2},         {203, "Tool 2", 3}, {204, "After", 1},       {0, "Help", 0}, {205, "About", 1}};
// Menu 10 comes up with the fixture's main window; menu 11 replaces it only in the test that calls
// WMenu(11).
constexpr Menu_Template Menus[] = {{10, Menu_Items}, {11, Tool_Menu_Items}};

// Every test starts from a 400 by 300 main window, numbered 0, with menu 10. Several expected
// numbers rest on that size, such as split panes of 100 and 300 that add up to 400.
class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Dialogs(Dialogs);
        Register_Menus(Menus);
        Window_Options o;
        o.width = 400;
        o.height = 300;
        o.menu = 10;
        o.title = "Kit test";
        WindowOpen(o);
        // Opening the window may leave messages and an error state behind. Both are cleared last,
        // so that a test's first WMessagePeek and Info_Error report its own calls.
        script::Settle();
        Clear_Error();
    }
    void TearDown() override { script::Reset(); }

    // The show returns at once, which lets a test script clicks afterwards and collect them
    // through the message loop. The loaded dialog is then the current one, so the field calls need
    // no dialog number.
    static void Open_Dialog() {
        WDialogLoad(200);
        WDialogShow(-1, -1, 0, Semi_Modeless);
    }
};

// Cuts a message down to what the loop test compares. The defaulted comparison is what lets
// EXPECT_EQ compare whole vectors of these.
struct Seen {
    int kind, win, value1;
    bool operator==(const Seen&) const = default;
};

// The inner loop must hand out the main window's expose while the dialog is up, end on the
// dialog's button, and leave the outer loop able to go on with the next menu choice.
TEST_F(Kit, NestedLoopServesExposesAndReturnsToTheOuterLoop) {
    std::vector<Seen> seen;
    std::vector<int> exits;
    // Scripted input is queued, so it has to be in place before WMessage is called; the loop then
    // finds it as if the user had just acted.
    script::Choose_Menu(101);
    for (bool done = false; !done;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        seen.push_back({kind, m.win, m.value1});
        if (kind == Menu_Select && m.value1 == 101) {
            Open_Dialog();
            // The expose is queued ahead of the click, so the inner loop sees two messages: Expose
            // for window 0, which it passes over, then the button of dialog 200, which ends it.
            script::Expose_Window(0);
            script::Click(200, 1);
            for (bool inner = true; inner;) {
                WMessage(kind, m);
                seen.push_back({kind, m.win, m.value1});
                // Close_Request ends the loop as well. A headless run whose script is spent gets
                // that message, so a missing click shows up as a failed comparison instead of a
                // hang.
                if ((kind == Push_Button && m.win == 200) || kind == Close_Request) inner = false;
            }
            exits.push_back(Exit_State());
            WDialogUnload();
            // Feeds the outer loop its last message: command 103 sets done on the next pass.
            script::Choose_Menu(103);
        } else if ((kind == Menu_Select && m.value1 == 103) || kind == Close_Request) {
            done = true;
        }
    }
    const std::vector<Seen> want = {{Menu_Select, 0, 101}, {Expose, 0, 0}, {Push_Button, 200, 1}, {Menu_Select, 0, 103}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(exits, std::vector<int>{Common_OK});
    EXPECT_FALSE(Dialog_Is_Loaded(200));
}

// Info_Error keeps the last failure across later good calls until Clear_Error is called, so a
// program may make several reads and ask once at the end. The cases clear it each time to see
// their own result.
TEST_F(Kit, ErrorStateIsStickyUntilCleared) {
    Open_Dialog();
    struct Case {
        const char* typed;
        int value;
        int error;
    };
    // Leading blanks are accepted, so "   7" reads as 7. An empty field is an error and not a
    // silent zero, although the value handed back is 0 in both senses.
    const Case cases[] = {{"42", 42, Err_None}, {"", 0, Err_Bad_Number}, {"abc", 0, Err_Bad_Number}, {"   7", 7, Err_None}};
    for (const auto& c : cases) {
        Clear_Error();
        script::Type(200, 1003, c.typed);
        // Starting from -1, a value no case expects, shows up a read that fails without writing
        // its result.
        int v = -1;
        WDialogGetInteger(1003, v);
        EXPECT_EQ(v, c.value) << '"' << c.typed << '"';
        EXPECT_EQ(Info_Error(), c.error) << '"' << c.typed << '"';
    }
    Clear_Error();
    // Four digits do not fit the three places of (i3), so the field holds three asterisks. Reading
    // it back then finds no number: the result is 0 and the error state is set, though the put
    // itself lost the value.
    WDialogPutInteger(1003, 1234, "(i3)");
    std::string text;
    WDialogGetString(1003, text);
    EXPECT_EQ(text, "***");
    int v = -1;
    WDialogGetInteger(1003, v);
    EXPECT_EQ(v, 0);
    WDialogPutInteger(1003, 12, "(i3)");
    WDialogGetInteger(1003, v);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(Info_Error(), Err_Bad_Number);  // a good read after a bad one keeps the state
    Clear_Error();
    EXPECT_EQ(Info_Error(), Err_None);
}

TEST_F(Kit, ConversionsThroughTheFormats) {
    std::string text;
    // Rounding to four decimals gives 1234.5679, nine characters, and the width of 12 puts three
    // blanks before it.
    EXPECT_EQ(IRealToString(1234.56789, text, "(f12.4)"), Err_None);
    EXPECT_EQ(text, "   1234.5679");
    // 1234.5 takes six characters and the format allows five, so the text is filled with five
    // asterisks and the call returns the error.
    EXPECT_EQ(IRealToString(1234.5, text, "(f5.1)"), Err_Bad_Number);
    EXPECT_EQ(text, "*****");
    Clear_Error();
    struct Case {
        const char* text;
        int value, result;
    };
    // A real number is no integer here: "1.5" is refused with 0, not cut to 1. The failing cases
    // also set the sticky state, which the check after the loop reads.
    for (const Case c : {Case{" 17", 17, Err_None}, Case{"", 0, Err_Bad_Number}, Case{"1.5", 0, Err_Bad_Number},
                         Case{"x", 0, Err_Bad_Number}}) {
        int v = -1;
        EXPECT_EQ(IStringToInteger(c.text, v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(Info_Error(), Err_Bad_Number);
    Clear_Error();
    double x = 0;
    EXPECT_EQ(IStringToReal("2.5e-3", x), Err_None);
    EXPECT_DOUBLE_EQ(x, 2.5e-3);
    EXPECT_EQ(Info_Error(), Err_None);
}

// A field holds text, not the number put into it. What a get returns is that text read back, so it
// carries only the digits its format kept.
TEST_F(Kit, PutAndGetGoThroughTheFormats) {
    Open_Dialog();
    // 3.14159 becomes "   3.142", eight characters wide, and the read below gives 3.142. The
    // digits after the third decimal are gone.
    WDialogPutReal(1002, 3.14159, "(f8.3)");
    std::string text;
    WDialogGetString(1002, text);
    EXPECT_EQ(text, "   3.142");
    double x = 0;
    WDialogGetReal(1002, x);
    EXPECT_DOUBLE_EQ(x, 3.142);
    // Trailing blanks survive a put and a get, unlike the texts of message boxes, which are shown
    // trimmed.
    WDialogPutString(1001, "NaCl  ");
    WDialogGetString(1001, text);
    EXPECT_EQ(text, "NaCl  ");
    WDialogPutCheckBox(1004, true);
    bool on = false;
    WDialogGetCheckBox(1004, on);
    EXPECT_TRUE(on);
    WDialogPutRadioButton(1006);
    int selected = 0;
    // Any button of a group can be named to ask for its choice: 1005 is asked here and the answer
    // is 1006. After the click the question goes the other way round.
    WDialogGetRadioButton(1005, selected);
    EXPECT_EQ(selected, 1006);
    script::Click(200, 1005);
    WDialogGetRadioButton(1006, selected);
    EXPECT_EQ(selected, 1005);
    const std::vector<std::string> options = {"Gaussian", "Lorentzian", "pseudo-Voigt"};
    // Options count from 1, so 2 is "Lorentzian" and the later 3 is "pseudo-Voigt".
    WDialogPutMenu(1010, options, 2);
    int chosen = 0;
    WDialogGetMenu(1010, chosen);
    EXPECT_EQ(chosen, 2);
    WDialogPutOption(1010, 3);
    WDialogGetMenu(1010, chosen);
    EXPECT_EQ(chosen, 3);
    WDialogRangeTrackbar(1012, 0, 10);
    // 12 lies beyond the range 0 to 10 and is held at 10. That is no error, as the check of
    // Info_Error below shows.
    WDialogPutTrackbar(1012, 12);
    int t = 0;
    WDialogGetTrackbar(1012, t);
    EXPECT_EQ(t, 10);
    EXPECT_EQ(Info_Error(), Err_None);
    WDialogGetString(9999, text);
    EXPECT_EQ(Info_Error(), Err_No_Field);
}

TEST_F(Kit, GridCheckBoxClicksAreSameCellFieldChanges) {
    Open_Dialog();
    // Field changes have to be enabled before the click, or the test would find an empty queue.
    WMessageEnable(Field_Changed, true);
    WGridRows(1008, 3);
    WGridPutCellString(1008, 1, 2, "O1");
    WGridPutCellReal(1008, 3, 2, 0.25, "(f10.5)");
    // Cell calls take the column before the row: this greys the check box of column 2 in row 3 and
    // leaves row 2 free to be clicked.
    WGridStateCell(1008, 2, 3, Field_Disabled);
    // Drops whatever the set-up calls queued, so that the messages read below can come only from
    // the two clicks.
    script::Settle();
    script::Click_Cell(200, 1008, 2, 2);
    script::Click_Cell(200, 1008, 2, 3);  // greyed: nothing
    int kind = 0;
    Message m;
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Field_Changed);
    EXPECT_EQ(m.value1, 1008);
    EXPECT_EQ(m.row, 2);
    EXPECT_EQ(m.column, 2);
    // Equal old and new positions tell the program that the value changed within a cell, as
    // opposed to the user moving from one cell to another.
    EXPECT_EQ(m.old_row, m.row);
    EXPECT_EQ(m.old_column, m.column);
    // One message for two clicks: an empty queue here shows that the greyed cell sent nothing.
    EXPECT_FALSE(WMessagePeek(kind, m));
    bool on = false;
    WGridGetCellCheckBox(1008, 2, 2, on);
    EXPECT_TRUE(on);
    WGridGetCellCheckBox(1008, 2, 3, on);
    EXPECT_FALSE(on);
    EXPECT_EQ(WInfoGridCell(1008, 2, 3), Field_Disabled);
    std::string label;
    WGridGetCellString(1008, 1, 2, label);
    EXPECT_EQ(label, "O1");
    double x = 0;
    WGridGetCellReal(1008, 3, 2, x);
    EXPECT_DOUBLE_EQ(x, 0.25);
    // A blank cell reads like an empty field: 0 together with Err_Bad_Number. The x of 0.25 from
    // the read before must be overwritten.
    WGridGetCellReal(1008, 3, 1, x);  // blank cell
    EXPECT_EQ(x, 0);
    EXPECT_EQ(Info_Error(), Err_Bad_Number);
    Clear_Error();
    WGridClearCell(1008, 1, 2);
    WGridGetCellString(1008, 1, 2, label);
    EXPECT_EQ(label, "");
    WGridPutCellString(1008, 1, 4, "beyond");
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit, GridCellsTakeTheirOwnColours) {
    Open_Dialog();
    WGridRows(1008, 2);
    WGridPutCellReal(1008, 3, 1, 0.25, "(f10.5)");
    struct Case {
        int column, row, foreground, background;
    };
    // -1 stands for the grid's own colour, which is not the same as 0x000000, a colour set on
    // purpose. The third case would catch code that treats 0 as unset.
    const Case cases[] = {{3, 1, 0xFF0000, -1}, {1, 2, 0x0000FF, 0xFFFF00}, {2, 1, 0x000000, -1}, {3, 2, -1, -1}};
    for (const Case& c : cases) WGridColourCell(1008, c.column, c.row, c.foreground, c.background);
    // A value put later keeps the cell's colours; a colour set back to -1 is the grid's own.
    WGridPutCellReal(1008, 3, 1, 0.5, "(f10.5)");
    WGridColourCell(1008, 1, 2, -1, 0xFFFF00);
    // What must hold after the two changes above: cell 1,2 lost its foreground but kept its
    // background, cell 3,1 kept its red through a new value, and cell 1,1 was never coloured.
    const Case shown[] = {{3, 1, 0xFF0000, -1}, {1, 2, -1, 0xFFFF00}, {2, 1, 0x000000, -1}, {3, 2, -1, -1}, {1, 1, -1, -1}};
    for (const Case& c : shown) {
        int fg = 0, bg = 0;
        Grid_Cell_Colour(1008, c.column, c.row, fg, bg);
        EXPECT_EQ(fg, c.foreground) << c.column << "," << c.row;
        EXPECT_EQ(bg, c.background) << c.column << "," << c.row;
        // The first call reads the colours the kit keeps, the second those the back end shows.
        // Resetting in between stops the second from passing on values left over from the first.
        fg = bg = 0;
        script::Cell_Colours(200, 1008, c.column, c.row, fg, bg);
        EXPECT_EQ(fg, c.foreground) << "shown " << c.column << "," << c.row;
        EXPECT_EQ(bg, c.background) << "shown " << c.column << "," << c.row;
    }
    EXPECT_EQ(Info_Error(), Err_None);
    WGridColourCell(1008, 4, 1, 0xFF0000, -1);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit, TitlesHeadingsAndTabPagesChangeAtRunTime) {
    Open_Dialog();
    EXPECT_EQ(script::Dialog_Title(200), "Atoms");
    WDialogTitle("Atoms: Phase 2");
    EXPECT_EQ(script::Dialog_Title(200), "Atoms: Phase 2");
    WGridRows(1008, 1);
    WGridHeading(1008, 3, "x/a");
    // Only the third heading was changed at run time; the first two must still be those of the
    // template.
    for (const auto& [column, heading] : {std::pair{1, "Label"}, {2, "Refine"}, {3, "x/a"}})
        EXPECT_EQ(script::Column_Heading(200, 1008, column), heading) << column;
    EXPECT_EQ(Info_Error(), Err_None);
    WGridHeading(1008, 4, "none");
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    // A disabled page cannot be chosen; enabled again, it can.
    WMessageEnable(Tab_Changed, true);
    WDialogTabState(1009, 302, Field_Disabled);
    EXPECT_EQ(Tab_State(1009, 302), Field_Disabled);
    EXPECT_EQ(Tab_State(1009, 303), Field_Enabled);
    struct Case {
        int index;
        bool enabled;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, true}})
        EXPECT_EQ(script::Tab_Enabled(200, 1009, c.index), c.enabled) << c.index;
    // Empties the queue before the choice, so that a message found afterwards could only come from
    // the disabled page.
    script::Settle();
    script::Choose_Tab(200, 1009, 2);
    int kind = 0, page = 0;
    Message m;
    EXPECT_FALSE(WMessagePeek(kind, m));
    WDialogGetTab(1009, page);
    EXPECT_EQ(page, 301);
    // Nor can the fields of its page take the user's input.
    std::string typed;
    // Typing is aimed at page 302 by number, whichever page is in front. Reading the field needs
    // WDialogSelect(302) first, since 2001 exists in all three pages.
    script::Type(302, 2001, "typed");
    WDialogSelect(302);
    WDialogGetString(2001, typed);
    EXPECT_EQ(typed, "");
    // The tab 1009 belongs to dialog 200, so that dialog must be current again before its state is
    // changed.
    WDialogSelect(200);
    WDialogTabState(1009, 302, Field_Enabled);
    script::Type(302, 2001, "typed");
    WDialogSelect(302);
    WDialogGetString(2001, typed);
    EXPECT_EQ(typed, "typed");
    WDialogSelect(200);
    script::Settle();
    script::Choose_Tab(200, 1009, 2);
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Tab_Changed);
    // The message carries the identifier of the page, 302, and not the position 2 by which the
    // script chose it.
    EXPECT_EQ(m.value2, 302);
    EXPECT_EQ(Info_Error(), Err_None);
    WDialogTabState(1009, 999, Field_Disabled);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

// A field is shown when its distance from the top is less than the height. At 72 the label at 72
// is already cut; at 84 that label shows and the grid at 84 does not. Height 0 brings the whole
// dialog back.
TEST_F(Kit, ADialogsHeightCutsTheFieldsBelowIt) {
    WDialogLoad(210);
    WGridRows(1102, 1);
    WGridRows(1104, 1);
    WDialogShow(-1, -1, 0, Semi_Modeless);
    const std::vector<int> all = {1101, 1102, 1103, 1104, 1}, upper = {1101, 1102, 1}, label = {1101, 1102, 1103, 1};
    // The list is held by reference, so the three vectors above have to outlive the loop; they are
    // named for that reason as well as for reading.
    struct Case {
        int height;
        const std::vector<int>& shown;
    };
    for (const Case& c : {Case{70, upper}, Case{140, all}, Case{72, upper}, Case{84, label}, Case{0, all}}) {
        WDialogHeight(c.height);
        EXPECT_EQ(script::Field_Order(210), c.shown) << c.height;
        // Being cut off is not a field state: the lower grid still counts as enabled at every
        // height, so a program's own states survive a change of height.
        EXPECT_EQ(Field_State(1104), Field_Enabled) << c.height;
    }
    WDialogHeight(-1);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

// A spinner's step sends a field change from 1007 when it moved the value; the queue then emptied.
void Expect_Step_Message(bool moved) {
    int kind = 0;
    Message m;
    const bool got = WMessagePeek(kind, m);
    EXPECT_EQ(got, moved);
    if (got) {
        EXPECT_EQ(m.value1, 1007);
    }
    script::Settle();
}

// A group numbered 1001 is its dialog's own: loaded again after an unload, it works as before.
TEST_F(Kit, RadioGroupsOfAnyNumberSurviveAReload) {
    // Rounds 0 and 2 put 1202 and click 1201, round 1 does the reverse. The click therefore has to
    // change the choice each time, and a group left over from the previous load would show.
    for (int round = 0; round < 3; ++round) {
        WDialogLoad(220);
        WDialogShow(-1, -1, 0, Semi_Modeless);
        WDialogPutRadioButton(round % 2 ? 1201 : 1202);
        script::Click(220, round % 2 ? 1202 : 1201);
        int selected = 0;
        WDialogGetRadioButton(1201, selected);
        EXPECT_EQ(selected, round % 2 ? 1202 : 1201) << round;
        WDialogUnload(220);
    }
}

// A step past the end of the range stops at the end, and a step that moves nothing sends no
// message, so a program is not told of changes that did not happen.
TEST_F(Kit, SpinnerStepsStayInRange) {
    Open_Dialog();
    WMessageEnable(Field_Changed, true);
    WDialogRangeInteger(1007, 1, 5);
    WDialogPutInteger(1007, 4);
    script::Settle();
    struct Step {
        int steps, value;
        bool message;
    };
    // Starting at 4 in the range 1 to 5: three up would be 7 and stops at 5; one more stays at 5
    // and is silent; two down gives 3; nine down would be -6 and stops at 1.
    const Step steps[] = {{3, 5, true}, {1, 5, false}, {-2, 3, true}, {-9, 1, true}};
    for (const auto& s : steps) {
        script::Step_Spinner(200, 1007, s.steps);
        int v = 0;
        WDialogGetInteger(1007, v);
        EXPECT_EQ(v, s.value) << s.steps;
        Expect_Step_Message(s.message);
    }
    // Steps of whole numbers: 2 for the arrows, 3 for the page keys.
    WDialogSpinnerStep(1007, 2, 3);
    // From 1, a small step of 2 gives 3, a large step of 3 would give 6 and stops at 5, and
    // another large one stays there.
    for (const auto& [large, value] : {std::pair{false, 3}, {true, 5}, {true, 5}}) {
        script::Step_Spinner(200, 1007, 1, large);
        int v = 0;
        WDialogGetInteger(1007, v);
        EXPECT_EQ(v, value) << large;
    }
}

TEST_F(Kit, RealSpinnersStepByTheirStepsInTheirRange) {
    Open_Dialog();
    WMessageEnable(Field_Changed, true);
    WDialogRangeReal(1007, -1.0, 1.0);
    WDialogSpinnerStep(1007, 0.1, 0.5);
    WDialogPutReal(1007, 0.25, "(f8.3)");
    script::Settle();
    struct Step {
        int steps;
        bool large;
        double value;
        bool message;
    };
    // Starting at 0.25: 0.1 gives 0.35, 0.5 gives 0.85, the next 0.5 would give 1.35 and stops at
    // 1.0, where a further step is silent. Three large steps down give -0.5, and twenty small ones
    // stop at -1.0.
    const Step steps[] = {{1, false, 0.35, true}, {1, true, 0.85, true},  {1, true, 1.0, true},
                          {1, false, 1.0, false}, {-3, true, -0.5, true}, {-20, false, -1.0, true}};
    for (const auto& s : steps) {
        script::Step_Spinner(200, 1007, s.steps, s.large);
        double v = 0;
        WDialogGetReal(1007, v);
        // Steps of 0.1 have no exact binary form, so the sums are compared within a small
        // tolerance.
        EXPECT_NEAR(v, s.value, 1e-9) << s.steps << " " << s.large;
        Expect_Step_Message(s.message);
    }
    WDialogPutReal(1007, 7.5, "(f8.3)");  // held in the range
    // The same get also takes a float. 1.0 is exact in both types, which allows a plain comparison
    // here.
    float v = 0;
    WDialogGetReal(1007, v);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(Info_Error(), Err_None);
    // A step of 0 would leave the arrows without effect and is refused.
    WDialogSpinnerStep(1007, 0, 1);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    WDialogRangeReal(1001, 0, 1);  // a text field
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

// Leaving tab messages off silences the report, not the change itself: the page still becomes 302,
// and a program can ask for it at any time.
TEST_F(Kit, TabsReportThePageShownWhenEnabled) {
    Open_Dialog();
    script::Choose_Tab(200, 1009, 2);  // tab messages start disabled
    int kind = 0;
    Message m;
    EXPECT_FALSE(WMessagePeek(kind, m));
    int page = 0;
    WDialogGetTab(1009, page);
    EXPECT_EQ(page, 302);
    WMessageEnable(Tab_Changed, true);
    script::Choose_Tab(200, 1009, 3);
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Tab_Changed);
    EXPECT_EQ(m.value2, 303);
    WDialogSetTab(1009, 301);
    WDialogGetTab(1009, page);
    EXPECT_EQ(page, 301);
}

TEST_F(Kit, TimerMessagesCarryTheirId) {
    WMessageTimer(1, 7);
    int kind = 0;
    Message m;
    WMessage(kind, m);
    EXPECT_EQ(kind, Timer_Expired);
    EXPECT_EQ(m.value1, 7);
#ifndef KIT_QT_BACKEND
    // A repeating timer and a spent script: the loop still ends.
    WMessageTimer(1, 8, true);
    int ticks = 0;
    // Counts the ticks until WMessage gives something else. With no scripted input left, the
    // headless loop must turn to Close_Request by itself; the upper bound of 1000 keeps "sooner or
    // later" from meaning almost never.
    for (WMessage(kind, m); kind == Timer_Expired; WMessage(kind, m)) ++ticks;
    EXPECT_EQ(kind, Close_Request);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 1000);
    WMessageTimer(0, 8);
#endif
}

TEST_F(Kit, ExitStatesOfDialogsAndBoxes) {
    struct Case {
        int button;  // 0: the dialog is closed
        int exit;
    };
    // Each round loads the dialog afresh and unloads it again, so the exit state read is that of
    // the round. Closing the frame gives Exit_Cancelled, which is told apart from the Cancel
    // button's Common_Cancel.
    for (const Case c : {Case{1, Common_OK}, Case{2, Common_Cancel}, Case{0, Exit_Cancelled}}) {
        Open_Dialog();
        if (c.button) script::Click(200, c.button);
        else script::Close_Window(200);
        int kind = 0;
        Message m;
        WMessage(kind, m);
        EXPECT_EQ(m.win, 200);
        EXPECT_EQ(Exit_State(), c.exit) << c.button;
        WDialogUnload();
    }
    // The box returns only once it is answered, so the answer has to be set before the call.
    script::Answer(Common_Yes);
    WMessageBox(Box_Yes_No, Icon_Question, 1, "Re-load PCR File?", "Question");
    EXPECT_EQ(Exit_State(), Common_Yes);
    script::Answer(Common_No);
    WMessageBox(Box_Yes_No, Icon_Question, 1, "Re-load PCR File?", "Question");
    EXPECT_EQ(Exit_State(), Common_No);
    // A third button, Cancel, answers as the closed box.
    for (const int exit : {Common_Yes, Common_No, Exit_Cancelled}) {
        script::Answer(exit);
        WMessageBox(Box_Yes_No_Cancel, Icon_Question, 1, "Save it first?", "");
        EXPECT_EQ(Exit_State(), exit);
    }
    // A cancelled file choice must leave the caller's name as it was, since programs go on using
    // the old one.
    std::string name = "old.pcr";
    script::Answer(Exit_Cancelled);
    WSelectFile("Control files|*.pcr|", Load_Dialog, name, "Open");
    EXPECT_EQ(Exit_State(), Exit_Cancelled);
    EXPECT_EQ(name, "old.pcr");
}

TEST_F(Kit, SeveralFilesComeAsTheDirectoryAndTheNames) {
    // Built by count, because a string made from the literal "\0" would stop at the zero and be
    // empty.
    const std::string nul(1, '\0');
    // Several files come as the directory, then each bare name, with a zero character between the
    // parts and none at the end. A single file comes as its plain path, even when several were
    // allowed. A save dialog, or one without Multi_File, takes the first file only.
    struct Case {
        int flags;
        std::vector<std::string> chosen;
        std::string name;
    } const cases[] = {
        {Load_Dialog | Multi_File, {"/d/x/a.dat", "/d/x/b.xy"}, "/d/x" + nul + "a.dat" + nul + "b.xy"},
        {Load_Dialog | Multi_File, {"/d/x/a.dat"}, "/d/x/a.dat"},
        {Load_Dialog, {"/d/x/a.dat", "/d/x/b.xy"}, "/d/x/a.dat"},
        {Save_Dialog | Multi_File, {"/d/x/a.dat", "/d/x/b.xy"}, "/d/x/a.dat"},
    };
    for (const Case& c : cases) {
        std::string name;
        script::Answer_Files(c.chosen);
        WSelectFile("Input Data File |*.dat;*.xy|", c.flags, name, "Select data files to open");
        EXPECT_EQ(Exit_State(), Common_OK);
        EXPECT_EQ(name, c.name) << c.flags << " " << c.chosen.size();
    }
    std::string name = "kept";
    script::Answer(Exit_Cancelled);
    WSelectFile("Numor Data File |*.*;*.Z|", Multi_File, name, "Select Numors to open");
    EXPECT_EQ(name, "kept");
}

TEST_F(Kit, MenuStatesAndDisabledCommands) {
    WMenuSetState(102, Item_Checked, 1);
    EXPECT_EQ(WMenuGetState(102, Item_Checked), 1);
    WMenuSetState(102, Item_Enabled, 0);
    EXPECT_EQ(WMenuGetState(102, Item_Enabled), 0);
    // Choosing a greyed command is what a user would try; it must leave the queue empty.
    script::Choose_Menu(102);
    int kind = 0;
    Message m;
    EXPECT_FALSE(WMessagePeek(kind, m));
    WMenuSetString(101, "Open atoms");
    EXPECT_EQ(Menu_Text(101), "Open atoms");
    // The new item is placed by naming 102, which is greyed at this point. It does not take over
    // that state: its own command 110 is sent.
    WMenuItemInsert(102, 110, "Tool 1");
    script::Choose_Menu(110);
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(m.value1, 110);
    WMenuSetState(999, Item_Checked, 1);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit, GreyedPopUpsHoldBackTheirItems) {
    WMenu(11);
    script::Settle();
    // Tries a command and tells whether a message came. If one came, it must be the menu selection
    // of that very command.
    auto chosen = [](int command) {
        script::Choose_Menu(command);
        int kind = 0;
        Message m;
        const bool sent = WMessagePeek(kind, m);
        EXPECT_TRUE(!sent || (kind == Menu_Select && m.value1 == command)) << command;
        return sent;
    };
    struct Case {
        int popup, state;
        bool editor, tool_1, tool_2, after, about;
    };
    // The rows build on one another. Greying 501 stops 202 and also 203, which lies one level
    // deeper in "Plain", while 204 after it still works. Greying 500 stops everything in it but
    // leaves 205, under "Help". Enabling each again restores its items.
    const Case cases[] = {
        {501, 0, true, false, false, true, true},
        {501, 1, true, true, true, true, true},
        {500, 0, false, false, false, false, true},
        {500, 1, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        WMenuSetState(c.popup, Item_Enabled, c.state);
        EXPECT_EQ(WMenuGetState(c.popup, Item_Enabled), c.state);
        EXPECT_EQ(chosen(201), c.editor) << c.popup << " " << c.state;
        EXPECT_EQ(chosen(202), c.tool_1) << c.popup << " " << c.state;
        EXPECT_EQ(chosen(203), c.tool_2) << c.popup << " " << c.state;
        EXPECT_EQ(chosen(204), c.after) << c.popup << " " << c.state;
        EXPECT_EQ(chosen(205), c.about) << c.popup << " " << c.state;
    }
    // A pop-up's identifier is no command; an item inserted into it is greyed with it.
    EXPECT_FALSE(chosen(501));
    // The item goes next to 202 and so into pop-up 501; greying that pop-up afterwards must hold
    // back the newcomer too.
    WMenuItemInsert(202, 206, "Tool 3");
    WMenuSetState(501, Item_Enabled, 0);
    EXPECT_FALSE(chosen(206));
    WMenuSetState(501, Item_Enabled, 1);
    EXPECT_TRUE(chosen(206));
    WMenuSetString(501, "Tools");
    EXPECT_EQ(Menu_Text(501), "Tools");
    EXPECT_EQ(Info_Error(), Err_None);
}

// Two 4 x 3 pictures of two colours, as a program's resources hold them.
constexpr const char* Red_Picture[] = {"4 3 2 1", ". c #ff0000", "# c #ffffff", "....", ".##.", "...."};
// In the XPM form the first string gives width, height, number of colours and characters per
// pixel: here 4 by 3, one colour, one character. The tool bar tests expect that 4 and 3 back as
// the picture's size.
constexpr const char* Blue_Picture[] = {"4 3 1 1", ". c #0000ff", "....", "....", "...."};

// Choosing a command sends it as a menu selection.
void Expect_Command_Sent(int command) {
    script::Choose_Menu(command);
    int kind = 0;
    Message m;
    // A failed ASSERT leaves this function only; the calling test goes on with its next command.
    ASSERT_TRUE(WMessagePeek(kind, m)) << command;
    EXPECT_EQ(kind, Menu_Select);
    EXPECT_EQ(m.value1, command);
}

TEST_F(Kit, ToolBarButtonsShowTheirPicturesAndTipsAndSendTheirCommands) {
    // 102 is a menu item too; 120 only a button; 103 a button without a picture.
    constexpr Tool_Item_Template items[] = {
        {102, Red_Picture, "Refine now"}, {0, {}, {}}, {120, Blue_Picture, "Run  tool"}, {103, {}, "Leave"}};
    // An entry of command 0 is a separator and comes back with no tip and no size. Button 103 has
    // no picture, so its size is 0 by 0 while its tip remains.
    WMenuToolbar(items);
    script::Settle();
    const std::vector<script::Tool_Shown> expected = {
        {102, "Refine now", 4, 3}, {0, "", 0, 0}, {120, "Run  tool", 4, 3}, {103, "Leave", 0, 0}};
    EXPECT_EQ(script::Tool_Bar(), expected);
    for (int command : {102, 120}) Expect_Command_Sent(command);
    // A button's command is greyed as a menu item's.
    WMenuSetState(120, Item_Enabled, 0);
    EXPECT_EQ(WMenuGetState(120, Item_Enabled), 0);
    script::Choose_Menu(120);
    int kind = 0;
    Message m;
    EXPECT_FALSE(WMessagePeek(kind, m));
    // Both an empty picture and one whose header has a letter for its width are reported as false,
    // so that a caller can do without the picture.
    int w = 0, h = 0;
    EXPECT_FALSE(Picture_Size({}, w, h));
    constexpr const char* broken[] = {"x 3 1 1"};
    EXPECT_FALSE(Picture_Size(broken, w, h));
    EXPECT_FALSE(script::Main_On_Top());
}

TEST_F(Kit, TwoToolBarsShowEachItsButtonsAndSendTheirCommands) {
    constexpr Tool_Item_Template first[] = {{102, Red_Picture, "Refine now"}, {0, {}, {}}, {103, {}, "Leave"}};
    constexpr Tool_Item_Template second[] = {{120, Blue_Picture, "Run  tool"}, {121, Red_Picture, "Stop tool"}};
    WMenuToolbar(first);
    // Bars are added in order. Asking for bar 3 while there is only bar 1 is refused, and the
    // count of 2 further down shows that the refused call left no bar behind.
    WMenuToolbar(second, 3);  // bar 2 is still missing
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    WMenuToolbar(second, 2);
    script::Settle();
    EXPECT_EQ(Info_Error(), Err_None);
    ASSERT_EQ(script::Tool_Bar_Count(), 2);
    const std::vector<script::Tool_Shown> top = {{102, "Refine now", 4, 3}, {0, "", 0, 0}, {103, "Leave", 0, 0}};
    const std::vector<script::Tool_Shown> below = {{120, "Run  tool", 4, 3}, {121, "Stop tool", 4, 3}};
    EXPECT_EQ(script::Tool_Bar(1), top);
    EXPECT_EQ(script::Tool_Bar(2), below);
    // One command from each bar: 102 from the upper, 121 from the lower.
    for (int command : {102, 121}) Expect_Command_Sent(command);
    // A bar set again keeps its place; the form without a bar leaves one bar.
    WMenuToolbar(first, 2);
    script::Settle();
    EXPECT_EQ(script::Tool_Bar(1), top);
    EXPECT_EQ(script::Tool_Bar(2), top);
    WMenuToolbar(second);
    script::Settle();
    EXPECT_EQ(script::Tool_Bar_Count(), 1);
    EXPECT_EQ(script::Tool_Bar(1), below);
    EXPECT_TRUE(script::Tool_Bar(2).empty());
}

// Items are numbered from 1 as they are inserted, and parent 0 puts an item at the top level. The
// child goes in before the second phase, so the order of insertion and the order from top to
// bottom are the same here.
TEST_F(Kit, TreeItemsAreNumberedInOrder) {
    Open_Dialog();
    const int a = WDialogInsertTreeViewItem(1011, 0, "Phase 1");
    const int b = WDialogInsertTreeViewItem(1011, a, "Atoms");
    const int c = WDialogInsertTreeViewItem(1011, 0, "Phase 2");
    EXPECT_EQ((std::array{a, b, c}), (std::array{1, 2, 3}));
    script::Choose_Tree_Item(200, 1011, 2);
    int item = 0;
    WDialogGetTreeView(1011, item);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(Tree_Label(1011, item), "Atoms");
}

TEST_F(Kit, FieldStatesBlockTheUser) {
    Open_Dialog();
    WDialogPutString(1001, "kept");
    WDialogFieldState(1001, Field_Disabled);
    EXPECT_EQ(Field_State(1001), Field_Disabled);
    script::Type(200, 1001, "typed");
    std::string text;
    WDialogGetString(1001, text);
    EXPECT_EQ(text, "kept");
    WDialogFieldState(1004, Field_Disabled);
    script::Click(200, 1004);
    // Starts as true, so that a get that wrote nothing would fail the check below.
    bool on = true;
    WDialogGetCheckBox(1004, on);
    EXPECT_FALSE(on);
}

TEST_F(Kit, MouseMessagesOnlyWhenEnabledAndInUserUnits) {
    IGrSelect(Target_Window, 0);
    IGrUnits(0, 0, 40, 30);
    // A press while mouse messages are off leaves nothing in the queue; the same press once they
    // are on is delivered.
    script::Mouse(0, Mouse_Button_Down, 100, 75);
    int kind = 0;
    Message m;
    EXPECT_FALSE(WMessagePeek(kind, m));
    WMessageEnable(Mouse_Button_Down, true);
    script::Mouse(0, Mouse_Button_Down, 100, 75);
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Mouse_Button_Down);
    // The drawing area is the window's less its menu and status bars, wherever they take room.
    EXPECT_NEAR(m.gx, 40.0f * 100 / static_cast<float>(Window_Width(0)), 1e-4f);
    EXPECT_NEAR(m.gy, 30.0f * (1 - 75 / static_cast<float>(Window_Height(0))), 1e-4f);
}

TEST_F(Kit, TextsStandOnTheirPointAsJustified) {
    IGrSelect(Target_Window, 0);
    IGrUnits(0, 0, 10, 10);
    const auto& ops = model::S().window_surfaces[0].ops;
    // The letter is taken in either case and kept as a capital. 'X' is refused, and the text drawn
    // after it still has the 'L' set just before, so the order of these pairs matters.
    for (auto [letter, kept] : {std::pair{'R', 'R'}, {'c', 'C'}, {'L', 'L'}, {'X', 'L'}}) {
        Clear_Error();
        IGrCharJustify(letter);
        EXPECT_EQ(Info_Error(), letter == 'X' ? Err_Bad_Argument : Err_None) << letter;
        IGrCharOut(5, 5, "Cycle");
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back().justify, kept) << letter;
    }
}

// Each operation remembers whether clipping was on when it was drawn, so switching it later does
// not alter earlier ones. The move adds no operation, which leaves three: a line without, a line
// with, and a marker without.
TEST_F(Kit, ClippingIsKeptWithEachOperation) {
    IGrSelect(Target_Window, 0);
    const auto& ops = model::S().window_surfaces[0].ops;
    IGrArea(0.25f, 0.25f, 0.75f, 0.75f);
    IGrMoveTo(-1, 0.5f);
    IGrLineTo(2, 0.5f);
    IGrClip(true);
    IGrLineTo(-1, 0.5f);
    IGrClip(false);
    IGrMarker(0.5f, 0.5f, 14);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ((std::vector<bool>{ops[0].clip, ops[1].clip, ops[2].clip}), (std::vector<bool>{false, true, false}));
}

TEST_F(Kit, DrawingKeepsADisplayListAndBitmapsCoverTheWindow) {
    IGrSelect(Target_Window, 0);
    IGrAreaClear();
    IGrUnits(0, 0, 10, 10);
    IGrColour("Red");
    IGrPlotMode(Plot_Xor);
    IGrRectangle(1, 1, 4, 4);
    IGrMoveTo(0, 0);
    IGrLineTo(10, 10);
    IGrCharOut(5, 5, "peak");
    // IGrMoveTo has no entry of its own; it only sets where the next line starts.
    EXPECT_EQ(Display_List_Size(), 4);
    const int bitmap = WBitmapCreate(400, 300);
    IGrSelect(Target_Bitmap, bitmap);
    IGrCircle(0.5f, 0.5f, 0.2f);
    WBitmapPut(bitmap, 0);
    IGrSelect(Target_Window, 0);
    // The bitmap has the size of the main window, and putting it there replaces the operations it
    // covers. The list shrinks from 4 to 2 instead of growing, which keeps a program that redraws
    // this way from piling up operations.
    EXPECT_EQ(Display_List_Size(), 2);
    WBitmapDestroy(bitmap);
    IGrSelect(Target_Window, 0);
    IGrColour("NoSuchColour");
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

#ifndef KIT_QT_BACKEND
// Makes nine calls that the recording shim notes one by one: two for clearing, the colour, the
// begin, four corners and the end. The test counts on exactly that number and order.
void Square(int) {
    gl::Clear_Colour(0, 0, 0);
    gl::Clear();
    gl::Colour(1, 0, 0);
    gl::Begin(gl::Quads);
    for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) gl::Vertex(x, y);
    gl::End();
}
#endif

TEST_F(Kit, AnOpenGLWindowNeedsAWorkingContext) {
    Window_Options o;
    o.title = "3D";
    o.width = 200;
    o.height = 100;
    const int id = WindowOpenChild(o, Child_OpenGL);
    const auto dir = kit_tests::Test_Directory("kit_gl");
    // Starting at -1 makes it visible that gl::Size sets the width to 0 even when it refuses the
    // window.
    int width = -1, height = -1;
#ifdef KIT_QT_BACKEND
    // No GL on the offscreen platform: the request fails cleanly, and what a program does next
    // with the window it asked for (size, picture) is refused too, writing nothing.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Info_Error(), Err_No_OpenGL);
    EXPECT_FALSE(Window_Is_Open(1));
    Clear_Error();
    gl::Size(1, width, height);
    EXPECT_EQ(Info_Error(), Err_No_Window);
    EXPECT_EQ(width, 0);
    const int export_error = Err_No_Window;
    IGrSelect(Target_Window, 1);
#else
    // The recording shim always opens and keeps what the painter draws.
    ASSERT_EQ(id, 1);
    gl::Set_Painter(id, Square);
    const auto& r = gl::Recorded();
    // The nine calls are there without any message loop in between, so setting the painter also
    // runs it. Index 3 is the begin, where 7 is OpenGL's number for quads, and index 4 the first
    // corner with a depth of 0 filled in.
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[3], "begin 7");
    EXPECT_EQ(r[4], "vertex -0.5 -0.5 0");
    // Its size is the model's, after the user's resize as before it; it has no framebuffer.
    gl::Size(id, width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(200, 100));
    script::Resize_Window(id, 300, 150);
    gl::Size(id, width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(300, 150));
    EXPECT_EQ(Info_Error(), Err_None);
    // The window exists here, so the picture fails for want of pixels rather than for want of a
    // window, and the error expected differs from the widgets' case.
    const int export_error = Err_Export;
    IGrSelect(Target_Window, id);
#endif
    IGrSaveImage((dir / "gl.png").string());
    EXPECT_EQ(Info_Error(), export_error);
    // A refused export must not leave an empty or partial picture behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST_F(Kit, ChildWindowsStatusBarAndSelection) {
    Window_Options o;
    o.width = 200;
    o.height = 100;
    const int a = WindowOpenChild(o);
    const int b = WindowOpenChild(o, Child_Editor);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The newest child becomes the current window, and drawing and text calls without a number
    // then go to it.
    EXPECT_EQ(Window_Current(), 2);
    WindowSelect(1);
    EXPECT_EQ(Window_Width(), 200);
    WindowCloseChild(1);
    EXPECT_FALSE(Window_Is_Open(1));
    WindowSelect(1);
    EXPECT_EQ(Info_Error(), Err_No_Window);
    const int widths[] = {50, 50};
    WindowStatusBarParts(widths);
    WindowOutStatusBar(2, "Phases: 1");
    EXPECT_EQ(Status_Bar_Text(2), "Phases: 1");
}

TEST_F(Kit, SplitPanesAreWindowsOneToN) {
    const int sizes[] = {150, 250};
    const int kinds[] = {Child_Editor, Child_Graphics};
    WindowSplit(2, sizes, kinds);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_TRUE(Window_Is_Open(1));
    EXPECT_TRUE(Window_Is_Open(2));
    // After a split the first pane is current, whereas opening children one by one leaves the last
    // one current.
    EXPECT_EQ(Window_Current(), 1);
    WindowPutText(" => Reading control file");
    WindowSelect(2);
    IGrSelect(Target_Window, 2);
    IGrRectangle(0.1f, 0.1f, 0.9f, 0.9f);
    EXPECT_EQ(Display_List_Size(), 1);
    WindowSplit(2);  // the panes are there already
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    WindowCloseChild(1);
    WindowCloseChild(2);
    script::Settle();
    // The width is changed from whatever it is now, so that this is a real change of size on
    // either back end and a message has to follow.
    script::Resize_Window(0, Window_Width(0) + 21, 300);  // the main window reports its own again
    int kind = 0;
    Message m;
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Resize);
    EXPECT_EQ(m.win, 0);
}

TEST_F(Kit, ClosingTheMainWindowClosesItsPanesAndChildrenOnce) {
    const int kinds[] = {Child_Editor, Child_Graphics};
    WindowSplit(2, {}, kinds);
    Window_Options o;
    o.title = "child";
    EXPECT_EQ(WindowOpenChild(o), 3);
    // The panes and the child hang on the main window, so this one call must take all four down,
    // each once. Every number is then free, and the current window falls back to 0.
    WindowClose();  // the widgets of panes and children go once, the main window's last
    for (int id : {0, 1, 2, 3}) EXPECT_FALSE(Window_Is_Open(id)) << id;
    EXPECT_EQ(Window_Current(), 0);
    Window_Options again;
    again.menu = 10;
    WindowOpen(again);
    WindowSplit(2, {}, kinds);  // the kit goes on with a new main window
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_TRUE(Window_Is_Open(2));
}

TEST_F(Kit, RepaintsAreServedOutsideTheLoopAndInputWaits) {
    WMessageEnable(Mouse_Button_Down, true);
    script::Expose_Window(0);
    script::Mouse(0, Mouse_Button_Down, 10, 10);
    script::Choose_Menu(102);
    script::Expose_Window(0);
    // Takes the two exposes out of the queue wherever they stand and leaves the press and the menu
    // choice between them, in their order. A program busy with a long calculation can call this
    // without losing input.
    Serve_Repaints();
    EXPECT_EQ(script::Calls().back(), "repaint 0");
    std::vector<int> left;
    int kind = 0;
    Message m;
    while (WMessagePeek(kind, m)) left.push_back(kind);
    EXPECT_EQ(left, (std::vector<int>{Mouse_Button_Down, Menu_Select}));
}

TEST_F(Kit, SplitSizesAreTheirShareOfTheWidth) {
    struct Case {
        int left, right;
    };
    for (const Case& c : {Case{100, 300}, Case{300, 100}, Case{180, 220}}) {
        const int sizes[] = {c.left, c.right};
        WindowSplit(2, sizes);
        script::Settle();
        // The splitter's handle takes a few pixels between them.
        EXPECT_NEAR(Window_Width(1), c.left, 6) << c.left;
        EXPECT_NEAR(Window_Width(2), c.right, 6) << c.left;
        // Both panes have to go before the next round, since a split while panes exist is refused.
        WindowCloseChild(1);
        WindowCloseChild(2);
    }
#ifdef KIT_QT_BACKEND
    const int sizes[] = {100, 300};
    WindowSplit(2, sizes);
    script::Settle();
    // The panes were a quarter and three quarters of 400, so at 800 they should be 200 and 600.
    script::Resize_Window(0, 800, 300);  // the window grows; the panes keep their shares
    EXPECT_NEAR(Window_Width(1), 200, 8);
    EXPECT_NEAR(Window_Width(2), 600, 8);
#endif
}

TEST_F(Kit, AReadOnlyFixedFontEditorInAPaneTakesLines) {
    const int kinds[] = {Child_Editor, Child_Graphics};
    WindowSplit(2, {}, kinds);
    struct Case {
        int pane;
        int options;
        int font;
        int error;
        bool read_only;
    };
    // The rows run on the same panes: row three opens pane 1 again, now writable, and must start
    // empty, without the lines of row one. The last row adds an unknown option bit to a valid word
    // and is refused.
    const Case cases[] = {
        {1, Edit_In_Window | Edit_Read_Only | Edit_No_Menu | Edit_No_Tool_Bar, Edit_Fixed_Font, Err_None, true},
        {2, Edit_In_Window | Edit_Read_Only, Edit_Fixed_Font, Err_None, true},  // a graphics pane becomes one
        {1, Edit_In_Window, 0, Err_None, false},
        {1, Edit_In_Window | 1, 0, Err_Bad_Argument, false},
    };
    for (const Case& c : cases) {
        Clear_Error();
        WindowSelect(c.pane);
        WEditFile(" ", c.options, c.font);
        EXPECT_EQ(Info_Error(), c.error) << c.pane << " " << c.options;
        if (c.error != Err_None) continue;
        EXPECT_TRUE(Window_Is_Open(c.pane));
        EXPECT_EQ(Window_Current(), c.pane);
        EXPECT_EQ(script::Editor_Read_Only(c.pane), c.read_only) << c.pane;
        WindowPutText(" => Reading control file");
        // Each call adds its own line end, so an empty text gives an empty line. Read-only holds
        // back the user; the program's own lines still go in.
        WindowPutText("");
        WindowPutText("  Cycle:  1");
        EXPECT_EQ(Edit_Text(c.pane), " => Reading control file\r\n\r\n  Cycle:  1\r\n");
        EXPECT_EQ(Info_Error(), Err_None);
    }
}

TEST_F(Kit, EditorsWithAnOptionWord) {
    const auto dir = kit_tests::Test_Directory("kit_editor");
    const auto file = (dir / "notes.txt").string(), binary = (dir / "program.bin").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << "one\r\ntwo\r\n";
        std::ofstream(binary, std::ios::binary) << std::string("one\r\n\x7f" "ELF\0\x01", 10);
    }
    struct Case {
        bool child;   // a child window is current, else the main window
        int options;
        int font;
        std::string name;
        int error;
        std::string text;
        bool read_only;
    };
    // Without Edit_In_Window the editor gets a child window of its own, so it can be asked for
    // from the main window. With it, the current window is turned into the editor, which the main
    // window refuses.
    const Case cases[] = {
        {true, Edit_In_Window | Edit_Read_Only | Edit_No_Menu | Edit_No_Tool_Bar, Edit_Fixed_Font, " ", Err_None, "", true},
        {true, Edit_In_Window | Edit_No_Menu, 0, file, Err_None, "one\r\ntwo\r\n", false},
        {true, Edit_In_Window, 0, (dir / "none.txt").string(), Err_File, "", false},
        // Bytes of no text are told before the editor takes any: it holds nothing.
        {true, Edit_In_Window, 0, binary, Err_File, "", false},
        {false, Edit_In_Window, 0, " ", Err_No_Window, "", false},
        {false, Edit_Read_Only, 0, file, Err_None, "one\r\ntwo\r\n", true},  // its own child window
        {true, Edit_In_Window | 1, 0, " ", Err_Bad_Argument, "", false},
        {true, Edit_In_Window, 3, " ", Err_Bad_Argument, "", false},
    };
    for (const Case& c : cases) {
        Clear_Error();
        int id = 0;
        if (c.child) {
            Window_Options o;
            o.title = "Text";
            id = WindowOpenChild(o);
        }
        WEditFile(c.name, c.options, c.font);
        EXPECT_EQ(Info_Error(), c.error) << c.options;
        if (c.error == Err_File) {
            EXPECT_EQ(File_Problem(), c.name == binary ? "The file " + binary + " is not a text file (line 2 holds the byte 0x7f, of no text)"
                                                       : "The file " + c.name + " does not exist");
        }
        if (!c.child && c.error == Err_None) id = Window_Current();
        // A file that cannot be read still leaves an open, empty editor that is current. Only
        // refused options or a refused window leave no editor to look at.
        if (c.error == Err_None || c.error == Err_File) {
            ASSERT_GT(id, 0);
            EXPECT_EQ(Window_Current(), id);
            EXPECT_EQ(Edit_Text(id), c.text);
            // Line ends count as two characters: "one\r\ntwo\r\n" has a length of 10.
            EXPECT_EQ(Edit_Text_Length(id), static_cast<int>(c.text.size()));
            EXPECT_EQ(script::Editor_Read_Only(id), c.read_only) << c.options;
        }
        if (id) WindowCloseChild(id);
    }

    Window_Options o;
    const int id = WindowOpenChild(o);
    WEditFile(" ", Edit_In_Window, 0);
    Clear_Error();
    // Positions count from 1, and the length plus 1 appends. After "a\r\n" the length is 3, so
    // "c\r\n" goes to 4; "b\r\n" put at 4 then pushes it back. At a length of 9, position 11 is
    // beyond the end and 0 before the start, and both are refused without a change.
    WEditPutTextPart("a\r\n", 1);
    WEditPutTextPart("c\r\n", Edit_Text_Length() + 1);
    WEditPutTextPart("b\r\n", 4);
    EXPECT_EQ(Edit_Text(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(Info_Error(), Err_None);
    WEditPutTextPart("d", Edit_Text_Length() + 2);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    WEditPutTextPart("d", 0);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_EQ(Edit_Text(id), "a\r\nb\r\nc\r\n");
    WindowSelect(0);
    Clear_Error();
    EXPECT_EQ(Edit_Text_Length(), 0);  // the main window has no such editor
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    WindowCloseChild(id);
    std::filesystem::remove_all(dir);
}

TEST_F(Kit, BoxesAreShownTrimmed) {
    script::Answer(Common_OK);
    WMessageBox(Box_OK, Icon_Information, 1, "Done   ", "Information   ");
    script::Answer(Common_No);
    WMessageBox(Box_Yes_No, Icon_Stop, 1, "Stop?", "");
    EXPECT_EQ(Exit_State(), Common_No);
    // Boxes are listed in the order shown, with the blanks at the end of text and title cut off,
    // as programs often pass texts of fixed length.
    const std::vector<script::Box_Shown> want = {{Box_OK, Icon_Information, 1, "Done", "Information"},
                                                 {Box_Yes_No, Icon_Stop, 1, "Stop?", ""}};
    EXPECT_EQ(script::Boxes(), want);
}

#ifdef KIT_QT_BACKEND
// The box on show when its answer comes, pictured, and the title on its frame; the answer it gave.
QImage Box_Picture(int buttons, int icon, int default_button, const std::string& text, const std::string& title, int answer,
                   int& exit) {
    QImage picture;
    // WMessageBox does not return until the box is answered, so the picture has to be taken from
    // inside the box's own event loop. The timer is started beforehand and fires there, when the
    // box is the active modal widget.
    QTimer::singleShot(0, [&picture, title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_TRUE(box && box->windowTitle().toStdString() == title) << title;
        if (box) picture = box->grab().toImage();
    });
    script::Answer(answer);
    WMessageBox(buttons, icon, default_button, text, title);
    exit = Exit_State();
    return picture;
}

// The kit keeps a box of each kind to show again: each showing must look as a box made anew for
// its title, text and default button, whatever the kept one showed before, and answer as one.
TEST_F(Kit, ABoxShownAgainLooksAsANewOne) {
    WindowOpen({.width = 500, .height = 400, .title = "Main"});
    struct Case {
        int buttons, icon, default_button;
        std::string text, title;
        int answer, exit;
    };
    // The answers go by meaning and the exits by the box's buttons: Common_OK on a yes and no box
    // comes back as Common_Yes, Common_Cancel as Common_No. Each kind appears twice with different
    // texts, so that a reused box would show what it kept.
    const Case cases[] = {
        {Box_Yes_No, Icon_Question, 1, "Re-load PCR File?", "Question", Common_OK, Common_Yes},
        {Box_Yes_No, Icon_Question, 2,
         "Convergence not reached!. Do you want continue?\nThe chi-square still moves after the last of the cycles asked for",
         "", Common_Cancel, Common_No},
        {Box_OK, Icon_Information, 1,
         "Both actual and predicted relative reductions in the sum of squares are at most FTOL\n => Final   Chi2:        1.02345",
         "Information Message", Common_OK, Common_OK},
        {Box_OK, Icon_Information, 1, "Done", "Information Message", Exit_Cancelled, Exit_Cancelled},
    };
    // Deletes the kept boxes, which forces the next call to build one. The list of widgets is a
    // copy, so deleting while walking through it does no harm.
    const auto forget_boxes = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w)) delete w;
    };
    std::vector<QImage> fresh;
    for (const Case& c : cases) {
        forget_boxes();
        int exit = -1;
        fresh.push_back(Box_Picture(c.buttons, c.icon, c.default_button, c.text, c.title, c.answer, exit));
        ASSERT_FALSE(fresh.back().isNull()) << c.text;
        EXPECT_EQ(exit, c.exit) << c.text;
    }
    forget_boxes();
    // In round 0 the first case of a kind builds its box and the second reuses it. In round 1
    // every box is a reused one that last showed another text.
    for (int round = 0; round < 2; ++round)
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            int exit = -1;
            const QImage shown = Box_Picture(c.buttons, c.icon, c.default_button, c.text, c.title, c.answer, exit);
            EXPECT_EQ(shown.size(), fresh[k].size()) << round << " " << c.text;
            EXPECT_TRUE(shown == fresh[k]) << round << " " << c.text;
            EXPECT_EQ(exit, c.exit) << round << " " << c.text;
        }
}

// Lines that bring an editor's scroll bar as it shows: the editor must show as one that took
// them while hidden (and laid them out once, at its show), scrolled to the end. The counts go
// from a view with room to spare, about the lines in view, to many lines; one long line brings
// the sideways bar too.
TEST_F(Kit, AnEditorTakingLinesShowsAsOneThatTookThemHidden) {
    WindowOpen({.width = 500, .height = 400, .title = "Main"});
    constexpr int Read_Only = Edit_In_Window | Edit_No_Tool_Bar | Edit_Read_Only | Edit_No_Menu;
    // An editor of two lines, then the report's lines in one append, shown or hidden meanwhile.
    const auto editor = [](const std::string& title, const std::string& report, bool hidden) {
        Window_Options o;
        o.title = title;
        o.width = 400;
        o.height = 200;
        const int id = WindowOpenChild(o, Child_Editor);
        WEditFile(" ", Read_Only, Edit_Fixed_Font);
        for (const char* first : {"first\r\n", "second\r\n"}) {
            WEditPutTextPart(first, Edit_Text_Length() + 1);
            // Lets the shown editor lay out the first lines, so that the report arrives in a view
            // already settled.
            script::Settle();
        }
        QWidget* frame = kit_tests::Shown(QString::fromStdString(title));
        if (hidden) frame->hide();
        WEditPutTextPart(report, Edit_Text_Length() + 1);
        if (hidden) frame->show();
        script::Settle();
        // The cast gives a null pointer if the area is no plain text editor; the caller checks for
        // it before use.
        return std::pair(id, qobject_cast<QPlainTextEdit*>(kit_tests::Drawing_Area(QString::fromStdString(title))));
    };
    struct Case {
        int lines;
        bool long_line;
    };
    // Two lines are already in the editor, so 8 to 11 more step one by one across the point where
    // the view fills up, while 3 and 40 lie well on either side.
    for (const Case c : {Case{3, false}, Case{8, false}, Case{9, false}, Case{10, false}, Case{11, false}, Case{40, false},
                         Case{10, true}, Case{40, true}}) {
        const std::string name = std::to_string(c.lines) + (c.long_line ? " long" : "");
        std::string report;
        for (int k = 1; k <= c.lines; ++k)
            report += "  Line " + std::to_string(k) + (c.long_line && k == 2 ? std::string(300, '=') : std::string()) + "\r\n";
        const auto [shown, a] = editor("Shown", report, false);
        const auto [hidden, b] = editor("Hidden", report, true);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(Edit_Text(shown), "first\r\nsecond\r\n" + report) << name;
        EXPECT_EQ(a->verticalScrollBar()->isVisible(), b->verticalScrollBar()->isVisible()) << name;
        EXPECT_EQ(a->horizontalScrollBar()->isVisible(), b->horizontalScrollBar()->isVisible()) << name;
        // The last line must be in view: the bar stands at its end, and at the same place as in
        // the editor filled while hidden.
        EXPECT_EQ(a->verticalScrollBar()->value(), a->verticalScrollBar()->maximum()) << name;
        EXPECT_EQ(a->verticalScrollBar()->value(), b->verticalScrollBar()->value()) << name;
        EXPECT_EQ(a->viewport()->size(), b->viewport()->size()) << name;
        EXPECT_TRUE(a->grab().toImage() == b->grab().toImage()) << name;
        // Closed before the next round, so that the search by title finds the new editors and not
        // these.
        WindowCloseChild(shown);
        WindowCloseChild(hidden);
    }
}
#endif

}  // namespace
