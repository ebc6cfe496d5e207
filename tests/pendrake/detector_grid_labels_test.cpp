// The 2D-detector mode as its user meets it: a J7 omega scan read through the numor panel and
// reciprocal space chosen in its view list; the grid's box starts from the scan's reflection (an
// omega scan has no hkl end), each plane is labelled with what its cells hold; the panel is
// titled after the mode; the omega-scan display greys the child views that draw from a picture,
// and the selection buttons, greyed, only show the tool in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "pendrake/detector_session.h"
#include "plotter/detector/detector_toolbar.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/reciprocal_grid.h"
#include "resources/pendrake/detector_toolbar.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

bremtok_test::J7_Scan Omega_Scan()
{
    bremtok_test::J7_Scan s = Tilted_Scan(1000, 6);
    s.pixels = 256;
    return s;
}

// The mode entered again as its menu command enters it, with its tool bar, and the scan read.
void Enter_With_Bar_And_Read(Detector_Session& d)
{
    pd::Leave_Detector2D();
    pd::Install_Toolbar_2D();
    pd::Enter_Detector2D();
    d.Write_Scan(Omega_Scan());
    d.Read_J7(1000, 1000);
}

void Command(int command)
{
    kit::Message m;
    m.value1 = command;
    pd::Detector2D_Message(kit::Menu_Select, m);
}

std::array<float, 3> HKL_At(int x, int y, int f)
{
    halvane::math3d::Vec3_SP h{};
    EXPECT_TRUE(pd::Pixel_HKL(x, y, f, h));
    return {h[0], h[1], h[2]};
}

TEST(Detector2D_Grid, TheBoxStartsFromTheReflectionAndEachPlaneIsLabelledWithWhatItHolds)
{
    Detector_Session d("grid_labels");
    pd::Install_Toolbar_2D();  // the grid's builder, as the menu command installs it
    EXPECT_EQ(kit::script::Dialog_Title(res2d::Dialog_Numor_Panel), "Graphics in 2D");
    d.Write_Scan(Omega_Scan());
    d.Read_J7(1000, 1000);
    ASSERT_EQ(pd::Detector2D().NumorIndex, 1);
    Detector_Session::Choose(res2d::Panel_View, 2);  // reciprocal space
    const pd::Detector2D_State& s = pd::Detector2D();
    const pd::Reciprocal_Grid_State& g = pd::Reciprocal_Grid();
    ASSERT_GT(s.SectionsH * s.SectionsK * s.SectionsL, 0);

    // The box: the reflection and the block's eight corners, nothing else (no zero hkl end).
    const int nx = halvane::sxtal::Detector_Geometry.Pixels_X, ny = halvane::sxtal::Detector_Geometry.Pixels_Y;
    std::array<float, 3> low = {1.6f, -0.4f, 2.5f}, high = low;
    for (int f : {1, 6})
        for (int x : {1, nx})
            for (int y : {1, ny}) {
                const auto h = HKL_At(x, y, f);
                for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], h[c]), high[c] = std::max(high[c], h[c]);
            }
    bool zero_outside = false;
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(g.GridHKLMin[c], low[c]) << c;
        EXPECT_FLOAT_EQ(g.GridHKLMax[c], high[c]) << c;
        zero_outside = zero_outside || low[c] > 0 || high[c] < 0;
    }
    EXPECT_TRUE(zero_outside);  // the case tells a box from the reflection from one reaching to 0

    // Each plane's label is the centre of the readings its cells hold: a reading goes to cell
    // nint((h - min) / step), so the label of that cell lies within half a step of it.
    const std::vector<float>* labels[3] = {&s.QH_Values, &s.QK_Values, &s.QL_Values};
    for (const auto& [x, y, f] : {std::array{nx / 2, ny / 2, 3}, std::array{nx / 3, 2 * ny / 3, 2}, std::array{nx - 5, 7, 5}}) {
        const auto h = HKL_At(x, y, f);
        for (int c = 0; c < 3; ++c) {
            const long i = std::lround((h[c] - g.GridHKLMin[c]) / g.GridSteps[c]);
            if (i < 1 || i > static_cast<long>(labels[c]->size())) continue;
            EXPECT_LE(std::fabs((*labels[c])[static_cast<std::size_t>(i - 1)] - h[c]), 0.5f * g.GridSteps[c] * 1.001f)
                << "axis " << c << " pixel " << x << " " << y << " " << f;
        }
    }
}

TEST(Detector2D_Grid, TheOmegaScanDisplayGreysTheChildViews)
{
    Detector_Session d("omega_display");
    Enter_With_Bar_And_Read(d);
    auto Enabled = [](int c) { return kit::WMenuGetState(c, kit::Item_Enabled) == 1; };
    EXPECT_TRUE(Enabled(res::Cmd_2D_Cross_Section) && Enabled(res::Cmd_2D_Surface));
    Command(res::Cmd_2D_Omega);
    EXPECT_FALSE(Enabled(res::Cmd_2D_Cross_Section));
    EXPECT_FALSE(Enabled(res::Cmd_2D_Surface));
    Command(res::Cmd_2D_Contour);
    EXPECT_TRUE(Enabled(res::Cmd_2D_Cross_Section) && Enabled(res::Cmd_2D_Surface));
    // A read after the omega display gives them back too.
    Command(res::Cmd_2D_Omega);
    d.Read_J7(1000, 1000);
    EXPECT_TRUE(Enabled(res::Cmd_2D_Cross_Section) && Enabled(res::Cmd_2D_Surface));
}

TEST(Detector2D_Grid, TheSelectionButtonsOnlyShowTheToolInUse)
{
    Detector_Session d("selection_buttons");
    Enter_With_Bar_And_Read(d);
    auto Checked = [](int c) { return kit::WMenuGetState(c, kit::Item_Checked) == 1; };
    // Greyed, so a click cannot toggle them; the cross section's line tool shows on them.
    for (const bool section : {false, true}) {
        if (section) Command(res::Cmd_2D_Cross_Section);
        for (const int c : {res::Cmd_2D_Rectangle, res::Cmd_2D_Line})
            EXPECT_EQ(kit::WMenuGetState(c, kit::Item_Enabled), 0) << c;
        EXPECT_EQ(Checked(res::Cmd_2D_Line), section);
        EXPECT_EQ(Checked(res::Cmd_2D_Rectangle), !section);
        EXPECT_EQ(pd::Detector2D().SelectKind, section ? 1 : 0);
    }
}

}  // namespace
