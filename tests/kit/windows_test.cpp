// Windows as the user sees them: menu separators and hints, status-bar fields and their styles,
// titles set at run time, menu bars taken away, child windows with bars of their own, and the
// pictures of dialog fields. The same cases run on the headless back end and on real widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;
using Menu = std::vector<script::Menu_Shown>;

constexpr Menu_Item_Template Main_Items[] = {
    {0, "&File", 0, 601, "File commands"},
    {101, "Open", 1, 0, "Open a job"},
    {Menu_Separator, "", 1},
    {102, "Print", 1},
    {Menu_Separator, "", 1},
    {103, "Exit", 1, 0, "Quit the program"},
    {0, "Help", 0},
    {104, "About", 1, 0, "About the program"},
};
constexpr Menu_Item_Template Child_Items[] = {
    {0, "File", 0}, {201, "Open ...", 1, 0, "Open a graphics file"}, {Menu_Separator, "", 1}, {202, "Exit", 1}};
constexpr Menu_Template Menus[] = {{10, Main_Items}, {20, Child_Items}};

// 4 x 3 and 6 x 5 pictures, as a program's resources hold them.
constexpr const char* Small_Picture[] = {"4 3 2 1", ". c #ff0000", "# c #ffffff", "....", ".##.", "...."};
constexpr const char* Large_Picture[] = {"6 5 1 1", ". c #0000ff", "......", "......", "......", "......", "......"};
constexpr const char* Broken_Picture[] = {"six 5 1 1"};

constexpr Tool_Item_Template Main_Tools[] = {{101, Small_Picture, "Open"}, {0, {}, {}}, {103, Small_Picture, "Exit"}};
constexpr Tool_Item_Template Child_Tools[] = {{201, Small_Picture, "Open"}, {203, Large_Picture, "Reload"}};

constexpr Field_Template Picture_Fields[] = {
    {1001, Field_Kind::Image, "", {}, {}, 0, 0, 0, 0, Large_Picture},
    {1002, Field_Kind::Push_Button, "Play", {}, {}, 0, 0, 0, 0, Small_Picture},
    {1003, Field_Kind::Radio_Button, "Ireso1", {}, {}, 1, 0, 0, 0, Small_Picture},
    {1004, Field_Kind::Radio_Button, "None", {}, {}, 1},
    {1005, Field_Kind::Label, "Plain"},
    {1, Field_Kind::Push_Button, "OK"},
};
constexpr Dialog_Template Dialogs[] = {{300, "Pictures", Picture_Fields}};

class Kit_Windows : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Menus(Menus);
        Register_Dialogs(Dialogs);
        Window_Options o;
        o.width = 740;
        o.height = 300;
        o.menu = 10;
        o.title = "Windows test";
        WindowOpen(o);
        script::Settle();
        Clear_Error();
    }
    void TearDown() override { script::Reset(); }

    // The next message, which must be a command.
    static Message Command_Sent() {
        int kind = 0;
        Message m;
        EXPECT_TRUE(WMessagePeek(kind, m));
        EXPECT_EQ(kind, Menu_Select);
        return m;
    }
    static bool Nothing_Sent() {
        int kind = 0;
        Message m;
        return !WMessagePeek(kind, m);
    }
};

TEST_F(Kit_Windows, MenusShowTheirSeparatorsAndHints) {
    const Menu want = {
        {0, 0, "&File", "File commands"},  {1, 101, "Open", "Open a job"}, {1, Menu_Separator, "", ""},
        {1, 102, "Print", ""},             {1, Menu_Separator, "", ""},    {1, 103, "Exit", "Quit the program"},
        {0, 0, "Help", ""},                {1, 104, "About", "About the program"},
    };
    EXPECT_EQ(script::Menu_Bar(), want);
    // A separator is no command: the items around it still send theirs.
    script::Choose_Menu(102);
    EXPECT_EQ(Command_Sent().value1, 102);
    script::Choose_Menu(Menu_Separator);
    EXPECT_TRUE(Nothing_Sent());
}

TEST_F(Kit_Windows, AHintShowsInTheFirstStatusFieldWhileItsItemIsPointedAt) {
    constexpr int widths[] = {5000, 0};
    WindowStatusBarParts(widths);
    WindowOutStatusBar(1, "Ready");
    WindowOutStatusBar(2, "job.pcr");
    WMenuToolbar(Main_Tools);
    struct Case {
        int pointed;
        const char* first;
    };
    // The menu item, then the tool-bar button of the same command, an item without a hint (the
    // field keeps its text), a pop-up, nothing.
    const Case cases[] = {{103, "Quit the program"}, {101, "Open a job"}, {102, "Ready"}, {601, "File commands"}, {0, "Ready"}};
    for (const Case& c : cases) {
        script::Point_At_Menu(c.pointed);
        const auto bar = script::Status_Bar();
        ASSERT_EQ(bar.size(), 2u);
        EXPECT_EQ(bar[0].text, c.first) << c.pointed;
        EXPECT_EQ(bar[1].text, "job.pcr") << c.pointed;
    }
    // What the program writes meanwhile is what the field shows after.
    script::Point_At_Menu(103);
    WindowOutStatusBar(1, "Saved");
    EXPECT_EQ(script::Status_Bar()[0].text, "Quit the program");
    EXPECT_EQ(Status_Bar_Text(1), "Saved");
    script::Point_At_Menu(0);
    EXPECT_EQ(script::Status_Bar()[0].text, "Saved");
}

TEST_F(Kit_Windows, StatusFieldsHoldTheirTextsInTheirStyles) {
    // Narrow fields of a wide bar, as an editor's five parts: each is widened to its text.
    constexpr int widths[] = {1900, 384, 384, 384, 384};
    constexpr int styles[] = {Status_Flat, Status_Sunken, Status_Sunken, Status_Flat, Status_Sunken};
    WindowStatusBarParts(widths, styles);
    const std::vector<std::string> texts = {"ProfiPhas", "Profiles:  1", "Phases:  1", "30/11/2024", "19:05:33"};
    for (std::size_t i = 0; i < texts.size(); ++i) WindowOutStatusBar(static_cast<int>(i) + 1, texts[i]);
    const auto bar = script::Status_Bar();
    ASSERT_EQ(bar.size(), texts.size());
    int total = 0;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].text, texts[i]);
        EXPECT_EQ(bar[i].style, styles[i]) << i;
        // At least as asked, and wider than 28 pixels: the text fits.
        EXPECT_GE(bar[i].width, widths[i] * Window_Width(0) / 10000 - 1) << i;
        EXPECT_GE(bar[i].width, bar[i].needed) << texts[i];
        EXPECT_GT(bar[i].needed, 28) << texts[i];
        total += bar[i].width;
    }
    EXPECT_LE(total, Window_Width(0) + 1);
    // A style that is none of the two is refused, the bar kept.
    constexpr int bad[] = {Status_Flat, 7};
    WindowStatusBarParts(widths, bad);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_EQ(script::Status_Bar().size(), texts.size());
}

TEST(Kit_Status_Layout, FieldsTakeTheirShareAndAtLeastTheirTexts) {
    struct Case {
        std::vector<int> asked, texts;
        int bar;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {{5000, 3000, -1}, {10, 10, 10}, 1000, {500, 300, 200}},     // the rest takes what is left
        {{384, 384}, {60, 10}, 1000, {60, 38}},                       // a field too narrow for its text
        {{9000, 0}, {10, 150}, 1000, {850, 150}},                     // the rest keeps its text too
        {{2000, 2000}, {10, 10, 40}, 1000, {200, 200, 600}},          // fields beyond the widths: the rest
        {{0, 0}, {10, 10}, 100, {90, 10}},                            // two rests: the first takes what is left
        {{1000, 4000, 1000, 0}, {80, 600, 60, 70}, 700, {80, 490, 60, 70}},  // too narrow: room beyond a text, then the widest
        {{5000, 3000, -1}, {380, 100, 100}, 640, {380, 160, 100}},   // a long first text keeps its field whole
        {{5000, 5000}, {300, 300}, 400, {200, 200}},                  // two as wide give way alike
    };
    for (const Case& c : cases) EXPECT_EQ(model::Status_Layout(c.asked, c.texts, c.bar), c.widths) << c.bar;
}

TEST_F(Kit_Windows, TitlesChangeAtRunTime) {
    WindowTitle("Quenmap Program: PbSO4");
    EXPECT_EQ(script::Window_Title(0), "Quenmap Program: PbSO4");
    Window_Options o;
    o.width = 200;
    o.height = 150;
    o.title = "HKL 1  0  2";
    const int child = WindowOpenChild(o);
    ASSERT_GT(child, 0);
    EXPECT_EQ(script::Window_Title(child), "HKL 1  0  2");
    WindowTitle("HKL 2  0  0");
    EXPECT_EQ(script::Window_Title(child), "HKL 2  0  0");
    EXPECT_EQ(script::Window_Title(0), "Quenmap Program: PbSO4");
    EXPECT_EQ(Info_Error(), Err_None);
    WindowCloseChild(child);
    WindowSplit(2);
    WindowTitle("a pane");
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit_Windows, AMenuBarGoesAndComesBack) {
    WMenuToolbar(Main_Tools);
    WMenu(0);
    script::Settle();
    EXPECT_TRUE(script::Menu_Bar().empty());
    // Its items are gone; a tool-bar button of one of them still sends its command.
    script::Choose_Menu(102);
    EXPECT_TRUE(Nothing_Sent());
    script::Choose_Menu(101);
    EXPECT_EQ(Command_Sent().value1, 101);
    WMenu(10);
    script::Settle();
    EXPECT_EQ(script::Menu_Bar().size(), std::size(Main_Items));
    script::Choose_Menu(102);
    EXPECT_EQ(Command_Sent().value1, 102);
    EXPECT_EQ(Info_Error(), Err_None);
}

TEST_F(Kit_Windows, AToolBarIsTakenAwayAndTheOnesBelowMoveUp) {
    WMenuToolbar(Main_Tools);
    WMenuToolbar(Child_Tools, 2);
    WMenuToolbarRemove(1);
    script::Settle();
    ASSERT_EQ(script::Tool_Bar_Count(), 1);
    EXPECT_EQ(script::Tool_Bar(1).front().command, 201);
    // A button's command goes with its bar.
    script::Choose_Menu(203);
    EXPECT_EQ(Command_Sent().value1, 203);
    WMenuToolbarRemove(1);
    script::Settle();
    EXPECT_EQ(script::Tool_Bar_Count(), 0);
    script::Choose_Menu(203);
    EXPECT_TRUE(Nothing_Sent());
    WMenuToolbarRemove(1);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit_Windows, AChildWindowHasItsOwnMenuToolBarAndStatusBar) {
    constexpr int main_widths[] = {5000, 0};
    WindowStatusBarParts(main_widths);
    WMenuToolbar(Main_Tools);
    Window_Options o;
    o.width = 500;
    o.height = 300;
    o.menu = 20;
    o.title = "Generic Graphics";
    const int child = WindowOpenChild(o);
    ASSERT_GT(child, 0);
    WMenuToolbar(Child_Tools);
    constexpr int widths[] = {4500, 2500, 1500, -1};
    WindowStatusBarParts(widths);
    WindowOutStatusBar(1, " Numor= 1234");
    script::Settle();
    const Menu want = {{0, 0, "File", ""}, {1, 201, "Open ...", "Open a graphics file"}, {1, Menu_Separator, "", ""}, {1, 202, "Exit", ""}};
    EXPECT_EQ(script::Menu_Bar(child), want);
    EXPECT_EQ(script::Menu_Bar(0).size(), std::size(Main_Items));
    ASSERT_EQ(script::Tool_Bar_Count(child), 1);
    EXPECT_EQ(script::Tool_Bar(1, child).back().command, 203);
    EXPECT_EQ(script::Tool_Bar(1, 0).front().command, 101);
    // The child's commands come from the child, the main window's from it.
    for (int command : {201, 203}) {
        script::Choose_Menu(command);
        const Message m = Command_Sent();
        EXPECT_EQ(m.value1, command);
        EXPECT_EQ(m.win, child);
    }
    script::Choose_Menu(103);
    EXPECT_EQ(Command_Sent().win, 0);
    // Each window's texts in its own bar, the drawing area as it was opened.
    ASSERT_EQ(script::Status_Bar(child).size(), 4u);
    EXPECT_EQ(script::Status_Bar(child)[0].text, " Numor= 1234");
    EXPECT_EQ(script::Status_Bar(0)[0].text, "");
    EXPECT_EQ(Window_Width(child), 500);
    EXPECT_EQ(Window_Height(child), 300);
    // The hint of the child's item shows in the child's bar.
    script::Point_At_Menu(201);
    EXPECT_EQ(script::Status_Bar(child)[0].text, "Open a graphics file");
    script::Point_At_Menu(0);
    // Closed, its commands go with it.
    WindowCloseChild(child);
    script::Choose_Menu(201);
    EXPECT_TRUE(Nothing_Sent());
    EXPECT_EQ(WMenuGetState(202, Item_Enabled), 0);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
}

TEST_F(Kit_Windows, AChildWithoutAStatusBarWritesIntoTheMainWindowsBar) {
    constexpr int widths[] = {5000, 0};
    WindowStatusBarParts(widths);
    Window_Options o;
    o.title = "Quick View";
    const int child = WindowOpenChild(o);
    ASSERT_GT(child, 0);
    WindowOutStatusBar(2, "( 001 / 005 )");
    EXPECT_EQ(script::Status_Bar(0)[1].text, "( 001 / 005 )");
    EXPECT_TRUE(script::Status_Bar(child).empty());
    EXPECT_EQ(Status_Bar_Text(2), "( 001 / 005 )");
}

TEST_F(Kit_Windows, DialogFieldsShowTheirPictures) {
    WDialogLoad(300);
    WDialogShow(-1, -1, 0, Modeless);
    struct Case {
        int field;
        bool shown;
        int width, height;
    };
    const Case loaded[] = {{1001, true, 6, 5}, {1002, true, 4, 3}, {1003, true, 4, 3}, {1004, false, 0, 0}, {1005, false, 0, 0}};
    for (const Case& c : loaded) {
        int w = -1, h = -1;
        EXPECT_EQ(script::Field_Picture(300, c.field, w, h), c.shown) << c.field;
        EXPECT_EQ(w, c.width) << c.field;
        EXPECT_EQ(h, c.height) << c.field;
    }
    // Pictures put at run time, on the kinds that take one.
    WDialogPutImage(1001, Small_Picture);
    WDialogPutImage(1004, Large_Picture);
    WDialogPutImage(1002, Large_Picture);
    EXPECT_EQ(Info_Error(), Err_None);
    const Case put[] = {{1001, true, 4, 3}, {1002, true, 6, 5}, {1004, true, 6, 5}};
    for (const Case& c : put) {
        int w = -1, h = -1;
        EXPECT_EQ(script::Field_Picture(300, c.field, w, h), c.shown) << c.field;
        EXPECT_EQ(w, c.width) << c.field;
        EXPECT_EQ(h, c.height) << c.field;
    }
    // A picture button still sends its click.
    script::Click(300, 1002);
    int kind = 0;
    Message m;
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Push_Button);
    EXPECT_EQ(m.value1, 1002);
    // A label takes none, nor does any field a picture without a size.
    for (const auto& [field, picture] : {std::pair{1005, std::span<const char* const>(Small_Picture)},
                                         std::pair{1001, std::span<const char* const>(Broken_Picture)}}) {
        Clear_Error();
        WDialogPutImage(field, picture);
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << field;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(script::Field_Picture(300, 1001, w, h));
    EXPECT_EQ(w, 4);
}

}  // namespace
