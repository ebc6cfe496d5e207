// The launcher's menu and status bar as its user meets them, on the headless kit and on real
// widgets (the offscreen platform): separators between the groups of its menus, the hints of
// its commands in the status bar while they are pointed at, labels plain and values sunken, and
// a working directory wider than its field's share shown whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/kit_bars.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "launcher/launcher_state.h"
#include "launcher/main_window.h"
#include "launcher/settings.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using Names = std::vector<std::string>;

class Tvk_Bars : public ::testing::Test {
protected:
    void SetUp() override
    {
        bremtok_test::Start_Offscreen_Kit();
        Set_System(state_, kit::Os_Linux, '/');
        Set_Defaults(state_, "");
    }
    void TearDown() override { kit::script::Reset(); }
    Launcher_State state_;
};

using bremtok_test::Menu_Entries;

TEST_F(Tvk_Bars, SeparatorsStandBetweenTheGroups)
{
    Open_Main_Window(state_);
    kit::script::Settle();
    EXPECT_EQ(Menu_Entries("&File"), (Names{"Select Working Directory...", "Remove current selected file from TB", "|",
                                       "Input Control Files of BKS", "Input Data/Intensity Files", "Ouput Files of BKS",
                                       "Information/tpcr/Correction/IRF Files", "Reflections Files", "|", "&Exit"}));
    const Names programs = Menu_Entries("Programs");
    ASSERT_GE(programs.size(), 5u);
    EXPECT_EQ(programs[3], "|");
    EXPECT_EQ(programs.back(), "External Programs");
    EXPECT_EQ(programs[programs.size() - 2], "|");
    const Names help = Menu_Entries("&Help");
    EXPECT_EQ(Names(help.end() - 4, help.end()), (Names{"Bremtok News (Web)", "Check for Updates", "|", "About"}));
}

TEST_F(Tvk_Bars, AMenuHintShowsInTheFirstFieldWhilePointedAt)
{
    Open_Main_Window(state_);
    const std::pair<int, const char*> hints[] = {{res::Cmd_Exit, "Quit from Bremtok Program"},
                                                 {res::Cmd_Keltam, "Run Keltam"},
                                                 {40012, "User's Guides"},
                                                 {res::Cmd_Check_Updates, "Connect to the Web Page of Bremtok Suite"}};
    for (const auto& [command, hint] : hints) {
        kit::script::Point_At_Menu(command);
        EXPECT_EQ(kit::script::Status_Bar().at(0).text, hint) << command;
    }
    kit::script::Point_At_Menu(0);
    EXPECT_EQ(kit::script::Status_Bar().at(0).text, "Working Directory:");
}

TEST_F(Tvk_Bars, TheFieldsAlternateTheirStylesAndHoldTheirTexts)
{
    // A working directory wider than the field's share of the bar is shown whole.
    const std::string dir = "/home/crystallographer/data/pbso4/d1b/";
    state_.Working_Dir = dir;
    Open_Main_Window(state_);
    const auto bar = kit::script::Status_Bar();
    ASSERT_EQ(bar.size(), 8u);
    EXPECT_EQ(bar[1].text, dir);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].style, i % 2 == 0 ? kit::Status_Flat : kit::Status_Sunken) << i;
        EXPECT_GE(bar[i].width, bar[i].needed) << bar[i].text;
    }
}

}  // namespace
