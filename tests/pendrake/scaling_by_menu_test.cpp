// A Y scaling as a user makes it on the shipped PbSO4 counts: the menu command, the profiles
// ticked and OK, then the pivot and the factor dragged on the plot; the y window then holds the
// scaled counts over the x window with its 5 % margin, in the redrawn picture too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/pendrake/editing_dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

TEST(Pendrake_Scaling_By_Menu, ScalingYRefitsTheYRangeToTheScaledCounts)
{
    User_Session s("scaling_y");
    const std::string dat = std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat";
    s.Open_Pattern(dat, res::Data_Format_Buttons[9]);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    // Down below the counts' old least value first (its stale limit would hold the top), then up.
    const struct {
        float factor, at;  // the drag's start as a fraction of the y window
    } cases[] = {{0.002f, 0.95f}, {3.0f, 0.3f}};
    for (const auto [factor, at] : cases) {
        kit::script::Choose_Menu(res::Cmd_Scaling_Y);
        Press(res::Dialog_Scaling_Y, res::Editing_Select_All);
        Press(res::Dialog_Scaling_Y, kit::Common_OK);
        Pump();
        ASSERT_EQ(p.mouse_action, 4) << "the dialog hands the scaling to the mouse";
        const float x = 0.5f * (p.xmin_win + p.xmax_win), y0 = at * p.ymax_win + (1 - at) * p.ymin_win;
        Click_At(x, y0);
        kit::script::Answer(kit::Common_Yes);
        const float top = pd::Loaded().Profiles[0].Y_Max;
        Drag(x, y0, x, factor * y0);
        ASSERT_EQ(p.mouse_action, 0);
        float lo = 1e30f, hi = -1e30f;
        const pd::Diffraction_Pattern_Type& d = pd::Loaded().Profiles[0];
        for (int i = 0; i < d.Num_Points; ++i)
            if (d.X[static_cast<std::size_t>(i)] > p.xmin_win && d.X[static_cast<std::size_t>(i)] < p.xmax_win)
                lo = std::min(lo, d.Y[static_cast<std::size_t>(i)]), hi = std::max(hi, d.Y[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(hi / top, factor, 0.5f * factor) << "scaled by the drag";
        const float margin = 0.05f * (hi - lo);
        EXPECT_NEAR(p.ymax_win, hi + margin, 1e-3f * (hi - lo)) << factor;
        EXPECT_NEAR(p.ymin_win, lo - margin, 1e-3f * (hi - lo)) << factor;
        EXPECT_FLOAT_EQ(p.ymax_drawn, p.ymax_win) << factor;
        EXPECT_FLOAT_EQ(p.ymin_drawn, p.ymin_win) << factor;
    }
}

}  // namespace
