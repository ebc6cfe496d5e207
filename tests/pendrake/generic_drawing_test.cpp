// The generic graphs read back from the window's display list: the ranges each kind takes from
// the data, error bars of E/2 each side, set 13 in the style of set 1, bars from 0, the pie of
// set 1 only, and the texts (tick labels, legends, title, key) apart from each other and outside
// the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generic_session.h"
#include "kit/model.h"
#include "plotter/generic/generic_drawing.h"
#include "plotter/plot/plot_drawing.h"

namespace {

using namespace pendrake_test;
using Op = kit::model::Draw_Op;

// Sets j = 1..sets of n points: x = i, y = j + i / 10, e = j / 100.
void Fill(int sets, int n, const char* kind = "polyl")
{
    pd::Generic_Graph_State& g = pd::Generic();
    g.PlotKind = kind;
    g.CurveCount = sets;
    pd::Allocate_Generic_Arrays(g, n, sets);
    for (int j = 1; j <= sets; ++j) {
        g.PointCounts[static_cast<std::size_t>(j - 1)] = n;
        g.CurveNames[static_cast<std::size_t>(j - 1)] = "set " + std::to_string(j);
        for (int i = 1; i <= n; ++i) {
            g.XValues(i, j) = static_cast<float>(i);
            g.YValues(i, j) = static_cast<float>(j) + i / 10.0f;
            g.ErrValues(i, j) = j / 100.0f;
        }
    }
}

std::vector<Op> Of(Op::Kind kind)
{
    std::vector<Op> v;
    for (const Op& op : Generic_Session::Ops())
        if (op.kind == kind) v.push_back(op);
    return v;
}

TEST(Pendrake_Generic_Drawing, Ranges)
{
    Generic_Session s;
    Fill(2, 3);
    pd::Generic().YValues(2, 1) = -4;
    pd::Generic().ErrValues(3, 2) = -0.5f;  // the largest |E|, of a set without error bars
    auto r = pd::XY_Ranges();
    EXPECT_EQ(r, (std::array<float, 4>{1, 3, -4, 2.3f}));
    pd::Generic().ErrorBarFlags[0] = true;
    r = pd::XY_Ranges();
    EXPECT_FLOAT_EQ(r[2], -4.5f);
    EXPECT_FLOAT_EQ(r[3], 2.8f);
    // The histogram's over the whole arrays, from 0 at most; the polar radius the largest X.
    Fill(2, 3);
    pd::Generic().PointCounts[1] = 2;
    EXPECT_EQ(pd::Histogram_Ranges(), (std::array<float, 4>{1, 3, 0, 2.3f}));
    EXPECT_FLOAT_EQ(pd::Polar_Radius(), 3);
    // Nothing to draw: the empty graph.
    pd::Generic().CurveCount = 0;
    EXPECT_EQ(pd::XY_Ranges(), (std::array<float, 4>{1e36f, -1e36f, 1e36f, -1e36f}));
    pd::Plot_XY_Graph();  // drawn without a set, also after Close
}

TEST(Pendrake_Generic_Drawing, ErrorBarsAndStylesModTwelve)
{
    Generic_Session s;
    Fill(13, 4);
    pd::Generic().ErrorBarFlags[1] = true;
    pd::Plot_XY_Graph();
    const auto& styles = pd::Preferences().Profile_Line;
    // One polyline a set in its style's colour: set 13 in set 1's.
    std::vector<Op> curves;
    for (const Op& op : Of(Op::Kind::Polyline))
        if (op.points.size() == 4) curves.push_back(op);
    ASSERT_EQ(curves.size(), 13u);
    for (int j = 1; j <= 12; ++j)
        EXPECT_EQ(curves[static_cast<std::size_t>(j - 1)].colour, pd::Kit_Colour(styles[static_cast<std::size_t>(j - 1)].Colour)) << j;
    EXPECT_EQ(curves[12].colour, curves[0].colour);
    EXPECT_EQ(curves[12].line, curves[0].line);
    // Set 2's bars, in its colour: from y - E/2 to y + E/2.
    int bars = 0;
    for (const Op& op : Generic_Session::Ops())
        if (op.kind == Op::Kind::Line && op.x1 == op.x2 && op.y1 != op.y2 && op.colour == curves[1].colour) {
            const int i = static_cast<int>(op.x1);
            EXPECT_FLOAT_EQ(op.y1, 2 + i / 10.0f - 0.01f) << i;
            EXPECT_FLOAT_EQ(op.y2, 2 + i / 10.0f + 0.01f) << i;
            ++bars;
        }
    EXPECT_EQ(bars, 4);
}

TEST(Pendrake_Generic_Drawing, MarkersByTheSetsSwitches)
{
    Generic_Session s;
    struct Case {
        const char* kind;
        bool marker, scatter;
        int polylines, runs;
    } cases[] = {
        {"polyl", false, false, 1, 0}, {"scatt", false, false, 1, 0},  // scatt alone draws lines
        {"polyl", true, false, 1, 1},  {"polyl", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        Fill(1, 5, c.kind);
        pd::Generic().MarkerFlags[0] = c.marker || c.scatter;
        pd::Generic().NoLineFlags[0] = c.scatter;
        pd::Plot_XY_Graph();
        int polylines = 0, runs = 0;
        for (const Op& op : Generic_Session::Ops()) {
            polylines += op.kind == Op::Kind::Polyline && op.points.size() == 5;
            runs += op.kind == Op::Kind::Markers && op.points.size() == 5;
        }
        EXPECT_EQ(polylines, c.polylines) << c.kind << c.marker << c.scatter;
        EXPECT_EQ(runs, c.runs) << c.kind << c.marker << c.scatter;
    }
}

TEST(Pendrake_Generic_Drawing, HistogramBarsStandOnZeroAndThePieTakesSetOne)
{
    Generic_Session s;
    Fill(2, 3, "histo");
    pd::Plot_Histogram();
    int filled = 0;
    for (const Op& op : Of(Op::Kind::Rectangle))
        if (op.fill == kit::Fill_Solid && op.uy1 == 0) {
            EXPECT_EQ(op.y1, 0);
            ++filled;
        }
    EXPECT_EQ(filled, 6);
    Fill(3, 4, "piech");
    pd::Plot_Pie_Chart();
    std::vector<int> colours;
    for (const Op& t : Of(Op::Kind::Triangle))
        if (colours.empty() || colours.back() != t.colour) colours.push_back(t.colour);
    EXPECT_EQ(colours.size(), 4u) << "a slice a point of set 1";
    EXPECT_EQ(colours[0], pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour));
}

TEST(Pendrake_Generic_Drawing, TextsApartAndOutsideTheFrame)
{
    Generic_Session s;
    for (const char* kind : {"polyl", "histo"}) {
        Fill(3, 6, kind);
        pd::Generic().GraphTitle = "Lattice parameter against temperature";
        pd::Generic().LegendXText = "T (K)";
        pd::Generic().LegendYText = "a (A)";
        pd::Generic().LegendFlags[0] = true;
        if (std::string(kind) == "histo") pd::Plot_Histogram();
        else pd::Plot_XY_Graph();
        const pd::Drawing_Space& sp = pd::Space();
        const Box frame{sp.area_x1 * 1000, (1 - sp.area_y2) * 600, sp.area_x2 * 1000, (1 - sp.area_y1) * 600};
        std::vector<std::pair<std::string, Box>> texts;
        for (const Op& op : Of(Op::Kind::Text)) texts.emplace_back(op.text, Text_Box(op, 1000, 600));
        EXPECT_GE(texts.size(), 3u + 3u + 3u) << "tick labels, legends, title and key";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_FALSE(texts[i].second.Meets(frame)) << kind << ": " << texts[i].first;
            for (std::size_t k = i + 1; k < texts.size(); ++k)
                EXPECT_FALSE(texts[i].second.Meets(texts[k].second)) << kind << ": " << texts[i].first << " / " << texts[k].first;
        }
        const auto has = [&](const std::string& t) {
            return std::any_of(texts.begin(), texts.end(), [&](const auto& x) { return x.first == t; });
        };
        EXPECT_TRUE(has("Lattice parameter against temperature") && has("T (K)") && has("a (A)") && has("set 3")) << kind;
    }
}

}  // namespace
