// glinkval's menu, status bar and banner as its user meets them, on the headless kit and on real
// widgets (the offscreen platform): separators where the File menu groups its commands, each
// command's help text in the status bar while it is pointed at, the banner across the form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/kit_bars.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/glinkval/dialogs.h"
#include "resources/glinkval/menu_30001.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/main_window.h"

namespace {

namespace res = bremtok::resources::glinkval;
namespace gl = bremtok::glinkval;

class Glinkval_Bars : public ::testing::Test {
protected:
    void SetUp() override
    {
        bremtok_test::Start_Offscreen_Kit();
        gl::Model() = {};
        gl::Reset_Input_Model();
        gl::Open_Main_Window();
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
};

TEST_F(Glinkval_Bars, TheFileMenuGroupsItsCommandsBetweenSeparators)
{
    EXPECT_EQ(bremtok_test::Menu_Entries("File"),
              (std::vector<std::string>{"New", "Open...", "Import CIF", "|", "Save", "Save as ...", "|", "Exit"}));
}

// Run and Help are drop-downs of the menu bar: a click on the title alone does nothing.
TEST_F(Glinkval_Bars, RunAndHelpAreMenusNotTitlesThatActOnAClick)
{
    EXPECT_EQ(bremtok_test::Menu_Entries("Run"), (std::vector<std::string>{"Run Linkval", "Run-VESTA"}));
    EXPECT_EQ(bremtok_test::Menu_Entries("Help"), (std::vector<std::string>{"Linkval Help"}));
    for (const auto& e : kit::script::Menu_Bar())
        if (e.depth == 0 && (e.text == "Run" || e.text == "Help")) {
            EXPECT_EQ(e.command, 0) << e.text;
        }
}

TEST_F(Glinkval_Bars, ACommandsHelpTextShowsInTheStatusBarWhilePointedAt)
{
    const std::pair<int, const char*> hints[] = {{res::Cmd_Run, "Run Calculations"},
                                                 {res::Cmd_Bvs_Files, "View a BVS extension files"},
                                                 {res::Cmd_File_Exit, "Exit of the  program"},
                                                 {res::Cmd_View_Results, "View Calculations"}};
    for (const auto& [command, hint] : hints) {
        kit::script::Point_At_Menu(command);
        ASSERT_FALSE(kit::script::Status_Bar().empty());
        EXPECT_EQ(kit::script::Status_Bar()[0].text, hint) << command;
    }
    kit::script::Point_At_Menu(0);
    EXPECT_EQ(kit::script::Status_Bar()[0].text, kit::Status_Bar_Text(1));
}

TEST_F(Glinkval_Bars, TheBannerStandsAcrossTheTopOfTheForm)
{
    int w = 0, h = 0;
    ASSERT_TRUE(kit::script::Field_Picture(res::Dialog_Main, res::Picture_Banner, w, h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 56);
    const std::vector<int> order = kit::script::Field_Order(res::Dialog_Main);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), res::Picture_Banner);
}

}  // namespace
