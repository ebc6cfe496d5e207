// gnormix's menu and status bar as its user meets them, on the headless kit and on real widgets
// (the offscreen platform): separators where its menus group their commands, the string table's
// texts in the status bar while a command is pointed at, the labels plain and their values sunken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "common/kit_bars.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/main_window.h"
#include "tools/gnormix/red_file.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::gnormix;
using namespace bremtok::gnormix;

class Gnormix_Bars : public ::testing::Test {
protected:
    void SetUp() override
    {
        bremtok_test::Start_Offscreen_Kit();
        // A short folder: the status bar shows it whole beside the other parts' texts, which a
        // long build path would not leave room for in the form's width.
        dir_ = fs::temp_directory_path() / ("gnb" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        Clear_Red_Input(Red_Input());
        ASSERT_TRUE(Start_Gnormix());
        kit::script::Settle();
    }
    void TearDown() override
    {
        kit::script::Reset();
        std::error_code ec;
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

using bremtok_test::Menu_Entries;

TEST_F(Gnormix_Bars, TheMenusGroupTheirCommandsBetweenSeparators)
{
    EXPECT_EQ(Menu_Entries("File"), (std::vector<std::string>{"New", "Open", "Save", "|", "Print", "|", "Exit"}));
    EXPECT_EQ(Menu_Entries("Help"), (std::vector<std::string>{"Manual", "|", "About ..."}));
    // Every title of the menu bar opens its drop-down; none acts on a click (Run included).
    EXPECT_EQ(Menu_Entries("Run"), (std::vector<std::string>{"Run Normix"}));
    for (const auto& e : kit::script::Menu_Bar())
        if (e.depth == 0) {
            EXPECT_EQ(e.command, 0) << e.text;
        }
}

TEST_F(Gnormix_Bars, TheStringTablesTextShowsWhileACommandIsPointedAt)
{
    const std::pair<int, const char*> hints[] = {{res::Cmd_New, "New Data"},
                                                 {res::Cmd_Print, "Print a Normix File"},
                                                 {res::Cmd_Run, "Run a calculation task"},
                                                 {res::Cmd_View_Report, "View the final Output Information"}};
    for (const auto& [command, hint] : hints) {
        kit::script::Point_At_Menu(command);
        EXPECT_EQ(kit::script::Status_Bar().at(0).text, hint) << command;
    }
    kit::script::Point_At_Menu(0);
    EXPECT_EQ(kit::script::Status_Bar().at(0).text, "Work Directory:");
}

TEST_F(Gnormix_Bars, TheStatusBarsLabelsArePlainAndTheirValuesSunken)
{
    const auto bar = kit::script::Status_Bar();
    ASSERT_EQ(bar.size(), 6u);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].style, i % 2 == 0 ? kit::Status_Flat : kit::Status_Sunken) << i;
        EXPECT_GE(bar[i].width, bar[i].needed) << bar[i].text;
    }
    EXPECT_EQ(bar[2].text, "Code File:");
}

}  // namespace
