// The pick tools and the spectral-line markers as a user gives them: a pattern opened from the
// File menu, a tool's command from the Calculations menu, then a click on the plot; a line ticked
// in the Tools menu, then a press that shows its marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// A peak at 30 on a flat 100 from 20 to 40 by 0.05, as an XY file of x, y and sigma.
std::string Peak_File(const User_Session& s)
{
    std::string text;
    for (int i = 0; i <= 400; ++i) {
        const double x = 20.0 + 0.05 * i;
        text += std::to_string(x) + " " + std::to_string(100.0 + 400.0 * std::exp(-std::pow((x - 30.0) / 0.3, 2))) + " 10\n";
    }
    const std::string path = (s.Window().Dir() / "peak.xy").string();
    std::ofstream(path) << text;
    return path;
}

TEST(Pendrake_Picking_By_Mouse, EachToolsCommandsSetWhatItsClickDoes)
{
    User_Session s("picking_by_mouse");
    s.Open_Pattern(Peak_File(s));
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const pd::Peak_List& p = pd::Peaks();
    const pd::Background_Points& b = pd::Background();
    // A pixel is about 0.03 degrees here.
    Menu(res::Cmd_Peak_Enable);
    Click_At(30, 500);
    EXPECT_EQ(p.npeaks, 0);  // neither Insert nor Delete chosen yet
    Menu(res::Cmd_Peak_Insert);
    Click_At(30, 500);
    ASSERT_EQ(p.npeaks, 1);
    EXPECT_NEAR(p.peak_x[0], 30.0f, 0.05f);
    Click_At(25, 110);
    EXPECT_EQ(p.npeaks, 2);
    Menu(res::Cmd_Peak_Delete);
    Click_At(30, 500);
    ASSERT_EQ(p.npeaks, 1);
    EXPECT_NEAR(p.peak_x[0], 25.0f, 0.05f);

    Menu(res::Cmd_Peak_Disabled);  // a tool is enabled while the others are off
    Menu(res::Cmd_Bkg_Enable);
    Click_At(35, 100);
    EXPECT_EQ(b.nbkg, 0);
    Menu(res::Cmd_Bkg_Insert);
    Click_At(35, 100);
    Click_At(22, 100);
    ASSERT_EQ(b.nbkg, 2);
    EXPECT_NEAR(b.bkg_x[0], 22.0f, 0.05f);
    EXPECT_NEAR(b.bkg_y[1], 100.0f, 2.0f);
    Menu(res::Cmd_Bkg_Delete);
    Click_At(35, 100);
    ASSERT_EQ(b.nbkg, 1);
    EXPECT_NEAR(b.bkg_x[0], 22.0f, 0.05f);
    EXPECT_EQ(p.npeaks, 1);  // the peak tool's table kept
    for (const std::string& box : kit::script::Box_Texts()) EXPECT_EQ(box.find("found in this position"), std::string::npos) << box;
}

TEST(Pendrake_Picking_By_Mouse, TickedSpectralLinesShowTheirMarkersUntilDisabled)
{
    User_Session s("spectral_markers");
    s.Open_Pattern(Peak_File(s));
    ASSERT_EQ(pd::Main_Plot().mode, "single");
    Menu(res::Cmd_Lines_Enable);
    Menu(res::Cmd_Line_K_Alpha2);
    Menu(res::Cmd_Line_K_Beta);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Line_K_Alpha2, kit::Item_Checked), 1);
    const pd::Spectral_Lines& l = pd::Spectral();
    EXPECT_EQ(l.show_ka2, 1);
    EXPECT_EQ(l.show_kb, 1);
    EXPECT_EQ(l.show_ka1, 0);

    // A press at 30 draws the ticked lines' markers at their own angles, and no other.
    const std::size_t before = Window_Ops().size();
    Pointer(kit::Mouse_Button_Down, Pixel_Of(30, 300));
    auto Marker_At = [&](int colour) {
        for (std::size_t i = before; i < Window_Ops().size(); ++i) {
            const kit::model::Draw_Op& op = Window_Ops()[i];
            if (op.kind == kit::model::Draw_Op::Kind::Line && op.colour == colour) return op.x1;
        }
        return -1.0f;
    };
    float x = 0, y = 0;
    pd::Graphics_To_Data(pd::Mouse_State().gx_start, pd::Mouse_State().gy_start, x, y);
    const auto Shifted = [&](float lambda) {
        return static_cast<float>(2 * std::asin(lambda / l.Lambda1 * std::sin(x / 2 * M_PI / 180)) * 180 / M_PI);
    };
    EXPECT_NEAR(Marker_At(Shown(255, 0, 255)), Shifted(l.Lambda2), 1e-3f);
    EXPECT_NEAR(Marker_At(Shown(0, 160, 0)), Shifted(l.Lambda_Kb), 1e-3f);
    EXPECT_EQ(Marker_At(Shown(255, 255, 0)), -1.0f);
    Pointer(kit::Mouse_Button_Up, Pixel_Of(30, 300));

    Menu(res::Cmd_Lines_Disabled);
    EXPECT_EQ(l.show_ka2 + l.show_kb + l.show_ka1 + l.show_la1w, 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Line_K_Alpha2, kit::Item_Checked), 0);
}

}  // namespace
