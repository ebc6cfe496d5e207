// The dialog controls as a program calls them and a user meets them, one table on both back
// ends: a dialog as the main window's client area, choice cells and run-time columns in grids,
// typing into cells and choosing list entries, fixed-font text fields, group boxes, limited real
// fields, trackbar steps and ticks, tree order, labels and open branches, colour swatches on push
// buttons and a load selector that takes a new name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#ifdef KIT_QT_BACKEND
#include <QTableWidget>

#include "kit/model.h"
#endif

namespace {

using namespace kit;

constexpr Column_Template Atom_Columns[] = {{Column_Kind::String, "Label"},
                                            {Column_Kind::Real, "X"},
                                            {Column_Kind::Check_Box, ""},
                                            {Column_Kind::Choice, "Therm. Fact."}};
constexpr Field_Template Form_Fields[] = {
    {1000, Field_Kind::Group_Box, "Atoms"},
    {1001, Field_Kind::Grid, "", Atom_Columns},
    {1002, Field_Kind::Menu, "Kind:"},
    {1003, Field_Kind::Check_Box, "Refine"},
    {.id = 1010, .kind = Field_Kind::Group_Box, .caption = "Weights", .framed = 3},
    {1011, Field_Kind::Real, "Weight:"},
    {-1, Field_Kind::Label, "Speed"},
    {1012, Field_Kind::Trackbar, ""},
    {1013, Field_Kind::String, "Outside:"},
    {1020, Field_Kind::Group_Box, "Output"},
    {.id = 1021, .kind = Field_Kind::Text, .caption = "", .fixed_font = true},
    {1022, Field_Kind::Text, ""},
    {1023, Field_Kind::Tree, ""},
    {1024, Field_Kind::Push_Button, "1"},
    {Common_OK, Field_Kind::Push_Button, "OK"},
};
constexpr Field_Template Plain_Fields[] = {{2001, Field_Kind::String, "Name:"}};
constexpr Dialog_Template Dialogs[] = {{901, "Form", Form_Fields}, {902, "Plain", Plain_Fields}};

class Dialog_Controls : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Dialogs(Dialogs);
        Window_Options o;
        o.title = "Controls";
        o.width = 300;
        o.height = 120;
        o.dialog = 901;
        WindowOpen(o);
        script::Settle();
        Clear_Error();
    }
    void TearDown() override {
        WindowClose();
        script::Reset();
    }
    // The one message waiting, which must be a field change.
    static Message Changed() {
        int kind = 0;
        Message m;
        EXPECT_TRUE(WMessagePeek(kind, m));
        EXPECT_EQ(kind, Field_Changed);
        EXPECT_FALSE(WMessagePeek(kind, m)) << kind;
        return m;
    }
    // The one message waiting: a change of the grid's cell, left and entered at once.
    static void Expect_Cell_Change(int row, int column) {
        const Message m = Changed();
        EXPECT_EQ(m.win, 901);
        EXPECT_EQ(m.value1, 1001);
        EXPECT_EQ(m.value2, 1001);
        EXPECT_EQ(m.row, row);
        EXPECT_EQ(m.column, column);
        EXPECT_EQ(m.old_row, row);
        EXPECT_EQ(m.old_column, column);
    }
    static bool Nothing_Waits() {
        int kind = 0;
        Message m;
        return !WMessagePeek(kind, m);
    }
};

TEST_F(Dialog_Controls, ADialogFillsTheMainWindowAndItsCloseBoxIsTheWindows) {
    EXPECT_EQ(script::Client_Dialog(), 901);
    EXPECT_EQ(Dialog_Current(), 901);
    EXPECT_TRUE(Dialog_Is_Loaded(901));
    EXPECT_EQ(script::Dialog_Modality(901), Modeless);
    WDialogPutString(1013, "kept");
    std::string text;
    WDialogGetString(1013, text);
    EXPECT_EQ(text, "kept");
    script::Close_Window(901);
    int kind = 0;
    Message m;
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Close_Request);
    EXPECT_EQ(m.win, 0);
    // Another dialog floats as before; the client area's goes with its unload.
    WDialogLoad(902);
    WDialogShow(-1, -1, 0, Modeless);
    EXPECT_EQ(script::Client_Dialog(), 901);
    WDialogUnload(901);
    EXPECT_EQ(script::Client_Dialog(), 0);
    // Opened again without one, the window has none.
    Window_Options o;
    o.title = "Controls";
    WindowOpen(o);
    EXPECT_EQ(script::Client_Dialog(), 0);
}

TEST_F(Dialog_Controls, ChoiceCellsHoldOneOfTheirColumnsEntries) {
    WMessageEnable(Field_Changed, true);
    WGridRows(1001, 2);
    const std::vector<std::string> kinds = {"Isotropic", "Anisotropic", "SpecFormFactor", "BIso -> BAniso"};
    WGridColumnOptions(1001, 4, kinds);
    WGridPutCellOption(1001, 4, 2, 3);
    WGridStateCell(1001, 4, 1, Field_Read_Only);
    WGridRows(1001, 3);  // a new row starts on the first entry
    script::Settle();
    struct Case {
        int row, option;
        const char* text;
    };
    for (const Case& c : {Case{1, 1, "Isotropic"}, Case{2, 3, "SpecFormFactor"}, Case{3, 1, "Isotropic"}}) {
        int option = 0;
        WGridGetCellOption(1001, 4, c.row, option);
        EXPECT_EQ(option, c.option) << c.row;
        std::string text;
        WGridGetCellString(1001, 4, c.row, text);
        EXPECT_EQ(text, c.text) << c.row;
        EXPECT_EQ(script::Cell_Text(901, 1001, 4, c.row), c.text) << c.row;
        EXPECT_EQ(script::Cell_Choices(901, 1001, 4, c.row), kinds) << c.row;
    }
    // The user's choice is a field change of the cell; a read-only cell takes none.
    script::Choose_Cell_Option(901, 1001, 4, 3, 2);
    Expect_Cell_Change(3, 4);
    int option = 0;
    WGridGetCellOption(1001, 4, 3, option);
    EXPECT_EQ(option, 2);
    script::Choose_Cell_Option(901, 1001, 4, 1, 2);
    EXPECT_TRUE(Nothing_Waits());
    WGridGetCellOption(1001, 4, 1, option);
    EXPECT_EQ(option, 1);
    EXPECT_EQ(Info_Error(), Err_None);
    // Entries it has not, or a column that is no choice: refused.
    for (const auto& [column, entry] : {std::pair{4, 5}, std::pair{2, 1}}) {
        Clear_Error();
        WGridPutCellOption(1001, column, 1, entry);
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << column;
    }
    Clear_Error();
    WGridColumnOptions(1001, 1, kinds);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Dialog_Controls, ColumnsChangeAtRunTimeAndKeepTheCellsThatStay) {
    WGridRows(1001, 2);
    WGridPutCellString(1001, 1, 1, "Pb");
    WGridPutCellReal(1001, 2, 1, 0.25, "(f8.4)");
    WGridColumns(1001, 2);
    EXPECT_EQ(Grid_Columns(1001), 2);
    EXPECT_EQ(script::Column_Count(901, 1001), 2);
    EXPECT_EQ(script::Column_Heading(901, 1001, 2), "X");
    std::string text;
    WGridGetCellString(1001, 1, 1, text);
    EXPECT_EQ(text, "Pb");
    Clear_Error();
    WGridPutCellString(1001, 3, 1, "beyond");
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    // Kinds and headings of the program's: a column of another kind starts blank.
    static constexpr Column_Template Pairs[] = {
        {Column_Kind::String, "Label"}, {Column_Kind::Check_Box, "B11"}, {Column_Kind::Real, "B22"}};
    Clear_Error();
    WGridColumns(1001, Pairs);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(script::Column_Count(901, 1001), 3);
    for (const auto& [column, heading] : {std::pair{1, "Label"}, std::pair{2, "B11"}, std::pair{3, "B22"}})
        EXPECT_EQ(script::Column_Heading(901, 1001, column), heading) << column;
    WGridGetCellString(1001, 1, 1, text);
    EXPECT_EQ(text, "Pb");
    EXPECT_EQ(script::Cell_Text(901, 1001, 3, 1), "");
    WGridPutCellReal(1001, 3, 2, 1.5, "(f6.2)");
    EXPECT_EQ(script::Cell_Text(901, 1001, 3, 2), "  1.50");
    // No more than the resource's columns.
    static constexpr Column_Template Five[] = {{}, {}, {}, {}, {}};
    WGridColumns(1001, Five);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_EQ(script::Column_Count(901, 1001), 3);
}

TEST_F(Dialog_Controls, TypingCellsAndChoosingEntriesNameBothIds) {
    WMessageEnable(Field_Changed, true);
    WGridRows(1001, 2);
    WGridStateCell(1001, 2, 2, Field_Read_Only);
    const std::vector<std::string> entries = {"Shelx", "Free", "CIF"};
    WDialogPutMenu(1002, entries, 1);
    script::Settle();
    script::Type_Cell(901, 1001, 2, 1, "0.125");
    Expect_Cell_Change(1, 2);
    double x = 0;
    WGridGetCellReal(1001, 2, 1, x);
    EXPECT_DOUBLE_EQ(x, 0.125);
    script::Type_Cell(901, 1001, 2, 2, "9");  // read-only
    EXPECT_TRUE(Nothing_Waits());
    script::Choose_Option(901, 1002, 3);
    Message m = Changed();
    EXPECT_EQ(m.value1, 1002);
    EXPECT_EQ(m.value2, 1002);
    int chosen = 0;
    WDialogGetMenu(1002, chosen);
    EXPECT_EQ(chosen, 3);
    script::Click(901, 1003);
    m = Changed();
    EXPECT_EQ(m.value1, 1003);
    EXPECT_EQ(m.value2, 1003);
}

TEST_F(Dialog_Controls, AFixedFontTextFieldKeepsItsLinesUnwrapped) {
    std::string listing;
    for (int i = 1; i <= 30; ++i)
        listing += "  " + std::to_string(i) + "   ( x, y, z)  (-x,-y, z)  (-x, y,-z)  ( x,-y,-z)  ( z, x, y)  ( z,-x,-y)\r\n";
    for (int field : {1021, 1022}) WDialogPutString(field, listing);
    const script::Editor_View fixed = script::Look_At_Field(901, 1021);
    EXPECT_EQ(fixed.lines, 30);
    EXPECT_EQ(fixed.visual_lines, 30);
    EXPECT_TRUE(fixed.fixed_pitch);
#ifdef KIT_QT_BACKEND
    EXPECT_GT(fixed.horizontal_range, 0);  // the form is narrower than the lines
#endif
    EXPECT_EQ(script::Look_At_Field(901, 1022).lines, 30);
}

TEST_F(Dialog_Controls, GroupBoxesFrameTheirFields) {
    struct Case {
        int field, box;
    };
    // The closing OK is left out: it stands in its row below the part that scrolls, in view.
    const Case cases[] = {{1001, 1000}, {1002, 1000}, {1003, 1000}, {1011, 1010}, {-1, 1010},
                          {1012, 1010}, {1013, 0},    {1021, 1020}, {1024, 1020}};
    for (const Case& c : cases) EXPECT_EQ(script::Group_Box_Of(901, c.field), c.box) << c.field;
    for (const auto& [box, caption] : {std::pair{1000, "Atoms"}, std::pair{1010, "Weights"}, std::pair{1020, "Output"}})
        EXPECT_EQ(script::Group_Box_Caption(901, box), caption) << box;
    // A reader meets each box's caption before what it frames.
    WGridRows(1001, 1);
    EXPECT_EQ(script::Field_Order(901),
              (std::vector<int>{1000, 1001, 1002, 1003, 1010, 1011, -1, 1012, 1013, 1020, 1021, 1022, 1023, 1024, Common_OK}));
    EXPECT_EQ(script::Field_Beside(901, "Weight:"), 1011);
}

TEST_F(Dialog_Controls, ALimitedRealFieldRefusesWhatLiesOutside) {
    WDialogRangeReal(1011, 0.0, 1.0);
    EXPECT_EQ(Info_Error(), Err_None);
    WDialogPutReal(1011, 0.5, "(f6.4)");
    struct Case {
        const char* typed;
        double held;
    };
    for (const Case& c : {Case{"1.5", 0.5}, Case{"0.75", 0.75}, Case{"-0.01", 0.75}, Case{"1", 1.0}, Case{"0", 0.0}}) {
        script::Type(901, 1011, c.typed);
        double v = -1;
        WDialogGetReal(1011, v);
        EXPECT_DOUBLE_EQ(v, c.held) << c.typed;
    }
    EXPECT_EQ(Info_Error(), Err_None);
    // What reads as no number is the program's to refuse.
    script::Type(901, 1011, "abc");
    double v = 0;
    WDialogGetReal(1011, v);
    EXPECT_EQ(Info_Error(), Err_Bad_Number);
    Clear_Error();
    WDialogRangeReal(1013, 0.0, 1.0);  // a text field
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Dialog_Controls, TrackbarsStepByLinesAndPagesAndShowTheirTicks) {
    WMessageEnable(Field_Changed, true);
    WDialogRangeTrackbar(1012, -50, 50);
    WDialogTrackbarSteps(1012, 1, 10);
    WDialogTrackbarTicks(1012, 10);
    WDialogPutTrackbar(1012, 0);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(script::Look_At_Trackbar(901, 1012), (script::Trackbar_Shown{-50, 50, 0, 1, 10, 10}));
    script::Settle();
    struct Step {
        int steps;
        bool page;
        int value;
    };
    for (const Step& s : {Step{1, true, 10}, Step{3, false, 13}, Step{-1, true, 3}, Step{5, true, 50}}) {
        script::Step_Trackbar(901, 1012, s.steps, s.page);
        const Message m = Changed();
        EXPECT_EQ(m.value1, 1012);
        int v = 0;
        WDialogGetTrackbar(1012, v);
        EXPECT_EQ(v, s.value) << s.steps << " " << s.page;
    }
    script::Step_Trackbar(901, 1012, 1, true);  // at its end: no move, no message
    EXPECT_TRUE(Nothing_Waits());
    for (const auto& [line, page] : {std::pair{0, 10}, std::pair{1, 0}}) {
        Clear_Error();
        WDialogTrackbarSteps(1012, line, page);
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << line << " " << page;
    }
    Clear_Error();
    WDialogTrackbarTicks(1011, 5);  // a real field
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    WDialogTrackbarTicks(1012, 0);
    EXPECT_EQ(script::Look_At_Trackbar(901, 1012).ticks, 0);
}

TEST_F(Dialog_Controls, TreeItemsGoAfterOthersTakeNewLabelsAndKeepTheirOpenBranches) {
    const int first = WDialogInsertTreeViewItem(1023, 0, "Scale_pat1");
    const int child = WDialogInsertTreeViewItem(1023, first, "Bov_pat1   Factor: 1.0000");
    const int last = WDialogInsertTreeViewItem(1023, 0, "X_Pb");
    const int between = WDialogInsertTreeViewItemAfter(1023, first, "Zero_pat1");
    const int second_child = WDialogInsertTreeViewItemAfter(1023, child, "Sycos_pat1  Factor: 0.5000");
    EXPECT_EQ((std::vector<int>{first, child, last, between, second_child}), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(script::Tree_Shown(901, 1023),
              (std::vector<std::string>{"Scale_pat1", "  Bov_pat1   Factor: 1.0000", "  Sycos_pat1  Factor: 0.5000",
                                        "Zero_pat1", "X_Pb"}));
    WDialogPutTreeViewLabel(1023, child, "Bov_pat1   Factor: 2.0000");
    EXPECT_EQ(Tree_Label(1023, child), "Bov_pat1   Factor: 2.0000");
    EXPECT_EQ(script::Tree_Shown(901, 1023)[1], "  Bov_pat1   Factor: 2.0000");
    // Branches start closed; the program and the user open them, and a later put keeps them.
    EXPECT_FALSE(Tree_Expanded(1023, first));
    WDialogExpandTreeViewItem(1023, first, true);
    EXPECT_TRUE(script::Tree_Item_Expanded(901, 1023, first));
    script::Expand_Tree_Item(901, 1023, first, false);
    EXPECT_FALSE(Tree_Expanded(1023, first));
    script::Expand_Tree_Item(901, 1023, first, true);
    EXPECT_TRUE(Tree_Expanded(1023, first));
    WDialogPutTreeView(1023, second_child);
    EXPECT_TRUE(script::Tree_Item_Expanded(901, 1023, first));
    int selected = 0;
    WDialogGetTreeView(1023, selected);
    EXPECT_EQ(selected, second_child);
    EXPECT_EQ(Info_Error(), Err_None);
    for (int item : {0, 6}) {
        Clear_Error();
        WDialogPutTreeViewLabel(1023, item, "none");
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << item;
        Clear_Error();
        WDialogInsertTreeViewItemAfter(1023, item, "none");
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << item;
    }
    // Cleared and filled again: new numbers, closed branches until opened.
    WDialogClearField(1023);
    EXPECT_TRUE(script::Tree_Shown(901, 1023).empty());
    EXPECT_EQ(WDialogInsertTreeViewItem(1023, 0, "Scale_pat1"), 1);
    EXPECT_FALSE(Tree_Expanded(1023, 1));
}

TEST_F(Dialog_Controls, APushButtonShowsItsColourAsASwatch) {
    int foreground = 0, background = 0;
    script::Field_Colours(901, 1024, foreground, background);
    EXPECT_EQ(background, -1);
    for (int colour : {0x00FF00, 0xFF8000, 0x000080}) {
        WDialogColour(1024, -1, colour);
        script::Field_Colours(901, 1024, foreground, background);
        EXPECT_EQ(background, colour);
        EXPECT_EQ(foreground, -1);
    }
    WDialogColour(1024, -1, -1);
    script::Field_Colours(901, 1024, foreground, background);
    EXPECT_EQ(background, -1);
}

TEST_F(Dialog_Controls, ALoadSelectorMayTakeANewName) {
    const std::filesystem::path dir = kit_tests::Test_Directory("kit_new_name");
    std::filesystem::current_path(dir);
    std::ofstream(dir / "old.pcr") << "x\n";
    script::Look_At_Selectors();
    for (int flags : {Load_Dialog, Load_Dialog | Load_New_Name}) {
        std::string name;
        script::Answer(Common_OK, (dir / "new.pcr").string());
        WSelectFile("Input Control Files (*.pcr)|*.pcr|", flags, name, "Select");
        EXPECT_EQ(Exit_State(), Common_OK);
        EXPECT_EQ(name, (dir / "new.pcr").string());
    }
#ifdef KIT_QT_BACKEND
    const auto& shown = script::Selectors();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].existing_only);
    EXPECT_FALSE(shown[0].took_missing);
    EXPECT_FALSE(shown[1].existing_only);
    EXPECT_TRUE(shown[1].took_missing);
    EXPECT_EQ(shown[1].listed.at(0), (std::vector<std::string>{"old.pcr"}));
#endif
}

#ifdef KIT_QT_BACKEND
// The grid the user works in keeps its columns' widths while its values change (as they do while
// a value is typed and the program answers each change): the cells stay under the pointer.
TEST_F(Dialog_Controls, AGridInUseKeepsItsColumnsAsItsValuesChange) {
    WGridRows(1001, 2);
    WGridPutCellString(1001, 1, 1, "a rather long atom label");
    script::Settle();
    auto* grid = static_cast<QTableWidget*>(model::S().dialogs.at(901)->fields.at(1001).widget);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    grid->window()->activateWindow();
    grid->setFocus();
    script::Settle();
    ASSERT_TRUE(grid->hasFocus());
    const int wide = grid->columnWidth(0);
    WGridPutCellString(1001, 1, 1, "O");
    script::Settle();
    EXPECT_EQ(grid->columnWidth(0), wide);
    WGridPutCellString(1001, 1, 2, "an even longer atom label than the first one");
    script::Settle();
    EXPECT_GT(grid->columnWidth(0), wide);
}

// A value wider than its column (the user narrowed it, or it is being typed) stays on one line:
// "0.5" never shows as "0." over "5"; an empty column of numbers has room for one before any is
// typed, one of texts only its heading's.
TEST_F(Dialog_Controls, AGridCellNeverWrapsAndANumberColumnHasRoomForANumber) {
    WGridRows(1001, 1);
    script::Settle();
    auto* grid = static_cast<QTableWidget*>(model::S().dialogs.at(901)->fields.at(1001).widget);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->wordWrap());
    const int number = grid->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000"));
    EXPECT_GE(grid->columnWidth(1), number);  // "X", empty
    EXPECT_LT(grid->columnWidth(0), number);  // "Label", empty
}
#endif

}  // namespace
