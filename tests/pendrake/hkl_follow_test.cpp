// The HKL generator's markers follow the x range shown, as a user meets it: a scan with its
// wavelength (the engine's UXD fixture) opened from the File menu, the range zoomed by a drag, HKL Gen chosen from the Tools menu and its
// set-up OKed, the cell typed and Start clicked; then an unzoom and a zoom by the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// The markers the window shows: their x positions.
std::vector<float> Markers()
{
    std::vector<float> x;
    for (const kit::model::Draw_Op* op : Lines(Window_Ops(), Shown(0, 128, 0))) x.push_back(op->x1);
    return x;
}

TEST(Pendrake_HKLGen_Follow, TheMarkersFollowTheShownRangeAfterAnUnzoomAndAZoom)
{
    User_Session s("hkl_follow");
    pd::HKLGen() = pd::HKLGen_Settings{};  // as a start has it
    pd::HKLGen_List().clear();
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/BT86_.UXD");
    ASSERT_EQ(pd::Main_Plot().mode, "single");
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    const float full_min = p.xmin_win, full_max = p.xmax_win;
    const float low = p.ymin_win + 0.1f * (p.ymax_win - p.ymin_win), high = p.ymax_win - 0.1f * (p.ymax_win - p.ymin_win);
    Drag(20, low, 30, high);
    ASSERT_NEAR(p.xmin_win, 20, 0.1f);
    ASSERT_NEAR(p.xmax_win, 30, 0.1f);

    kit::script::Choose_Menu(res::Cmd_HKL_Gen);
    Press(res::Dialog_HKLGen_Setup, kit::Common_OK);  // the pattern's wavelength and the group offered
    Pump();
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_HKLGen));
    ASSERT_EQ(p.calc_tool, 4);
    // The group offered is orthorhombic: its three edges typed, its angles held at 90 degrees.
    EXPECT_EQ(pd::HKLGen().hkl_crystal_system.trimmed(), "Orthorhombic");
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(kit::Field_State(res::HKLGen_Cell[k]), k < 3 ? kit::Field_Enabled : kit::Field_Read_Only) << k;
    for (const auto& [k, value] : {std::pair{0, "8.48"}, {1, "5.40"}, {2, "6.96"}})
        kit::script::Type(res::Dialog_HKLGen, res::HKLGen_Cell[static_cast<std::size_t>(k)], value);
    kit::script::Click(res::Dialog_HKLGen, res::HKLGen_Start);
    Pump();
    ASSERT_GT(pd::nhkl_gen(), 2);
    EXPECT_FLOAT_EQ(pd::HKLGen().hkl_b, 5.40f);  // the cell typed
    auto Within = [&](const std::vector<float>& x, float lo, float hi) {
        return std::all_of(x.begin(), x.end(), [&](float v) { return lo <= v && v <= hi; });
    };
    auto Positions = [] {
        std::vector<float> x;
        for (const auto& r : pd::HKLGen_List()) x.push_back(r.pos);
        return x;
    };
    EXPECT_TRUE(Within(Positions(), p.xmin_win, p.xmax_win));

    // The right button's unzoom: the list is made for the whole range, and so drawn.
    Pointer(kit::Mouse_Button_Down, Pixel_Of(25, low), pd::Right_Button);
    ASSERT_NEAR(p.xmin_win, full_min, 1e-3f);
    ASSERT_NEAR(p.xmax_win, full_max, 1e-3f);
    std::vector<float> x = Positions();
    EXPECT_TRUE(Within(x, p.xmin_win, p.xmax_win));
    EXPECT_LT(*std::min_element(x.begin(), x.end()), 18.0f);
    EXPECT_GT(*std::max_element(x.begin(), x.end()), 32.0f);
    EXPECT_EQ(Markers(), x);

    // A zoom by a drag: the list narrows to the new range.
    Drag(33, low, 38, high);
    ASSERT_NEAR(p.xmin_win, 33, 0.1f);
    x = Positions();
    ASSERT_FALSE(x.empty());
    EXPECT_TRUE(Within(x, p.xmin_win, p.xmax_win));
    EXPECT_EQ(Markers(), x);
}

}  // namespace
