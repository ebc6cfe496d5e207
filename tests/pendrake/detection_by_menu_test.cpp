// Peak detection as a user runs it from the Peaks menu on the shipped PbSO4 counts: the peaks
// found over the whole range hold scipy's find_peaks(prominence=200) of the same counts
// (tests/pendrake/fixtures/detection/find_peaks.txt, scripts/make_pendrake_detection_fixtures.py),
// the weak ones at high angles too; the status bar counts the peaks found and inserted, each
// peak is marked by a short tick above its top (not a line from the frame's foot), and nothing
// is written to the working folder. After a zoom the ticks of the peaks outside it are cut at the
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/model.h"
#include "plotter/plot/picking.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/picking_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
using kit::model::Draw_Op;

std::vector<float> Scipy_Peaks()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/detection/find_peaks.txt");
    std::string word, name;
    int count = 0;
    while (in >> word >> name >> count) {
        std::vector<float> v;
        for (int i = 0; i < count; ++i) {
            double p = 0;
            in >> p;
            v.push_back(static_cast<float>(p));
        }
        if (name == "PBSO4_prominence_200") return v;
    }
    return {};
}

bool Near(const std::vector<float>& set, float x)
{
    return std::any_of(set.begin(), set.end(), [x](float s) { return std::abs(s - x) <= 0.05f; });
}

TEST(Pendrake_Detection_By_Menu, TheStatusCountsThePeaksAndTicksMarkTheirTops)
{
    User_Session s("detect_by_menu");
    const auto before = std::filesystem::directory_iterator(std::filesystem::current_path());
    std::size_t files_before = 0;
    for (const auto& e : before) files_before += e.is_regular_file();
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Menu(res::Cmd_Peak_Enable);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: 0 peaks");
    kit::script::Choose_Menu(res::Cmd_Peak_Auto);
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    Pump();
    const int n = pd::Peaks().npeaks;
    ASSERT_GT(n, 10);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: " + std::to_string(n) + " peaks");
    // Against scipy: most of its peaks, most of them above 100 degrees too, few others.
    const std::vector<float> scipy = Scipy_Peaks();
    ASSERT_EQ(scipy.size(), 87u);
    const std::vector<float> found(pd::Peaks().peak_x.begin(), pd::Peaks().peak_x.begin() + n);
    int agree = 0, high = 0, high_agree = 0, others = 0;
    for (float x : scipy) {
        agree += Near(found, x);
        high += x > 100.8f;
        high_agree += x > 100.8f && Near(found, x);
    }
    for (float x : found) others += !Near(scipy, x);
    EXPECT_GE(agree, 74) << "of " << scipy.size();
    EXPECT_EQ(high, 15);
    EXPECT_GE(high_agree, 10);
    EXPECT_LE(others, n / 5);
    std::size_t files_after = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) files_after += e.is_regular_file();
    EXPECT_EQ(files_after, files_before) << "a detection writes no file";

    // The marks: per peak one short vertical red line (the model keeps 0xRRGGBB), above its top.
    int ticks = 0;
    auto count = [&](const kit::model::Surface& surface) {
        for (const Draw_Op& op : surface.ops)
            if (op.kind == Draw_Op::Kind::Line && op.colour == 0xc80000) {
                ++ticks;
                EXPECT_EQ(op.x1, op.x2);
            }
    };
    for (const auto& [id, surface] : kit::model::S().window_surfaces) count(surface);
    for (const auto& [id, surface] : kit::model::S().bitmaps) count(surface);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(ticks % n, 0);

    // A click with Insert peak adds one, and the count follows.
    Menu(res::Cmd_Peak_Insert);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: Insert peak, " + std::to_string(n) + " peaks");
    Click_At(45.0f, 500.0f);
    EXPECT_EQ(pd::Peaks().npeaks, n + 1);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: Insert peak, " + std::to_string(n + 1) + " peaks");
}

// Peaks found over the whole pattern, then a zoom onto a part: every tick is drawn cut at the
// plot's frame, the ticks of the peaks left and right of the zoom among them.
TEST(Pendrake_Detection_By_Menu, TicksOfPeaksOutsideAZoomAreCutAtTheFrame)
{
    User_Session s("detect_zoomed");
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Menu(res::Cmd_Peak_Enable);
    kit::script::Choose_Menu(res::Cmd_Peak_Auto);
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    Pump();
    ASSERT_GT(pd::Peaks().npeaks, 10);
    Drag(30.0f, 100.0f, 40.0f, 17000.0f);
    const pd::Drawing_Space& sp = pd::Space();
    int outside = 0, ticks = 0;
    for (const Draw_Op& op : kit::model::S().window_surfaces[0].ops) {
        if (op.kind != Draw_Op::Kind::Line || op.colour != 0xc80000) continue;
        ++ticks;
        EXPECT_TRUE(op.clip) << op.x1;
        EXPECT_FLOAT_EQ(op.ax1, sp.area_x1);
        EXPECT_FLOAT_EQ(op.ax2, sp.area_x2);
        EXPECT_FLOAT_EQ(op.ay1, sp.area_y1);
        EXPECT_FLOAT_EQ(op.ay2, sp.area_y2);
        outside += op.x1 < op.ux1 || op.x1 > op.ux2;
    }
    EXPECT_EQ(ticks, pd::Peaks().npeaks);
    EXPECT_GT(outside, ticks / 2);
}

}  // namespace
