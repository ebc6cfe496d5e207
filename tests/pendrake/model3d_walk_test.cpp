// A walk of the OpenGL 3D model window's menu, as its user meets it: four patterns opened together
// from the File menu, the window opened from the View menu, then every item chosen from four
// starts (still, turning, turning anticlockwise, in wireframe), each served as the window's loop
// serves it. Each acts or is greyed, with no fault box, and the main window's mode comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "kit/w3d.h"
#include "plotter/model3d/model3d.h"
#include "resources/pendrake/model3d_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Four XY files of one peak moving along 2theta.
std::vector<std::string> Pattern_Files(const User_Session& s)
{
    std::vector<std::string> files;
    for (int j = 0; j < 4; ++j) {
        const std::string path = (s.Window().Dir() / ("p" + std::to_string(j + 1) + ".xy")).string();
        std::ofstream out(path);
        for (int i = 0; i < 60; ++i) {
            const double x = 10 + 0.5 * i, d = (i - 20 - 3 * j) / 4.0;
            out << x << " " << 100 + 900 * std::exp(-d * d) << " 10\n";
        }
        files.push_back(path);
    }
    return files;
}

// The window's loop over what the script queued; a leave closes the window as the loop does.
void Serve()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) {
        bool leave = false;
        pd::Model3D_Message(kind, m, leave);
        if (leave) return pd::Model3D_Close();
    }
}

TEST(Model3D_Walk, EveryItemOfTheWindowsMenuActsOrIsGreyed)
{
    User_Session s("model3d_walk");
    kit::script::Answer_Files(Pattern_Files(s));
    Menu(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 4);
    ASSERT_EQ(pd::Main_Plot().mode, "multi");
    // From the View menu: the window opens over the four patterns and its close box leaves it.
    Menu(res::Cmd_OpenGL_Model);
    EXPECT_GT(kit::W3d_Facet_Count(), 0);
    EXPECT_EQ(pd::Model3D_State().window, 0);
    EXPECT_EQ(pd::Main_Plot().mode, "multi");

    const auto choose = [](int command) {
        kit::script::Choose_Menu(command);
        Serve();
    };
    const auto program_state = [] {
        const pd::Model3D_State_Type& m = pd::Model3D_State();
        const auto t = kit::model::S().timers.find(1);
        return std::to_string(m.render_method) + " " + std::to_string(m.animation_step) + " " +
               std::to_string(t == kit::model::S().timers.end() ? 0 : t->second.ms) + " " + std::to_string(m.window);
    };
    const std::vector<std::vector<int>> starts = {{}, {res::Cmd_M3_Medium}, {res::Cmd_M3_Medium, res::Cmd_M3_Anti_Clockwise},
                                                  {res::Cmd_M3_Wireframe}};
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (const std::vector<int>& start : starts) {
        SCOPED_TRACE(start.size());
        const auto prepare = [&] {
            if (pd::Model3D_State().window != 0) pd::Model3D_Close();
            ASSERT_TRUE(pd::Model3D_Open());
            for (int c : start) choose(c);
            kit::script::Settle();
        };
        const std::size_t boxes = kit::script::Boxes().size();
        walks.push_back(bremtok_test::Walk_Menu(res::Menu_30002_Items, prepare, choose, s.Window().Dir(), program_state));
        // Each item's outcome; the render method, speed and turning in use do nothing.
        {
            using namespace bremtok_test;
            const std::size_t at = walks.size() - 1;
            const bool medium = at == 1 || at == 2, anti = at == 2, wireframe = at == 3;
            const auto view = [](int command, bool idle) { return idle ? Idle(command) : View_Changed(command); };
            const Expected_Outcome rows[] = {
                // The box of the older format is the item's own: it points to the W3D file.
                bremtok_test::Box(res::Cmd_M3_Save_As, "This option is not working presently, please use the W3D option."),
                Selector(res::Cmd_M3_Save_W3D, "file Save 3D model file"),
                View_Changed(res::Cmd_M3_Print),
                View_Changed(res::Cmd_M3_Exit),
                view(res::Cmd_M3_Wireframe, wireframe),
                Greyed(res::Cmd_M3_Hidden_Lines),
                View_Changed(res::Cmd_M3_Solid),
                View_Changed(res::Cmd_M3_Flat),
                view(res::Cmd_M3_Gouraud, !wireframe),
                Greyed(res::Cmd_M3_Phong),
                Dialog(res::Cmd_M3_Light, res::Dialog_Light),
                Dialog(res::Cmd_M3_View, res::Dialog_Observer),
                Dialog(res::Cmd_M3_Scale, res::Dialog_Scale),
                View_Changed(res::Cmd_M3_LowPass),
                Selector(res::Cmd_M3_Model_Colour, "colour"),
                Selector(res::Cmd_M3_Edge_Colour, "colour"),
                View_Changed(res::Cmd_M3_High),
                view(res::Cmd_M3_Medium, medium && !anti),
                View_Changed(res::Cmd_M3_Low),
                view(res::Cmd_M3_Clockwise, !anti),
                view(res::Cmd_M3_Anti_Clockwise, anti),
                view(res::Cmd_M3_Stop, !medium),
                Starts(res::Cmd_M3_Web_Site, "firefox", "https://bremtok.org"),
                Dialog(res::Cmd_M3_Info, res::Dialog_Model_Info),
                Dialog(res::Cmd_M3_About, res::Dialog_About),
            };
            Expect_Outcomes("Pendrake's 3D model", std::to_string(at), walks.back(), rows);
        }
        const std::vector<int> greyed = bremtok_test::Greyed_Items(walks.back());
        EXPECT_EQ(greyed, (std::vector<int>{res::Cmd_M3_Hidden_Lines, res::Cmd_M3_Phong}));
        for (std::size_t b = boxes; b < kit::script::Boxes().size(); ++b)
            EXPECT_EQ(kit::script::Boxes()[b].text.find("Fault"), std::string::npos) << kit::script::Boxes()[b].text;
    }
    if (pd::Model3D_State().window != 0) pd::Model3D_Close();
    // An item that shows what already shows (the render method in use, the direction turning)
    // acts from another start.
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
    EXPECT_EQ(pd::Main_Plot().mode, "multi");
}

}  // namespace
