// The kit's presentation graphs read back from the recorded drawing: each set's curve is one
// polyline through its points in its style, markers where the set has them, error bars from low
// to high, bars from the base inside the area side by side, polar points at r cos a, r sin a on
// round rings, a pie's slices summing to the full turn, and key rows inside the key area apart
// from each other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/presentation.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;
using model::Draw_Op;

class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        kit_tests::Open_Drawing_Window(400, 300);
        IGrAreaClear();
    }
    void TearDown() override { script::Reset(); }
    static std::vector<Draw_Op> Ops() { return model::S().window_surfaces[0].ops; }
    static std::vector<Draw_Op> Of(Draw_Op::Kind kind) {
        std::vector<Draw_Op> v;
        for (const Draw_Op& op : Ops())
            if (op.kind == kind) v.push_back(op);
        return v;
    }
};

const std::vector<float> xs = {1, 2, 3, 4}, ys = {2, 5, 3, 4};

TEST_F(Presentation, XYSetsByStyle) {
    struct Case {
        const char* what;
        int marker;
        bool joined;
        int polylines, marker_runs;
    } cases[] = {
        {"line alone", 0, true, 1, 0},
        {"line with markers", 223, true, 1, 1},
        {"markers alone", 224, false, 0, 1},
    };
    for (const Case& c : cases) {
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IPgNewGraph(Graph_XY, 2, 4);
        IPgArea(0.15f, 0.15f, 0.85f, 0.85f);
        IPgUnits(0, 0, 5, 6);
        IPgStyle(2, Line_Dashed, 0x00ff00, c.marker, 0xff0000, 2, Fill_Hollow);
        IPgXYPlot(2, xs, ys, c.joined);
        const auto lines = Of(Draw_Op::Kind::Polyline), runs = Of(Draw_Op::Kind::Markers);
        ASSERT_EQ(static_cast<int>(lines.size()), c.polylines) << c.what;
        ASSERT_EQ(static_cast<int>(runs.size()), c.marker_runs) << c.what;
        for (const auto& l : lines) {
            EXPECT_EQ(l.colour, 0x00ff00);
            EXPECT_EQ(l.line, Line_Dashed);
            EXPECT_EQ(l.width, 2);
            ASSERT_EQ(l.points.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(l.points[i].x, xs[i]);
                EXPECT_EQ(l.points[i].y, ys[i]);
            }
            EXPECT_EQ(l.ax1, 0.15f);
            EXPECT_EQ(l.uy2, 6);
        }
        for (const auto& r : runs) {
            EXPECT_EQ(r.colour, 0xff0000);
            EXPECT_EQ(r.marker, c.marker);
            EXPECT_EQ(r.points.size(), 4u);
        }
    }
    IPgXYPlot(3, xs, ys, true);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument) << "a set beyond the graph's";
}

TEST_F(Presentation, ErrorBarsRunFromLowToHigh) {
    IPgNewGraph(Graph_XY, 1, 4);
    IPgUnits(0, 0, 5, 6);
    const std::vector<float> low = {1.5f, 4, 2.5f, 3}, high = {2.5f, 6, 3.5f, 5};
    IPgErrorBars(1, xs, low, high);
    int vertical = 0;
    for (const Draw_Op& op : Ops())
        if (op.kind == Draw_Op::Kind::Line && op.x1 == op.x2) {
            ASSERT_LT(vertical, 4);
            EXPECT_EQ(op.x1, xs[static_cast<std::size_t>(vertical)]);
            EXPECT_EQ(op.y1, low[static_cast<std::size_t>(vertical)]);
            EXPECT_EQ(op.y2, high[static_cast<std::size_t>(vertical)]);
            ++vertical;
        }
    EXPECT_EQ(vertical, 4);
}

TEST_F(Presentation, BarsStandOnTheBaseInsideTheAreaSideBySide) {
    IPgNewGraph(Graph_Bars, 2, 4);
    IPgUnits(1, 0, 4, 6);
    for (int set : {1, 2}) IPgStyle(set, Line_Solid, set == 1 ? 0xff0000 : 0x0000ff, 0, 0, 1, Fill_Solid);
    IPgBarPlot(1, xs, ys, 0);
    IPgBarPlot(2, xs, ys, 0);
    std::vector<Draw_Op> filled;
    for (const Draw_Op& op : Of(Draw_Op::Kind::Rectangle))
        if (op.fill == Fill_Solid) filled.push_back(op);
    ASSERT_EQ(filled.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        const Draw_Op& b = filled[k];
        EXPECT_EQ(b.colour, k < 4 ? 0xff0000 : 0x0000ff);
        EXPECT_EQ(b.y1, 0);
        EXPECT_EQ(b.y2, ys[k % 4]);
        EXPECT_GE(std::min(b.x1, b.x2), 1);
        EXPECT_LE(std::max(b.x1, b.x2), 4);
    }
    // At an inner x, set 1's bar ends where set 2's begins, and they hold the x between them;
    // at the last x the pair moves inwards to end on the range.
    EXPECT_FLOAT_EQ(filled[1].x2, filled[5].x1);
    EXPECT_LT(filled[1].x1, xs[1]);
    EXPECT_GT(filled[5].x2, xs[1]);
    EXPECT_FLOAT_EQ(filled[7].x2, 4);
    EXPECT_FLOAT_EQ(filled[3].x2, filled[7].x1);
}

TEST_F(Presentation, PolarPointsOnRoundRings) {
    IPgNewGraph(Graph_Polar, 1, 3);
    IPgArea(0.1f, 0.1f, 0.8f, 0.8f);
    IPgUnitsPolar(10);
    IPgPolarAxes(5);
    const std::vector<float> r = {10, 5, 2}, a = {0, 90, 225};
    IPgPolarPlot(1, r, a);
    const auto runs = Of(Draw_Op::Kind::Markers);
    ASSERT_EQ(runs.size(), 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        const double t = a[i] * 3.14159265358979 / 180;
        EXPECT_NEAR(runs[0].points[i].x, r[i] * std::cos(t), 1e-4) << i;
        EXPECT_NEAR(runs[0].points[i].y, r[i] * std::sin(t), 1e-4) << i;
    }
    // One unit as many pixels across as up: the rings are round on the 400 x 300 target.
    const Draw_Op& p = runs[0];
    const double per_x = (p.ax2 - p.ax1) * 400 / (p.ux2 - p.ux1), per_y = (p.ay2 - p.ay1) * 300 / (p.uy2 - p.uy1);
    EXPECT_NEAR(per_x, per_y, 1e-3);
    EXPECT_FLOAT_EQ(std::min(p.ux2, p.uy2), 10);
    EXPECT_EQ(Of(Draw_Op::Kind::Circle).size(), 6u) << "rings at 2, 4, .. 10 and the rim";
}

TEST_F(Presentation, PieSlicesFillTheTurnInShares) {
    IPgNewGraph(Graph_Pie, 1, 3);
    IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
    IPgStyle(1, Line_Solid, 0x0000ff, 0, 0, 1, Fill_Solid);
    const std::vector<float> v = {1, 2, 1};
    IPgPiePlot(v, 90);
    // The fan of each slice: its triangles' angles add up to its share of the turn.
    double turn = 0;
    std::vector<int> colours;
    for (const Draw_Op& t : Of(Draw_Op::Kind::Triangle)) {
        EXPECT_EQ(t.x1, 0);
        EXPECT_EQ(t.y1, 0);
        double d = std::atan2(t.y3, t.x3) - std::atan2(t.y2, t.x2);
        if (d < 0) d += 2 * 3.14159265358979;
        turn += d;
        if (colours.empty() || colours.back() != t.colour) colours.push_back(t.colour);
    }
    EXPECT_NEAR(turn, 2 * 3.14159265358979, 1e-4);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], 0x0000ff);
    const auto tris = Of(Draw_Op::Kind::Triangle);
    EXPECT_NEAR(std::atan2(tris.front().y2, tris.front().x2), 3.14159265358979 / 2, 1e-6) << "from 90 degrees";
}

TEST_F(Presentation, KeyRowsInsideTheKeyAreaApart) {
    IPgNewGraph(Graph_XY, 3, 4);
    IPgArea(0.15f, 0.15f, 0.85f, 0.85f);
    IPgUnits(0, 0, 5, 6);
    IPgKeyArea(0.86f, 0.5f, 0.99f, 0.85f);
    WGrTextFont("Helvetica", 0.04f);
    const std::vector<std::string> names = {"a", "b", "c"};
    IPgKey(names);
    const auto texts = Of(Draw_Op::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    double last_bottom = -1;
    for (const Draw_Op& t : texts) {
        // In the target's pixels, y downwards.
        const double px = (t.ax1 + (t.x1 - t.ux1) / (t.ux2 - t.ux1) * (t.ax2 - t.ax1)) * 400;
        const double py = (1 - t.ay1 - (t.y1 - t.uy1) / (t.uy2 - t.uy1) * (t.ay2 - t.ay1)) * 300;
        double a = 0, d = 0;
        backend::Font_Extent(t.font, t.font_height, 400, 300, a, d);
        const double w = backend::Text_Width(t.font, t.font_height, t.text, 400, 300);
        EXPECT_GE(px, 0.86 * 400);
        EXPECT_LE(px + w, 0.99 * 400 + 1e-6);
        EXPECT_GE(py - a, 0.15 * 300 - 1e-6);
        EXPECT_GE(py - a, last_bottom) << t.text;
        last_bottom = py + d;
    }
    EXPECT_LE(last_bottom, 0.5 * 300 + 1e-6);
}

}  // namespace
