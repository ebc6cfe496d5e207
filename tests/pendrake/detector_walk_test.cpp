// A walk of the 2D-detector mode's tool bar, as its user meets it: the mode entered with its bar
// and pictures, a J7 scan written and read through the numor panel, then every button pressed
// from six starts (no numor, the picture, the omega scan, the cross section, the 3D plot, the
// logarithmic scale). Each acts or is greyed, with no fault box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "pendrake/detector_session.h"
#include "plotter/detector/detector_pictures.h"
#include "plotter/detector/detector_toolbar.h"
#include "resources/pendrake/detector_toolbar.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

TEST(Detector2D_Walk, EveryButtonOfTheBarActsOrIsGreyed)
{
    Detector_Session d("bar_walk");
    bremtok_test::J7_Scan scan = Tilted_Scan(1000, 4);
    scan.pixels = 256;
    d.Write_Scan(scan);
    const auto choose = [](int command) {
        kit::script::Choose_Menu(command);
        Serve_2D();
    };
    const auto program_state = [] {
        const pd::Detector2D_State& s = pd::Detector2D();
        return std::to_string(s.DisplayMode2D) + " " + std::to_string(s.ChildView2D) + " " + std::to_string(s.IntensityScale) +
               " " + std::to_string(s.SelectKind);
    };
    const int starts[] = {0, 0, res::Cmd_2D_Omega, res::Cmd_2D_Cross_Section, res::Cmd_2D_Surface, res::Cmd_2D_Logarithmic};
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // The mode as its menu command enters it: its pictures and bar installed.
        const auto prepare = [&] {
            pd::Leave_Detector2D();
            pd::Install_Detector_Pictures();
            pd::Install_Toolbar_2D();
            pd::Enter_Detector2D();
            if (k >= 1) d.Read_J7(1000, 1000);
            if (starts[k] != 0) choose(starts[k]);
            kit::script::Settle();
        };
        const std::size_t boxes = kit::script::Boxes().size();
        walks.push_back(bremtok_test::Walk_Tool_Bar(res::Toolbar_30107_Items, prepare, choose, d.Folder(), program_state));
        // Each button changes the picture's mode or scale; the selections wait for a picture
        // picked, the omega scan has no cross section or surface, and the scale in use at the
        // start does nothing.
        {
            using namespace bremtok_test;
            std::vector<Expected_Outcome> rows = {
                View_Changed(res::Cmd_2D_Contour),     View_Changed(res::Cmd_2D_Omega),
                View_Changed(res::Cmd_2D_Cross_Section), View_Changed(res::Cmd_2D_Surface),
                View_Changed(res::Cmd_2D_Linear),      View_Changed(res::Cmd_2D_Square_Root),
                View_Changed(res::Cmd_2D_Logarithmic), Greyed(res::Cmd_2D_Rectangle),
                Greyed(res::Cmd_2D_Line),
            };
            if (k == 0) rows[4] = Idle(res::Cmd_2D_Linear);
            if (starts[k] == res::Cmd_2D_Omega) rows[2] = Greyed(res::Cmd_2D_Cross_Section), rows[3] = Greyed(res::Cmd_2D_Surface);
            Expect_Outcomes("Pendrake's 2D detector", std::to_string(k), walks.back(), rows);
        }
        const std::vector<int> greyed = bremtok_test::Greyed_Items(walks.back());
        for (const int c : {res::Cmd_2D_Rectangle, res::Cmd_2D_Line})
            EXPECT_NE(std::find(greyed.begin(), greyed.end(), c), greyed.end()) << c;
        if (starts[k] == res::Cmd_2D_Omega) {
            for (const int c : {res::Cmd_2D_Cross_Section, res::Cmd_2D_Surface})
                EXPECT_NE(std::find(greyed.begin(), greyed.end(), c), greyed.end()) << c;
        }
        for (std::size_t b = boxes; b < kit::script::Boxes().size(); ++b)
            EXPECT_EQ(kit::script::Boxes()[b].text.find("Fault"), std::string::npos) << kit::script::Boxes()[b].text;
    }
    // An item that shows what already shows (Linear at the start) acts from another start.
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

}  // namespace
