// Latview's menu, status bar and About box as its user meets them, on the headless kit and on
// real widgets (the offscreen platform): separators between the groups of its File and View
// menus, the status labels plain beside their sunken values, each holding its text, and the
// About box's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/kit_bars.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "latview_session.h"
#include "recipview/main_window.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace res = bremtok::resources::latview;
namespace lv = bremtok::latview;
using Names = std::vector<std::string>;

struct Offscreen {
    Offscreen() { bremtok_test::Start_Offscreen_Kit(); }
};

struct Bars_Session : Offscreen, latview_test::Session {
    explicit Bars_Session(const std::string& name) : Offscreen(), latview_test::Session(name) {}
};

using bremtok_test::Menu_Entries;

TEST(LatviewBars, TheFileAndViewMenusGroupTheirItems)
{
    Bars_Session s("latview_bars_menus");
    EXPECT_EQ(Menu_Entries("File"), (Names{"Open", "Edit input KVF file", "Open a file in editor", "Close", "|", "Print",
                                      "Export Plot", "|", "Exit"}));
    EXPECT_EQ(Menu_Entries("View"), (Names{"Direction", "|", "Intensities", "|", "List Reflections"}));
}

TEST(LatviewBars, TheStatusLabelsArePlainTheirValuesSunkenAndEachHoldsItsText)
{
    Bars_Session s("latview_bars_status");
    kit::WindowOutStatusBar(4, "P n m a");
    const auto bar = kit::script::Status_Bar();
    ASSERT_EQ(bar.size(), 7u);
    const int styles[] = {kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat, kit::Status_Sunken,
                          kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat};
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].style, styles[i]) << i;
        EXPECT_GE(bar[i].width, bar[i].needed) << bar[i].text;
    }
    EXPECT_EQ(bar[0].text, "Cell Parameters:");
    EXPECT_EQ(bar[2].text, "Space group:");
    EXPECT_EQ(bar[3].text, "P n m a");
}

TEST(LatviewBars, TheAboutBoxShowsItsPicture)
{
    Bars_Session s("latview_bars_about");
    // A scripted session: the modal box ends when the script is spent, as a user's close would.
    kit::script::Expose_Window(0);
    lv::Show_About_Box();
    int w = 0, h = 0;
    EXPECT_TRUE(kit::script::Field_Picture(res::Dialog_About, res::About_Picture_Field, w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(96, 96));
}

}  // namespace
