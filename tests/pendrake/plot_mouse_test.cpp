// The main plot's mouse on the display lists: the read-out fields, two exclusive-or rectangles
// a move and no profile redrawn, the zoom only beyond 0.002 in x, the flat drag, the right
// click by mode, the zoomed tick labels apart, the spectral-line markers against numpy, the pattern under the pointer and
// the clicks handed to the picking tools.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mouse_pixels.h"
#include "plot_session.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_mouse.h"

namespace {

using namespace pendrake_test;
using Kind = kit::model::Draw_Op::Kind;
namespace res = bremtok::resources::pendrake;

// Profiles of the given x ranges (step 1 unless given), y = 10 x + 1.
struct Mouse_Session : Plot_Session {
    // Each pair is the first and last x of one profile, loaded in the order given, so the number
    // of pairs also decides whether the plot ends up in single or multi mode.
    explicit Mouse_Session(std::initializer_list<std::pair<float, float>> ranges, float step = 1.0f)
    {
        kit::script::Resize_Window(0, Width, Height);
        kit::script::Settle();
        // Mouse state, marker switches and picking switches are global and outlive a test, so a
        // drag or tool left active by an earlier one is wiped here.
        pd::Mouse_State() = pd::Plot_Mouse_State{};
        pd::Spectral_Lines& l = pd::Spectral();
        l.lines_enabled = false;
        l.show_ka1 = l.show_ka2 = l.show_kb = l.show_la1w = 0;
        pd::Picking() = pd::Pick_Switches{};
        pd::Set_Mode_None();
        for (auto [lo, hi] : ranges) {
            pd::Diffraction_Pattern_Type p = Pattern("2theta", {});
            // Rounding is needed because the float quotient can fall just short: 10.7 less 10 over
            // 0.01 gives about 69.99998, which truncation would turn into 69. Rounded to 70, the
            // inclusive loop makes 71 points.
            const int n = static_cast<int>(std::lround((hi - lo) / step));
            // Each x is worked out from the start and not by repeated addition, so rounding errors
            // do not pile up along the profile.
            for (int i = 0; i <= n; ++i) p.X.push_back(lo + step * static_cast<float>(i));
            for (float x : p.X) p.Y.push_back(10.0f * x + 1.0f);
            p.Num_Points = static_cast<int>(p.X.size());
            p.X_Min = lo, p.X_Max = hi;
            Ranged(p);
            Load(p, Info("p.dat"));
        }
        // Drawn once, after the last profile is loaded, so the limits cover them all.
        pd::Plot_ReMake();
    }
};

// The window operations drawn from index from on.
std::vector<kit::model::Draw_Op> Since(std::size_t from)
{
    // The start is clamped to the list's size. After a redraw the list can be shorter than the
    // remembered index, and the result is then empty instead of a range that runs backwards.
    const auto& ops = Window_Ops();
    return {ops.begin() + static_cast<std::ptrdiff_t>(std::min(from, ops.size())), ops.end()};
}

TEST(Pendrake_Mouse, ReadOutFieldsAndTheProfileIndex)
{
    // The first profile has 31 points from 20 to 50. At 5 the pointer is before it and N stays at
    // 1; at 35.5 the last point passed is x = 35, the 16th; at 100 it is past the end and N stays
    // at 31.
    Mouse_Session s({{20, 50}, {0, 10}, {60, 140}});
    struct Case {
        float x;
        std::string n;
    };
    // N counts on profile 1 whichever profile lies under the pointer.
    for (const Case& c : {Case{5, " N=      1"}, Case{35.5f, " N=     16"}, Case{100, " N=     31"}}) {
        Mouse(kit::Mouse_Move, Px(c.x), Py(500));
        EXPECT_EQ(kit::Status_Bar_Text(2), c.n) << c.x;
        EXPECT_TRUE(pd::Mouse_State().pointer_inside);
    }
    EXPECT_EQ(kit::Status_Bar_Text(3), " X=     100.0000");
    EXPECT_EQ(kit::Status_Bar_Text(4).substr(0, 4), " Y= ");
    // The value is read back from a whole pixel, hence the tolerance of 3 in y.
    EXPECT_NEAR(std::stof(kit::Status_Bar_Text(4).substr(4)), 500.0f, 3.0f);
    // A raw pixel, not one converted from plot units. Outside the frame the three fields are set
    // to a single blank, not to an empty string.
    Mouse(kit::Mouse_Move, 20, Py(500));  // left of the frame
    EXPECT_FALSE(pd::Mouse_State().pointer_inside);
    for (int f : {2, 3, 4}) EXPECT_EQ(kit::Status_Bar_Text(f), " ");
}

TEST(Pendrake_Mouse, DragDrawsTwoXorRectanglesAMoveThenZooms)
{
    struct Case {
        float x0, y0, x1, y1;
    };
    // The same box is dragged from opposite corners. Both must give x from 20 to 30 and y from 200
    // to 300, so the limits are sorted whichever way the drag goes.
    for (const Case& c : {Case{20, 300, 30, 200}, Case{30, 200, 20, 300}}) {
        Mouse_Session s({{0, 100}});
        const std::size_t profile_ops = Bitmap_Ops().size();
        Mouse(kit::Mouse_Button_Down, Px(c.x0), Py(c.y0));
        EXPECT_TRUE(kit::model::S().enabled[kit::Mouse_Button_Up]);
        for (float t : {0.3f, 0.6f, 1.0f}) {
            const std::size_t before = Window_Ops().size();
            Mouse(kit::Mouse_Move, Px(c.x0 + t * (c.x1 - c.x0)), Py(c.y0 + t * (c.y1 - c.y0)));
            const auto ops = Since(before);
            // One rectangle removes the band of the step before and the other draws the new one,
            // as drawing twice in exclusive-or restores what was there. The count is two from the
            // first move on.
            ASSERT_EQ(ops.size(), 2u);
            for (const auto& op : ops) {
                EXPECT_EQ(op.kind, Kind::Rectangle);
                EXPECT_EQ(op.mode, kit::Plot_Xor);
                EXPECT_EQ(op.colour, Shown(255, 255, 0));
            }
            // The stored bitmap must not grow during a drag, which shows that the moves draw into
            // the window alone.
            EXPECT_EQ(pd::Main_Plot().plot_bitmap != 0 ? Bitmap_Ops().size() : 0u, profile_ops);
            EXPECT_EQ(kit::model::S().pen.mode, kit::Plot_Normal);  // an expose between moves puts the bitmap back plainly
        }
        Mouse(kit::Mouse_Button_Up, Px(c.x1), Py(c.y1));
        EXPECT_FALSE(kit::model::S().enabled[kit::Mouse_Button_Up]);
        EXPECT_EQ(pd::Mouse_State().drag_active, 0);
        // A reference to the live plot, so it shows the limits after the release.
        const pd::Main_Plot_Type& m = pd::Main_Plot();
        EXPECT_NEAR(m.xmin_win, 20, 0.2f);
        EXPECT_NEAR(m.xmax_win, 30, 0.2f);
        EXPECT_NEAR(m.ymin_win, 200, 2);
        EXPECT_NEAR(m.ymax_win, 300, 2);
        // Compared exactly: after the redraw the drawn limit is the zoom limit itself.
        EXPECT_EQ(m.xmin_drawn, m.xmin_win);
        EXPECT_EQ(Window_Ops().front().kind, Kind::Bitmap);  // the band is gone with the redraw
        // The zoomed axes keep their tick labels apart.
        const auto& bitmap = kit::model::S().bitmaps[m.plot_bitmap];
        std::vector<Box> labels;
        for (const auto& op : bitmap.ops)
            if (op.kind == Kind::Text) labels.push_back(Text_Box(op, bitmap.width, bitmap.height));
        // Guards the loop below, which would pass without testing anything if few or no labels
        // were found.
        ASSERT_GE(labels.size(), 6u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(labels[i].Meets(labels[j])) << i << " / " << j;
    }
}

TEST(Pendrake_Mouse, ZoomOnlyBeyondTwoThousandthsInX)
{
    struct Case {
        int dx, dy;
        bool zooms, keeps_y;
    };
    // 700 pixels over 0.7 in x: one pixel is 0.001.
    for (const Case& c : {Case{1, 300, false, true}, Case{0, 0, false, true}, Case{3, 200, true, false},
                          Case{200, 0, true, true}}) {
        // The fine step gives this narrow range 71 points to draw, where a step of 1 would leave
        // two.
        Mouse_Session s({{10.0f, 10.7f}}, 0.01f);
        // A copy, as the limits are compared with their old values after the drag.
        const pd::Main_Plot_Type before = pd::Main_Plot();
        const int x = 400, y = 300;
        // A drag of 1 pixel spans 0.001 and does not zoom, however tall it is; 3 pixels span 0.003
        // and do. The flat drag of 200 pixels zooms x to 0.2 and leaves y alone, since it has no
        // height to zoom to.
        Mouse(kit::Mouse_Button_Down, x, y);
        Mouse(kit::Mouse_Move, x + c.dx, y + c.dy);
        Mouse(kit::Mouse_Button_Up, x + c.dx, y + c.dy);
        const pd::Main_Plot_Type& m = pd::Main_Plot();
        EXPECT_EQ(m.xmin_win != before.xmin_win, c.zooms) << c.dx;
        if (c.zooms) {
            EXPECT_NEAR(m.xmax_win - m.xmin_win, 0.001f * static_cast<float>(c.dx), 2e-4f) << c.dx;
        }
        EXPECT_EQ(m.ymin_win == before.ymin_win && m.ymax_win == before.ymax_win, c.keeps_y) << c.dx;
        // A click puts the stored bitmap back: the window shows the bitmap alone, band gone.
        if (!c.zooms) {
            EXPECT_EQ(Window_Ops().size(), Bitmap_Ops().size() + 1) << c.dx;
        }
        EXPECT_EQ(Window_Ops().front().kind, Kind::Bitmap);
    }
}

TEST(Pendrake_Mouse, RightClickRestoresByMode)
{
    Mouse_Session s({{0, 100}});
    pd::Main_Plot_Type& m = pd::Main_Plot();
    // Only the wanted limits are changed, with no redraw. The drawn limit checked after the click
    // therefore shows that the click both reset the range and drew it.
    m.xmin_win = 40, m.xmax_win = 50;
    Mouse(kit::Mouse_Button_Down, 500, 400, pd::Right_Button);
    EXPECT_EQ(m.mode, "single");
    EXPECT_FLOAT_EQ(m.xmin_drawn, 0);
    // The profile runs from y = 1 to 1001, and 5 percent of that span is added as a margin: 1051
    // at the top, and -49 at the bottom as checked further down.
    EXPECT_FLOAT_EQ(m.ymax_win, 1001 + 0.05f * 1000);

    // The same click must restore the full range here without leaving the calculation mode, so all
    // four limits are narrowed first.
    pd::Set_Mode_Calculation(3);
    m.xmin_win = 40, m.xmax_win = 50, m.ymin_win = 3, m.ymax_win = 4;
    Mouse(kit::Mouse_Button_Down, 500, 400, pd::Right_Button);
    EXPECT_EQ(m.mode, "calculation");
    EXPECT_FLOAT_EQ(m.xmin_win, 0);
    EXPECT_FLOAT_EQ(m.xmax_win, 100);
    EXPECT_FLOAT_EQ(m.ymin_win, 1 - 0.05f * 1000);
    EXPECT_FLOAT_EQ(m.ymax_win, 1001 + 0.05f * 1000);
    EXPECT_FLOAT_EQ(m.xmax_drawn, 100);
}

// One row for each line of the fixture, read until the first item that is not a number. A missing
// file gives no rows, which the caller catches by asserting that there are three.
std::vector<std::vector<float>> Marker_Rows()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/detection/markers.txt");
    std::vector<std::vector<float>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::vector<float> r;
        for (double v; s >> v;) r.push_back(static_cast<float>(v));
        rows.push_back(r);
    }
    return rows;
}

TEST(Pendrake_Mouse, SpectralMarkersFollowThePointer)
{
    Mouse_Session s({{0, 140}});
    pd::Spectral_Lines& l = pd::Spectral();
    l.lines_enabled = true;
    l.show_ka1 = l.show_ka2 = l.show_kb = l.show_la1w = 1;
    const auto rows = Marker_Rows();
    ASSERT_EQ(rows.size(), 3u);
    const int colours[] = {Shown(255, 255, 0), Shown(255, 0, 255), Shown(0, 160, 0), Shown(0, 255, 255)};  // the kit's green
    // Checks one set of four markers against one row: vertical lines over the full drawn height,
    // in the order of the colours above. A failed assertion in here leaves only the lambda, so the
    // test goes on.
    auto Check = [&](const std::vector<kit::model::Draw_Op>& ops, const std::vector<float>& row) {
        ASSERT_EQ(ops.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ops[i].kind, Kind::Line);
            EXPECT_EQ(ops[i].mode, kit::Plot_Xor);
            EXPECT_EQ(ops[i].colour, colours[i]);
            EXPECT_NEAR(ops[i].x1, row[i], 2e-3f) << "marker " << i << " at " << row[0];
            EXPECT_EQ(ops[i].x1, ops[i].x2);
            EXPECT_FLOAT_EQ(ops[i].y1, pd::Main_Plot().ymin_drawn);
            EXPECT_FLOAT_EQ(ops[i].y2, pd::Main_Plot().ymax_drawn);
        }
    };
    std::size_t before = Window_Ops().size();
    Mouse(kit::Mouse_Button_Down, Px(30), 400);
    Check(Since(before), rows[0]);
    for (std::size_t k = 1; k < 3; ++k) {
        before = Window_Ops().size();
        // The first value of a row serves both as the pointer's x and as the place of the first
        // marker, so that marker stands under the pointer and the other three follow from it.
        Mouse(kit::Mouse_Move, Px(rows[k][0]), 400);
        const auto ops = Since(before);
        // Eight lines for each move: four at the old places, which exclusive-or erases, then four
        // at the new ones. The order matters to the two checks below.
        ASSERT_EQ(ops.size(), 8u);
        Check({ops.begin(), ops.begin() + 4}, rows[k - 1]);  // the previous ones again: removed
        Check({ops.begin() + 4, ops.end()}, rows[k]);
    }
    before = Window_Ops().size();
    // Past the last x of 140 nothing is drawn or erased, so the markers of the last valid move
    // stay on the screen.
    Mouse(kit::Mouse_Move, Px(145), 400);  // beyond the plot's x extent
    EXPECT_EQ(Window_Ops().size(), before);
    const pd::Main_Plot_Type kept = pd::Main_Plot();
    // The release is made far from the last markers. They must be erased where they were drawn,
    // not at the release point, or exclusive-or would leave both sets visible. The index taken
    // before the ignored move still holds, as that move added nothing.
    Mouse(kit::Mouse_Button_Up, Px(10), 400);
    Check(Since(before), rows[2]);
    // With the marker lines on, going from 30 at the press to 10 at the release is no zoom.
    EXPECT_EQ(pd::Main_Plot().xmin_win, kept.xmin_win);
    EXPECT_EQ(pd::Main_Plot().xmax_win, kept.xmax_win);
}

TEST(Pendrake_Mouse, MultiClickNamesThePatternUnderThePointer)
{
    Mouse_Session s({{20, 50}, {0, 10}, {60, 140}, {60, 140}});
    // Profiles 3 and 4 share their x range, so the fourth is made flat at 650 to give the pointer
    // two distances to compare.
    pd::Loaded().Profiles[3].Y.assign(pd::Loaded().Profiles[3].Y.size(), 650.0f);
    ASSERT_EQ(pd::Main_Plot().mode, "multi");
    struct Case {
        float x, y;
        std::string shown;
    };
    // Near 70 profile 3 reads about 700 and profile 4 650.
    for (const Case& c : {Case{70.5f, 690, "Pointed Pattern    3"}, Case{70.5f, 660, "Pointed Pattern    4"},
                          Case{55, 500, "Pointed Pattern    0"}}) {
        Mouse(kit::Mouse_Move, Px(c.x), Py(c.y));
        Mouse(kit::Mouse_Button_Down, Px(c.x), Py(c.y));
        Mouse(kit::Mouse_Button_Up, Px(c.x), Py(c.y));
        EXPECT_EQ(kit::Status_Bar_Text(2), c.shown) << c.x << " " << c.y;
    }
    // At 70.5 profile 3 reads 701 (its point 11): equal distances keep the first profile.
    EXPECT_EQ(pd::Pointed_Pattern(70.5f, 675.5f), 3);
    // The halfway height between 701 and 650 is 675.5. A tenth below it profile 3 is 25.6 away and
    // profile 4 is 25.4, so the choice changes over.
    EXPECT_EQ(pd::Pointed_Pattern(70.5f, 675.4f), 4);
}

TEST(Pendrake_Mouse, CalculationClicksGoToThePickingTools)
{
    Mouse_Session s({{0, 100}});
    pd::Set_Mode_Calculation(3);
    // The insert switch comes after the mode and decides what a click does: here it adds a
    // background point at the pointer, in plot units.
    pd::Set_Pick_Switch(res::Cmd_Bkg_Insert);
    Mouse(kit::Mouse_Move, Px(40), Py(300));
    Mouse(kit::Mouse_Button_Down, Px(40), Py(300));
    Mouse(kit::Mouse_Button_Up, Px(40), Py(300));
    // Asserted, since the lines below read the first point.
    ASSERT_EQ(pd::Background().nbkg, 1);
    EXPECT_NEAR(pd::Background().bkg_x[0], 40, 0.2f);
    EXPECT_NEAR(pd::Background().bkg_y[0], 300, 2);
    // Outside the drawn limits a click is ignored.
    Mouse(kit::Mouse_Move, 20, Py(300));
    Mouse(kit::Mouse_Button_Down, 20, Py(300));
    Mouse(kit::Mouse_Button_Up, 20, Py(300));
    EXPECT_EQ(pd::Background().nbkg, 1);

    // With tool 1 two clicks mark the fitting region, the first its left edge and the second its
    // right.
    pd::Set_Mode_Calculation(1);
    for (float x : {10.0f, 90.0f}) {
        Mouse(kit::Mouse_Move, Px(x), Py(300));
        Mouse(kit::Mouse_Button_Down, Px(x), Py(300));
        Mouse(kit::Mouse_Button_Up, Px(x), Py(300));
    }
    EXPECT_TRUE(pd::Fit_Peaks().region.left_set);
    EXPECT_TRUE(pd::Fit_Peaks().region.right_set);
    EXPECT_NEAR(pd::Fit_Peaks().region.xr_fit, 90, 0.2f);
}

}  // namespace
