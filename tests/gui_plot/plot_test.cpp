// The live plot on the headless kit: limits, tick rows, excluded regions, title lines, the zoom
// and its restore, read back from the drawing calls the kit recorded for the plot pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/gui/gui_state.h"
#include "refinement/gui/plot.h"

namespace {

using namespace bremtok::engine;
namespace gui = bremtok::gui;
using kit::model::Draw_Op;

constexpr int Green = 0x008000, White = 0xffffff, Black = 0x000000;

struct Point {
    float x, y;
};

// One pattern of the given points, Thmin/Thmax at its ends, and an open plot pane.
class Live_Plot : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Window_Options o;
        o.title = "Bremtok Program";
        kit::WindowOpen(o);
        o.width = 1000;
        o.height = 800;
        gui::GUI().plot_pane = kit::WindowOpenChild(o);
        kit::Clear_Error();
        gui::Reset_Plot_State();
        // Per process: ctest runs the cases of this fixture side by side.
        work_ = std::make_unique<bremtok_test::Work_Dir>("gui_plot_" + std::to_string(::getpid()));
        Job_Model& m = bremtok_test::Setup_Job(1, 1, 16, 64);
        m.Flags.Pattern_To_Plot = 1;
        m.Patterns.Data_File_Name(1) = "scan";
        m.Patterns.Data_File_Ext(1) = ".dat";
    }
    void TearDown() override
    {
        kit::WindowCloseChild(gui::GUI().plot_pane);
        gui::GUI().plot_pane = 0;
        kit::script::Reset();
        for (int u : {3, 7, 8}) halvane::io::Close_Unit(u);
        work_.reset();
    }
    std::unique_ptr<bremtok_test::Work_Dir> work_;

    // A fresh job and pane for the next case of a table.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    static void Points(const std::vector<Point>& points)
    {
        Job_Model& m = Job();
        m.Patterns.NPTS(1) = static_cast<Integer>(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto k = static_cast<Integer>(i + 1);
            m.Points.TXV(k, 1) = points[i].x;
            m.Points.Y(k, 1) = points[i].y;
            m.Points.YC(k, 1) = points[i].y - 1.0f;
            m.Points.BK(k, 1) = 0.5f;
        }
        m.Patterns.Thmin(1) = points.front().x;
        m.Patterns.Thmax(1) = points.back().x;
    }
    // Points from 10 to 20 in steps of 0.5; y rises from 100 by 10 a point.
    static void Ramp()
    {
        std::vector<Point> p;
        for (int i = 0; i <= 20; ++i) p.push_back({10.0f + 0.5f * static_cast<float>(i), 100.0f + 10.0f * static_cast<float>(i)});
        Points(p);
    }
    static void Reflection(Integer k, Integer phase, float position)
    {
        Job_Model& m = Job();
        Integer code = 0;
        ASSERT_TRUE(Pack_Irefs({1, 0, 0, 1, phase}, code));
        m.Reflections.IREFS(k, 1) = code;
        m.Reflections.REFS(k, 2, 1) = position;
        m.Reflections.REFS(k, 4, 1) = 2.0f;
        ++m.Reflections.Nref_Phase(phase, 1);
    }
    static void Excluded(float lo, float hi)
    {
        Pattern_Setup& p = Job().Patterns;
        ++p.Nex(1);
        p.Excl_Low(p.Nex(1), 1) = lo;
        p.Excl_High(p.Nex(1), 1) = hi;
    }
    static const std::vector<Draw_Op>& Pane_Ops() { return kit::model::S().window_surfaces[gui::GUI().plot_pane].ops; }
    // The kit keeps a curve as one polyline and a run of markers as one record: read back as
    // the segments and markers the plot drew.
    static std::vector<Draw_Op> Ops(Draw_Op::Kind kind, int colour)
    {
        std::vector<Draw_Op> ops;
        for (const Draw_Op& op : Pane_Ops()) {
            if (op.colour != colour || op.mode != kit::Plot_Normal) continue;
            if (op.kind == kind) ops.push_back(op);
            const bool segments = kind == Draw_Op::Kind::Line && op.kind == Draw_Op::Kind::Polyline;
            if (!segments && !(kind == Draw_Op::Kind::Marker && op.kind == Draw_Op::Kind::Markers)) continue;
            for (std::size_t i = segments ? 1 : 0; i < op.points.size(); ++i) {
                Draw_Op one = op;
                one.kind = kind;
                one.points.clear();
                one.x1 = op.points[segments ? i - 1 : i].x, one.y1 = op.points[segments ? i - 1 : i].y;
                if (segments) one.x2 = op.points[i].x, one.y2 = op.points[i].y;
                ops.push_back(one);
            }
        }
        return ops;
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const Draw_Op& op : Pane_Ops())
            if (op.kind == Draw_Op::Kind::Text) texts.push_back(op.text);
        return texts;
    }
    static bool Has_Text(const std::string& text)
    {
        const auto t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    static void Draw()
    {
        gui::Set_Plot_Limits();
        gui::Set_Plot_Frame();
        gui::Plot_Pattern(0);
    }
};

TEST_F(Live_Plot, LimitsOfTheTwoBranches)
{
    struct Case {
        const char* name;
        Integer cry;
        bool integrated;
        std::vector<Point> points;
        std::vector<Point> regions;
        float xmin, xmax, ymin, ymax;
    };
    const std::vector<Case> cases = {
        // The low-angle region moves Xmin to its upper limit; its strong points set no Ymax.
        {"low-end region", 0, false, {{10, 900}, {11, 800}, {12, 50}, {13, 300}, {14, 200}}, {{5, 11.5f}}, 11.5f, 14, 50, 300},
        // A region over the high end cuts Xmax at its lower limit.
        {"high-end region", 0, false, {{10, 40}, {11, 80}, {12, 60}, {13, 700}, {14, 600}}, {{12.5f, 20}}, 10, 12.5f, 40, 80},
        // Negative intensities keep Ymin at 0.
        {"negative points", 0, false, {{10, -5}, {11, 20}, {12, 10}}, {}, 10, 12, 0, 20},
        // Integrated data: x widened by 0.02, Ymin 0, regions ignored.
        {"Cry 1", 1, false, {{0.1f, 30}, {0.2f, 50}, {0.4f, 10}}, {{0, 0.3f}}, 0.08f, 0.42f, 0, 50},
        {"Int flag", -1, true, {{0.1f, 30}, {0.2f, 50}, {0.4f, 10}}, {}, 0.08f, 0.42f, 0, 50},
    };
    for (const Case& c : cases) {
        Fresh();
        Job().Flags.Cry = c.cry;
        Job().Patterns.Int(1) = c.integrated;
        Points(c.points);
        for (const Point& r : c.regions) Excluded(r.x, r.y);
        gui::Set_Plot_Limits();
        const gui::Plot_Limits& l = gui::Limits();
        EXPECT_NEAR(l.xmin, c.xmin, 1e-5) << c.name;
        EXPECT_NEAR(l.xmax, c.xmax, 1e-5) << c.name;
        EXPECT_NEAR(l.ymin, c.ymin, 1e-4) << c.name;
        EXPECT_NEAR(l.ymax, c.ymax, 1e-4) << c.name;
        EXPECT_NEAR(l.band, 0.08f * (c.ymax - c.ymin), 1e-4) << c.name;
    }
}

TEST_F(Live_Plot, FrameFromYminLessThreeBandsToYmaxPlusOne)
{
    Ramp();
    Draw();
    const gui::Plot_Limits& l = gui::Limits();
    const std::vector<Draw_Op> frame = Ops(Draw_Op::Kind::Rectangle, Black);
    ASSERT_FALSE(frame.empty());
    const Draw_Op& f = frame.front();
    EXPECT_FLOAT_EQ(f.ax1, 0.15f);
    EXPECT_FLOAT_EQ(f.ax2, 0.85f);
    EXPECT_FLOAT_EQ(f.ay1, 0.15f);
    EXPECT_FLOAT_EQ(f.ay2, 0.85f);
    EXPECT_FLOAT_EQ(f.ux1, 10.0f);
    EXPECT_FLOAT_EQ(f.ux2, 20.0f);
    EXPECT_FLOAT_EQ(f.uy1, l.ymin - 3.0f * l.band);
    EXPECT_FLOAT_EQ(f.uy2, l.ymax + l.band);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

// One point, or every point excluded: the frame still has an extent on both axes.
TEST_F(Live_Plot, DegeneratePatternsGetAFrame)
{
    const std::vector<std::vector<Point>> regions = {{}, {{0, 30}}};
    const std::vector<std::vector<Point>> patterns = {{{15, 100}}, {{10, 5}, {11, 6}, {12, 7}}};
    for (std::size_t c = 0; c < patterns.size(); ++c) {
        Fresh();
        Points(patterns[c]);
        for (const Point& r : regions[c]) Excluded(r.x, r.y);
        Draw();
        const gui::Plot_Limits& l = gui::Limits();
        EXPECT_GT(l.xmax - l.xmin, 0.001f) << c;
        EXPECT_GT(l.ymax - l.ymin, 0.001f) << c;
        EXPECT_GT(l.band, 0.0f) << c;
        EXPECT_EQ(kit::Info_Error(), kit::Err_None) << c;
        EXPECT_FALSE(Ops(Draw_Op::Kind::Rectangle, Black).empty()) << c;
    }
    Fresh();
    Points(patterns[0]);
    Draw();
    const auto markers = Ops(Draw_Op::Kind::Marker, 0xff0000);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_FLOAT_EQ(markers[0].x1, 15.0f);
    EXPECT_FLOAT_EQ(markers[0].y1, 100.0f);
}

// The tick of phase p runs from Ymin - p h down by 2h, h = B / max(Nph + 1, 4); its x is the
// position with the zero and the displacement term cos(theta) of a constant-wavelength pattern.
TEST_F(Live_Plot, TickRowsOfThreePhases)
{
    Ramp();
    Job_Model& m = Job();
    m.Flags.Nph = 3;
    m.Globals.Pattern_Par(1, 1) = 0.1f;   // zero
    m.Globals.Pattern_Par(2, 1) = 0.05f;  // displacement on cos(theta)
    Reflection(1, 1, 12.0f);
    Reflection(2, 2, 14.0f);
    Reflection(3, 3, 16.0f);
    Reflection(4, 1, 25.0f);  // beyond Xmax: no tick
    Draw();
    const gui::Plot_Limits& l = gui::Limits();
    const float h = l.band / 4.0f;
    EXPECT_FLOAT_EQ(gui::Tick_Height(), h);
    const std::vector<Draw_Op> ticks = Ops(Draw_Op::Kind::Line, Green);
    ASSERT_EQ(ticks.size(), 3u);
    for (int p = 1; p <= 3; ++p) {
        const Draw_Op& t = ticks[static_cast<std::size_t>(p - 1)];
        const double tth = 10.0 + 2.0 * p;
        const double x = tth + 0.1 + 0.05 * std::cos(0.5 * tth * M_PI / 180.0);
        EXPECT_NEAR(t.x1, x, 1e-4) << p;
        EXPECT_FLOAT_EQ(t.x2, t.x1);
        EXPECT_NEAR(t.y1, l.ymin - static_cast<float>(p) * h, 1e-3) << p;
        EXPECT_NEAR(t.y2, l.ymin - static_cast<float>(p + 2) * h, 1e-3) << p;
    }
}

TEST_F(Live_Plot, PhaseTenCodeGivesRowTen)
{
    Ramp();
    Job().Flags.Nph = 10;
    Reflection(1, 10, 15.0f);
    EXPECT_LT(Job().Reflections.IREFS(1, 1), 0);
    // An empty entry (code 0, no phase) is passed over.
    Reflection(2, 1, 16.0f);
    Job().Reflections.IREFS(2, 1) = 0;
    Draw();
    const gui::Plot_Limits& l = gui::Limits();
    const float h = l.band / 11.0f;
    const std::vector<Draw_Op> ticks = Ops(Draw_Op::Kind::Line, Green);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(ticks[0].y1, l.ymin - 10.0f * h, 1e-3);
    EXPECT_NEAR(ticks[0].y2, l.ymin - 12.0f * h, 1e-3);
}

// Time-of-flight and energy-dispersive ticks follow those patterns' own position terms.
TEST_F(Live_Plot, TicksOfTimeOfFlightAndEnergyPatterns)
{
    struct Case {
        Integer uni;
        float expected;  // REFS(k, 2) = 15, d = 2
    };
    // TOF: Zero + Zero_i + pos + Dtt2 d^2; energy: Zero + E + Dtt2 / d^2.
    const Case cases[] = {{1, 0.1f + 0.2f + 15.0f + 0.25f * 4.0f}, {2, 0.1f + 15.0f + 0.25f / 4.0f}};
    for (const Case& c : cases) {
        Fresh();
        Ramp();
        Job_Model& m = Job();
        m.Patterns.Uni(1) = c.uni;
        m.Phases.Npr(1, 1) = 9;
        m.Globals.Pattern_Par(1, 1) = 0.1f;
        m.Resolution.Zero_i(1) = 0.2f;
        m.Patterns.Dtt2_Total(1) = 0.25f;
        Reflection(1, 1, 15.0f);
        Draw();
        const std::vector<Draw_Op> ticks = Ops(Draw_Op::Kind::Line, Green);
        ASSERT_EQ(ticks.size(), 1u) << c.uni;
        EXPECT_NEAR(ticks[0].x1, c.expected, 1e-4) << c.uni;
        EXPECT_TRUE(Has_Text(c.uni == 1 ? "TOF (usec)" : "Energy (KeV)")) << c.uni;
    }
}

TEST_F(Live_Plot, ExcludedRegionsPaintedWhiteInsideTheRange)
{
    Ramp();
    Excluded(0.0f, 11.0f);   // the low end: limits start at 11, not painted
    Excluded(14.0f, 15.0f);  // inside: painted over the whole height
    Excluded(30.0f, 40.0f);  // outside the range
    Draw();
    const gui::Plot_Limits& l = gui::Limits();
    EXPECT_FLOAT_EQ(l.xmin, 11.0f);
    const std::vector<Draw_Op> white = Ops(Draw_Op::Kind::Rectangle, White);
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0].fill, kit::Fill_Solid);
    EXPECT_FLOAT_EQ(white[0].x1, 14.0f);
    EXPECT_FLOAT_EQ(white[0].x2, 15.0f);
    EXPECT_FLOAT_EQ(white[0].y1, l.ymin - 3.0f * l.band);
    EXPECT_FLOAT_EQ(white[0].y2, l.ymax + l.band);
}

// Integrated data: calculated points as markers, no ticks and no regions, its own axis titles.
TEST_F(Live_Plot, IntegratedDataWithCryOne)
{
    Points({{0.1f, 30}, {0.2f, 50}, {0.4f, 10}});
    Job().Flags.Cry = 1;
    Excluded(0.15f, 0.3f);
    Reflection(1, 1, 0.25f);
    Draw();
    EXPECT_TRUE(Ops(Draw_Op::Kind::Line, Green).empty());
    EXPECT_TRUE(Ops(Draw_Op::Kind::Rectangle, White).empty());
    EXPECT_EQ(Ops(Draw_Op::Kind::Marker, Black).size(), 3u);
    EXPECT_EQ(Ops(Draw_Op::Kind::Marker, 0x0000ff).size(), 3u);
    EXPECT_TRUE(Has_Text("sin(Theta)/Lambda"));
    EXPECT_TRUE(Has_Text("Intensity (arb. units)"));
}

// From the hook the background is added (Cry 0); a redraw from the window draws Ycalc alone.
TEST_F(Live_Plot, CalculatedCurveByMode)
{
    Ramp();
    for (int mode : {0, 1}) {
        gui::Set_Plot_Limits();
        gui::Set_Plot_Frame();
        gui::Plot_Pattern(mode);
        const std::vector<Draw_Op> curve = Ops(Draw_Op::Kind::Line, Black);
        ASSERT_FALSE(curve.empty());
        // The curve is one record of the display list, whatever its points.
        EXPECT_EQ(std::count_if(Pane_Ops().begin(), Pane_Ops().end(),
                                [](const Draw_Op& op) { return op.kind == Draw_Op::Kind::Polyline && op.colour == Black; }),
                  1) << mode;
        // YC is the observed value less 1, the background 0.5.
        EXPECT_FLOAT_EQ(curve[0].y1, mode == 0 ? 99.5f : 99.0f) << mode;
        const std::vector<Draw_Op> diff = Ops(Draw_Op::Kind::Line, 0x0000ff);
        ASSERT_FALSE(diff.empty());
        const gui::Plot_Limits& l = gui::Limits();
        EXPECT_FLOAT_EQ(diff[0].y1, (mode == 0 ? 0.5f : 1.0f) + l.ymin - 2.0f * l.band) << mode;
    }
}

TEST_F(Live_Plot, TitleLines)
{
    struct Case {
        Integer cry;
        float temperature;
        const char* title;
    };
    const Case cases[] = {
        {0, 0.0f, "Cycle:  5     Chi2:     3.250     scan.dat"},
        {0, 300.0f, "Temperature:   300.00    Cycle:  5     Chi2:     3.250     scan.dat"},
        {3, 0.0f, "Function evaluations:          5           scan.dat"},
    };
    for (const Case& c : cases) {
        Fresh();
        Ramp();
        Job_Model& m = Job();
        m.Flags.Cry = c.cry;
        m.Flags.Cycle_Number = 5;
        m.Statistics.Chi2_All(1) = 3.25f;
        m.Patterns.TSAMP(1) = c.temperature;
        Draw();
        EXPECT_TRUE(Has_Text(c.title)) << c.title;
        // Right-aligned above the frame: the line ends at Xmax. Texts and axes lie around the
        // frame, not cut at it.
        for (const Draw_Op& op : Pane_Ops()) {
            if (op.kind != Draw_Op::Kind::Text) continue;
            EXPECT_FALSE(op.clip) << op.text;
            if (op.text == c.title) {
                EXPECT_EQ(op.justify, 'R');
                EXPECT_FLOAT_EQ(op.x1, gui::Limits().xmax);
            }
        }
        // Annealing works on integrated intensities.
        EXPECT_TRUE(Has_Text(c.cry == 3 ? "sin(Theta)/Lambda" : "2Theta")) << c.title;
    }
}

// The hook takes fresh limits on its first call and after a new run, else keeps a zoom.
TEST_F(Live_Plot, UpdateKeepsAZoomWithinAJob)
{
    Ramp();
    gui::Mark_New_Run();
    gui::GUI_Update_Plot(1);
    EXPECT_FLOAT_EQ(gui::Limits().xmin, 10.0f);
    gui::Begin_Zoom(0.15f + 0.7f * 0.2f, 0.2f);
    gui::End_Zoom(0.15f + 0.7f * 0.6f, 0.8f);
    EXPECT_NEAR(gui::Limits().xmin, 12.0f, 1e-4);
    gui::GUI_Update_Plot(2);
    EXPECT_NEAR(gui::Limits().xmin, 12.0f, 1e-4);
    gui::Mark_New_Run();
    gui::GUI_Update_Plot(1);
    EXPECT_FLOAT_EQ(gui::Limits().xmin, 10.0f);
}

TEST_F(Live_Plot, ZoomDrawsAnXorDashedRedRectangle)
{
    Ramp();
    Draw();
    gui::Begin_Zoom(0.3f, 0.3f);
    gui::Move_Zoom(0.5f, 0.6f);
    std::vector<Draw_Op> rubber;
    for (const Draw_Op& op : Pane_Ops())
        if (op.mode == kit::Plot_Xor) rubber.push_back(op);
    // The zero-size start, its erasure and the new one.
    ASSERT_EQ(rubber.size(), 3u);
    for (const Draw_Op& op : rubber) {
        EXPECT_EQ(op.kind, Draw_Op::Kind::Rectangle);
        EXPECT_EQ(op.colour, 0xff0000);
        EXPECT_EQ(op.line, kit::Line_Dashed);
        EXPECT_EQ(op.fill, kit::Fill_Hollow);
        EXPECT_FLOAT_EQ(op.ux1, 0.0f);
        EXPECT_FLOAT_EQ(op.ux2, 1.0f);
    }
    EXPECT_FLOAT_EQ(rubber[2].x2, 0.5f);
    EXPECT_FLOAT_EQ(rubber[2].y2, 0.6f);
    gui::End_Zoom(0.5f, 0.6f);
    // The release redraws the zoomed plot in normal mode.
    for (const Draw_Op& op : Pane_Ops()) EXPECT_EQ(op.mode, kit::Plot_Normal);
    EXPECT_EQ(kit::model::S().pen.line, kit::Line_Solid);
}

// Pane units 0.15 to 0.85 span the frame: a drag there zooms to the corners in plot units.
TEST_F(Live_Plot, ZoomAndRightClickRestore)
{
    Ramp();
    Draw();
    const gui::Plot_Limits full = gui::Limits();
    const float bottom = full.ymin - 3.0f * full.band, top = full.ymax + full.band;
    gui::Begin_Zoom(0.15f + 0.7f * 0.75f, 0.15f + 0.7f * 0.5f);
    gui::Move_Zoom(0.4f, 0.4f);
    gui::End_Zoom(0.15f + 0.7f * 0.25f, 0.85f);
    const gui::Plot_Limits& l = gui::Limits();
    EXPECT_NEAR(l.xmin, 12.5f, 1e-4);
    EXPECT_NEAR(l.xmax, 17.5f, 1e-4);
    EXPECT_NEAR(l.ymin, 0.5f * (bottom + top), 1e-2);
    EXPECT_NEAR(l.ymax, top, 1e-2);
    EXPECT_NEAR(l.band, 0.08f * (l.ymax - l.ymin), 1e-4);
    const std::vector<Draw_Op> frame = Ops(Draw_Op::Kind::Rectangle, Black);
    ASSERT_FALSE(frame.empty());
    EXPECT_NEAR(frame[0].ux1, 12.5f, 1e-4);
    // Markers outside the zoomed range are not drawn; the curves are cut at the frame.
    for (const Draw_Op& op : Ops(Draw_Op::Kind::Marker, 0xff0000)) EXPECT_GE(op.x1, 12.5f - 1e-4);
    int cut = 0;  // every segment of the curve, the kit cuts it (the axes' lines are not cut)
    for (const Draw_Op& op : Ops(Draw_Op::Kind::Line, Black)) {
        if (!op.clip) continue;
        ++cut;
        EXPECT_FLOAT_EQ(op.ax1, gui::Frame_Low);
        EXPECT_FLOAT_EQ(op.ax2, gui::Frame_High);
    }
    EXPECT_EQ(cut, Job().Patterns.NPTS(1) - 1);

    gui::Restore_Full_Range();
    EXPECT_FLOAT_EQ(gui::Limits().xmin, full.xmin);
    EXPECT_FLOAT_EQ(gui::Limits().xmax, full.xmax);
    EXPECT_FLOAT_EQ(gui::Limits().ymin, full.ymin);
    EXPECT_FLOAT_EQ(gui::Limits().ymax, full.ymax);
    EXPECT_FLOAT_EQ(gui::Limits().band, full.band);
    EXPECT_FLOAT_EQ(Ops(Draw_Op::Kind::Rectangle, Black)[0].ux1, 10.0f);
}

// A drag flat on an axis keeps that axis's limits; a drag flat on both changes nothing.
TEST_F(Live_Plot, FlatDragKeepsTheLimits)
{
    Ramp();
    Draw();
    const gui::Plot_Limits full = gui::Limits();
    const std::size_t drawn = kit::model::S().bitmaps.size();
    gui::Begin_Zoom(0.4f, 0.4f);
    gui::Move_Zoom(0.4005f, 0.4008f);
    gui::End_Zoom(0.4005f, 0.4008f);
    EXPECT_EQ(gui::Limits().xmin, full.xmin);
    EXPECT_EQ(gui::Limits().xmax, full.xmax);
    EXPECT_EQ(gui::Limits().ymin, full.ymin);
    EXPECT_EQ(gui::Limits().ymax, full.ymax);
    EXPECT_EQ(kit::model::S().bitmaps.size(), drawn);

    gui::Begin_Zoom(0.15f, 0.5f);
    gui::End_Zoom(0.5f, 0.5f);  // flat in y
    EXPECT_NEAR(gui::Limits().xmax, 15.0f, 1e-4);
    EXPECT_EQ(gui::Limits().ymin, full.ymin);
    EXPECT_EQ(gui::Limits().ymax, full.ymax);
    EXPECT_EQ(gui::Limits().band, full.band);

    gui::Begin_Zoom(0.5f, 0.15f);
    gui::End_Zoom(0.5f, 0.85f);  // flat in x
    EXPECT_NEAR(gui::Limits().xmax, 15.0f, 1e-4);
    EXPECT_NEAR(gui::Limits().ymax, full.ymax + full.band, 1e-2);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

// An expose copies the kept bitmap again: no new drawing.
TEST_F(Live_Plot, ExposeCopiesTheBitmap)
{
    Ramp();
    Draw();
    const std::size_t bitmaps = kit::model::S().bitmaps.size();
    const std::vector<Draw_Op> before = Pane_Ops();
    kit::IGrSelect(kit::Target_Window, gui::GUI().plot_pane);
    kit::IGrAreaClear();
    gui::Copy_Plot_Bitmap();
    EXPECT_EQ(kit::model::S().bitmaps.size(), bitmaps);
    ASSERT_EQ(Pane_Ops().size(), before.size());
    EXPECT_EQ(Pane_Ops().front().kind, Draw_Op::Kind::Bitmap);
    // Each drawing replaces the bitmap: one is kept.
    gui::Plot_Pattern(1);
    gui::Plot_Pattern(1);
    EXPECT_EQ(kit::model::S().bitmaps.size(), bitmaps);
}

// The pointer's messages carry the current units: after a drawing those are pane units.
TEST_F(Live_Plot, PanePixelsToPaneUnits)
{
    float x = 0, y = 0;
    gui::Pane_Units(250, 200, x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    Ramp();
    Draw();
    kit::Units_From_Pixel(250, 200, x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
}

// The shipped example read and its reflections generated by the engine: every tick stands at a
// 2theta of the structure's own d-spacings (gemmi, in the fixture) with the control file's zero.
TEST_F(Live_Plot, PbSO4TicksAtTheStructuresPositions)
{
    std::vector<std::pair<int, double>> expected;
    double fixture_zero = 0.0;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/pbso4_ticks.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "zero") words >> fixture_zero;
        if (first == "1" || first == "2") {
            double t = 0;
            words >> t;
            expected.emplace_back(std::stoi(first), t - fixture_zero);
        }
    }
    ASSERT_GT(expected.size(), 100u);
    Job_Model& m = bremtok_test::Read_Example("pbso4/pbso4.pcr", "gui_plot_pbso4");
    {
        bremtok_test::Console_Capture console;
        Obtain_Phase_Reflections(1, 1);
    }
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Pattern_To_Plot = 1;
    Points({{10.0f, 100.0f}, {85.0f, 500.0f}, {160.0f, 120.0f}});
    Draw();
    EXPECT_FLOAT_EQ(gui::Limits().xmin, 10.0f);
    EXPECT_FLOAT_EQ(gui::Limits().xmax, 160.0f);
    const float zero = m.Globals.Pattern_Par(1, 1);
    const std::vector<Draw_Op> ticks = Ops(Draw_Op::Kind::Line, Green);
    ASSERT_GT(ticks.size(), 100u);
    for (const Draw_Op& t : ticks) {
        const double x = t.x1 - zero;
        const bool found = std::any_of(expected.begin(), expected.end(), [&](const auto& e) { return std::fabs(e.second - x) < 0.002; });
        EXPECT_TRUE(found) << "tick at " << x;
    }
    for (const auto& e : expected) {
        // Named, not a structured binding: clang 14 (CI's sanitizer build) captures no binding.
        const int w = e.first;
        const double tth = e.second;
        if (w != 1 || tth < 10.01 || tth > 159.99) continue;
        const bool found = std::any_of(ticks.begin(), ticks.end(), [&](const Draw_Op& t) { return std::fabs(t.x1 - zero - tth) < 0.002; });
        EXPECT_TRUE(found) << "no tick at " << tth;
    }
}

}  // namespace
namespace {

// A pane narrowed beside a widened output pane: the plot draws narrower, every text of it (the
// title, the tick labels, the turned y title) within the pane, none cut on its left.
TEST_F(Live_Plot, ANarrowPaneHoldsEveryTextWhole)
{
    for (const int width : {1000, 400, 230}) {
        SCOPED_TRACE(width);
        Fresh();
        kit::WindowCloseChild(gui::GUI().plot_pane);
        kit::Window_Options o;
        o.width = width;
        o.height = 560;
        gui::GUI().plot_pane = kit::WindowOpenChild(o);
        std::vector<Point> p;
        for (int i = 0; i <= 60; ++i) p.push_back({10.0f + 2.5f * static_cast<float>(i), 15000.0f * static_cast<float>(i % 7) / 6.0f});
        Points(p);
        Job().Patterns.Data_File_Name(1) = "pbso4_with_a_long_name";
        Draw();
        int texts = 0;
        for (const Draw_Op& op : Pane_Ops()) {
            if (op.kind != Draw_Op::Kind::Text) continue;
            ++texts;
            const double at = width * (op.ax1 + (op.x1 - op.ux1) / (op.ux2 - op.ux1) * (op.ax2 - op.ax1));
            double left = 0, right = 0;
            if (std::fabs(op.angle) > 45.0f) {
                double ascent = 0, descent = 0;
                kit::backend::Font_Extent(op.font, op.font_height, op.font_style, width, 560, ascent, descent);
                left = at - ascent, right = at + descent;
            } else {
                const double w = kit::backend::Text_Width(op.font, op.font_height, op.font_style, op.text, width, 560);
                left = op.justify == 'R' ? at - w : op.justify == 'C' ? at - w / 2 : at;
                right = left + w;
            }
            EXPECT_GE(left, 0.0) << op.text;
            EXPECT_LE(right, width + 0.5) << op.text;
        }
        EXPECT_GE(texts, 8);
        // The title stays whole, not cut.
        const std::vector<std::string> shown = Texts();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](const std::string& t) { return t.find("pbso4_with_a_long_name.dat") != std::string::npos; }));
    }
}

}  // namespace
