// The live plot: limits from the pattern and its excluded regions, the frame, the drawing into a
// bitmap copied to the plot pane, and the zoom rectangle.
#include "refinement/gui/plot.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "kit/kit.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/energy_pattern.h"
#include "refinement/engine/cycle/tof_pattern.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

namespace {

using namespace engine;
namespace io = halvane::io;

constexpr int Red = 0xff0000, Black = 0x000000, Blue = 0x0000ff, Green = 0x008000, White = 0xffffff;
constexpr int Observed_Marker = 14;
constexpr float Flat_Drag = 0.001f;  // pane units: a smaller extent is no zoom on that axis

struct Plot_State {
    bool set_up = false;
    bool new_run = false;
    int bitmap = 0;
    int bitmap_width = 0, bitmap_height = 0;
    int runs = 0;                 // jobs ended
    Integer job_cycle = 0;        // the counter of the last drawing inside a job
    int job_cycle_run = -2;       // the runs ended before that job
    bool zooming = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the drag's corners, pane units
    float frame_left = Frame_Low;          // the frame's left edge across the pane, as last drawn
};

Plot_State& State()
{
    static Plot_State s;
    return s;
}

Integer Plotted_Pattern(const Job_Model& m)
{
    return std::clamp<Integer>(m.Flags.Pattern_To_Plot, 1, std::clamp<Integer>(m.Flags.N_Patterns, 1, NPATT));
}

Integer Points_Of(const Job_Model& m, Integer w)
{
    const auto& txv = m.Points.TXV;
    if (!txv.allocated() || w > txv.extent(2) || !m.Points.Y.allocated()) return 0;
    return std::clamp<Integer>(m.Patterns.NPTS(w), 0, static_cast<Integer>(txv.extent(1)));
}

bool Integrated_Data(const Job_Model& m, Integer w) { return m.Flags.Cry > 0 || m.Patterns.Int(w); }

float Y_Bottom() { return Limits().ymin - 3.0f * Limits().band; }
float Y_Top() { return Limits().ymax + Limits().band; }

// An axis of no extent cannot carry units: one point, or a pattern wholly excluded.
void Widen_X(float& lo, float& hi, float first, float last)
{
    if (hi - lo > Flat_Drag) return;
    lo = std::min(first, last);
    hi = std::max(first, last);
    if (hi - lo > Flat_Drag) return;
    const float c = 0.5f * (lo + hi), half = std::max(1.0f, 0.01f * std::fabs(c));
    lo = c - half;
    hi = c + half;
}

void Widen_Y(float& lo, float& hi)
{
    if (hi - lo > Flat_Drag) return;
    if (hi > Flat_Drag) {
        lo = 0.0f;
        return;
    }
    hi = lo + 1.0f;
}

constexpr float Text_Height = 0.02f;  // of the pane's height

void Frame_Units()
{
    const Plot_Limits& l = Limits();
    kit::IGrArea(State().frame_left, Frame_Low, Frame_High, Frame_High);
    kit::IGrUnits(l.xmin, Y_Bottom(), l.xmax, Y_Top());
}

// The frame's left edge on a pane of that size: its share, or more where the pane is too narrow
// for the y labels and the turned y title left of the frame (a pane narrowed beside a widened
// output pane draws its plot narrower, not cut on its left). Measured on the current target.
float Frame_Left(int width, int height)
{
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    kit::WGrTextFont("Sans", Text_Height);
    // The widest label is about that of the largest magnitude at the frame's ends, with a sign
    // and a decimal or two.
    const float top = std::max(std::fabs(Y_Top()), std::fabs(Y_Bottom()));
    const std::size_t digits = std::to_string(std::lround(std::min(top, 1.0e9f))).size();
    const std::string widest(std::max<std::size_t>(6, digits + 2), '0');
    const float text_across = Text_Height * static_cast<float>(height) / static_cast<float>(std::max(1, width));
    const float needed = kit::IGrCharLength(widest) + 3.0f * text_across;
    if (needed <= Frame_Low) return Frame_Low;
    // On a whole pixel, where the frame's line stands.
    const float across = static_cast<float>(std::max(1, width));
    return std::min(std::ceil(needed * across) / across, 0.5f);
}

bool Inside(float x, float y)
{
    const Plot_Limits& l = Limits();
    return x >= l.xmin && x <= l.xmax && y >= Y_Bottom() && y <= Y_Top();
}

void Line(float xa, float ya, float xb, float yb)
{
    kit::IGrMoveTo(xa, ya);
    kit::IGrLineTo(xb, yb);
}

void Polyline(const Job_Model& m, Integer w, const std::vector<float>& y)
{
    for (std::size_t i = 1; i < y.size(); ++i) {
        const Integer p = static_cast<Integer>(i);
        Line(m.Points.TXV(p, w), y[i - 1], m.Points.TXV(p + 1, w), y[i]);
    }
}

template <class Y>
void Markers(const Job_Model& m, Integer w, Integer n, Y y)
{
    for (Integer i = 1; i <= n; ++i) {
        const float x = m.Points.TXV(i, w), v = y(i);
        if (Inside(x, v)) kit::IGrMarker(x, v, Observed_Marker);
    }
}

// Where the engine puts the peak of reflection k of pattern w: the one position routine of
// each pattern kind.
float Tick_X(const Job_Model& m, Integer k, Integer w, Integer phase)
{
    const Real pos = m.Reflections.REFS(k, 2, w), d = m.Reflections.REFS(k, 4, w);
    switch (m.Patterns.Uni(w)) {
        case 1: return TOF_Peak_Position(w, m.Phases.Npr(phase, w), pos, d);
        case 2: return Energy_Peak_Position(w, pos, d != 0.0f ? 1.0f / (d * d) : 0.0f);
        default: return CW_Peak_Position(w, phase, pos).pos;
    }
}

void Reflection_Ticks(const Job_Model& m, Integer w)
{
    const auto& rf = m.Reflections;
    if (!rf.IREFS.allocated() || !rf.REFS.allocated() || w > rf.IREFS.extent(2)) return;
    Integer nref = 0;
    for (Integer p = 1; p <= std::clamp<Integer>(m.Flags.Nph, 0, NPHT); ++p) nref += rf.Nref_Phase(p, w);
    nref = std::min(nref, static_cast<Integer>(rf.IREFS.extent(1)));
    const Plot_Limits& l = Limits();
    const float h = Tick_Height();
    kit::IGrColourN(Green);
    for (Integer k = 1; k <= nref; ++k) {
        const Integer p = Unpack_Irefs(rf.IREFS(k, w)).Phase;
        // An entry no reflection was packed into has no phase to place it by.
        if (p < 1 || p > NPHT) continue;
        const float x = Tick_X(m, k, w, p);
        if (!(x > l.xmin && x < l.xmax)) continue;
        const float top = l.ymin - static_cast<float>(p) * h;
        kit::IGrMoveTo(x, top);
        kit::IGrLineTo(x, top - 2.0f * h);
    }
}

void Excluded_Regions(const Job_Model& m, Integer w)
{
    const Plot_Limits& l = Limits();
    kit::IGrColourN(White);
    kit::IGrFillPattern(kit::Fill_Solid);
    for (Integer r = 1; r <= std::clamp<Integer>(m.Patterns.Nex(w), 0, IEXCL); ++r) {
        const float lo = m.Patterns.Excl_Low(r, w), hi = m.Patterns.Excl_High(r, w);
        if (!(hi > l.xmin && lo < l.xmax)) continue;
        kit::IGrRectangle(std::max(l.xmin, lo), Y_Bottom(), std::min(l.xmax, hi), Y_Top());
    }
    kit::IGrFillPattern(kit::Fill_Hollow);
}

std::string Chi2_Text(float chi2)
{
    return io::Format(std::fabs(chi2) < 1.0e6f ? "(f10.3)" : "(e10.3)", {chi2});
}

std::string Title_Line(const Job_Model& m, Integer w, Integer cycle)
{
    const std::string file = std::string(m.Patterns.Data_File_Name(w).trimmed()) + std::string(m.Patterns.Data_File_Ext(w).trimmed());
    const float chi2 = m.Statistics.Chi2_All(w);
    std::string title;
    if (m.Flags.Cry == 3) {
        title = "Function evaluations: " + io::Format("(i10)", {cycle}) + "           " + file;
    } else if (m.Patterns.TSAMP(w) > 1.0e-6f) {
        title = "Temperature: " + io::Format("(f8.2)", {m.Patterns.TSAMP(w)}) + "    Cycle:" + io::Format("(i3)", {cycle}) +
                "     Chi2:" + Chi2_Text(chi2) + "     " + file;
    } else {
        // The file apart from the number, as the cycle is from Chi2.
        title = "Cycle:" + io::Format("(i3)", {cycle}) + "     Chi2:" + Chi2_Text(chi2) + "     " + file;
    }
    if (title.size() > 120) title.resize(120);
    return title;
}

void Axes(const Job_Model& m, Integer w, bool integrated_titles, Integer cycle)
{
    std::string x_title, y_title;
    if (integrated_titles) {
        x_title = "sin(Theta)/Lambda", y_title = "Intensity (arb. units)";
    } else {
        switch (m.Patterns.Uni(w)) {
            case 0: x_title = "2Theta", y_title = "Intensity (arb. units)"; break;
            case 1: x_title = "TOF (usec)", y_title = "Intensity (arb. units)"; break;
            case 2: x_title = "Energy (KeV)"; break;
            default: break;
        }
    }
    // Axes, their labels and the title lie around the frame.
    kit::IGrClip(false);
    kit::IGrColourN(Black);
    kit::IGrLineType(kit::Line_Solid);
    kit::WGrTextFont("Sans", Text_Height);
    kit::IGrAxes(5, 6, x_title, y_title, "");
    const Plot_Limits& l = Limits();
    // The title ends at the frame's right; one longer than the pane holds left of it is drawn
    // smaller, whole.
    std::string title = Title_Line(m, w, cycle);
    const float room = (l.xmax - l.xmin) * (Frame_High - 0.01f) / (Frame_High - State().frame_left);
    // A font is drawn in whole pixels: smaller in steps until the text measures within its room;
    // at two thirds of its height its parts close up to one blank apart.
    float height = Text_Height;
    while (kit::IGrCharLength(title) > room && height > 0.4f * Text_Height) {
        height *= 0.95f;
        if (height < 0.67f * Text_Height && title.find("  ") != std::string::npos) {
            std::string squeezed;
            for (char c : title)
                if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
            title = squeezed;
            height = 0.67f * Text_Height;
        }
        kit::WGrTextFont("Sans", height);
    }
    kit::IGrCharJustify('R');
    kit::IGrCharOut(l.xmax, Y_Top() + 0.03f * (Y_Top() - Y_Bottom()), title);
    kit::IGrCharJustify('L');
    kit::WGrTextFont("Sans", Text_Height);
}

bool Pane_Open()
{
    const int pane = GUI().plot_pane;
    return pane != 0 && kit::Window_Is_Open(pane);
}

// The pane is left in pane units (0 to 1 over its whole area): the kit gives a pointer's
// position in the current units, and the zoom takes pane units. The frame's plot units are set
// on the bitmap the plot is drawn into.
void Select_Pane()
{
    kit::IGrSelect(kit::Target_Window, GUI().plot_pane);
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
}

void Zoom_Rectangle()
{
    const Plot_State& s = State();
    kit::IGrRectangle(s.x0, s.y0, s.x1, s.y1);
}

void Zoom_Pen()
{
    Select_Pane();
    kit::IGrPlotMode(kit::Plot_Xor);
    kit::IGrColour("Red");
    kit::IGrLineType(kit::Line_Dashed);
    kit::IGrFillPattern(kit::Fill_Hollow);
}

float Plot_X(float pane_x)
{
    const Plot_Limits& l = Limits();
    const float left = State().frame_left;
    return l.xmin + (pane_x - left) / (Frame_High - left) * (l.xmax - l.xmin);
}

float Plot_Y(float pane_y)
{
    return Y_Bottom() + (pane_y - Frame_Low) / (Frame_High - Frame_Low) * (Y_Top() - Y_Bottom());
}

}  // namespace

Plot_Limits& Limits()
{
    static Plot_Limits limits;
    return limits;
}

float Tick_Height()
{
    return Limits().band / static_cast<float>(std::max<Integer>(engine::Job().Flags.Nph + 1, 4));
}

void GUI_Update_Plot(Integer flag)
{
    Plot_State& s = State();
    if (!s.set_up || s.new_run) {
        // A job's plots start in a bitmap of their own.
        if (s.bitmap != 0) kit::WBitmapDestroy(s.bitmap);
        s.bitmap = 0;
        Set_Plot_Limits();
        Set_Plot_Frame();
        s.set_up = true;
        s.new_run = false;
    }
    if (flag >= 1) Plot_Pattern(0);
}

void Mark_New_Run()
{
    State().new_run = true;
    ++State().runs;
}

void Set_Plot_Limits()
{
    const Job_Model& m = Job();
    const Integer w = Plotted_Pattern(m), n = Points_Of(m, w);
    Plot_Limits& l = Limits();
    const auto& x = m.Points.TXV;
    const auto& y = m.Points.Y;
    if (n == 0) {
        l = Plot_Limits{};
        return;
    }
    if (Integrated_Data(m, w)) {
        float lo = x(1, w), hi = x(1, w), top = -1.0e10f;
        for (Integer i = 1; i <= n; ++i) {
            lo = std::min(lo, x(i, w));
            hi = std::max(hi, x(i, w));
            top = std::max(top, y(i, w));
        }
        l.xmin = lo - 0.02f;
        l.xmax = hi + 0.02f;
        l.ymin = 0.0f;
        l.ymax = top;
    } else {
        const Pattern_Setup& ps = m.Patterns;
        const std::span<const float> column(&x(1, w), static_cast<std::size_t>(n));
        const Integer i1 = std::max(1, halvane::mathgen::Locate_Interval_N(column, n, ps.Thmin(w)));
        const Integer i2 = std::max(i1, halvane::mathgen::Locate_Interval_N(column, n, ps.Thmax(w)));
        float a = x(i1, w), b = x(i1, w), low = y(i1, w);
        for (Integer i = i1; i <= i2; ++i) {
            a = std::min(a, x(i, w));
            b = std::max(b, x(i, w));
            low = std::min(low, y(i, w));
        }
        const float first = a, last = b;
        const Integer nex = std::clamp<Integer>(ps.Nex(w), 0, IEXCL);
        for (Integer r = 1; r <= nex; ++r) {
            const float lo = ps.Excl_Low(r, w), hi = ps.Excl_High(r, w);
            if (a >= lo && hi > a) a = hi;
            if (lo <= b && b <= hi) b = lo;
        }
        float top = -1.0e10f;
        for (Integer i = i1; i <= i2; ++i) {
            bool excluded = false;
            for (Integer r = 1; r <= nex && !excluded; ++r)
                excluded = x(i, w) >= ps.Excl_Low(r, w) && x(i, w) <= ps.Excl_High(r, w);
            if (!excluded) top = std::max(top, y(i, w));
        }
        l.xmin = std::max(a, ps.Thmin(w));
        l.xmax = std::min(b, ps.Thmax(w));
        l.ymin = std::max(0.0f, low);
        l.ymax = top;
        Widen_X(l.xmin, l.xmax, first, last);
    }
    Widen_Y(l.ymin, l.ymax);
    l.band = 0.08f * (l.ymax - l.ymin);
}

void Set_Plot_Frame()
{
    if (!Pane_Open()) return;
    Select_Pane();
    kit::IGrAreaClear();
}

void Plot_Pattern(int mode)
{
    if (!Pane_Open()) return;
    const Job_Model& m = Job();
    const Integer w = Plotted_Pattern(m), n = Points_Of(m, w);
    const int pane = GUI().plot_pane;
    Plot_State& s = State();
    const int width = std::max(1, kit::Window_Width(pane)), height = std::max(1, kit::Window_Height(pane));
    // While the pane keeps its size each cycle's drawing replaces the last in the same bitmap:
    // a whole clear empties its list, and the job's time is not spent building one anew.
    if (s.bitmap != 0 && (width != s.bitmap_width || height != s.bitmap_height)) {
        kit::WBitmapDestroy(s.bitmap);
        s.bitmap = 0;
    }
    const bool kept = s.bitmap != 0;
    if (!kept) {
        s.bitmap = kit::WBitmapCreate(width, height);
        s.bitmap_width = width;
        s.bitmap_height = height;
    }
    kit::IGrSelect(kit::Target_Bitmap, s.bitmap);
    if (kept) kit::IGrAreaClear();
    s.frame_left = Frame_Left(width, height);
    kit::IGrPlotMode(kit::Plot_Normal);
    kit::IGrLineType(kit::Line_Solid);
    kit::IGrFillPattern(kit::Fill_Hollow);
    Frame_Units();
    // The curves are cut at the frame; a marker shows whole or not at all.
    kit::IGrClip(true);

    const Plot_Limits& l = Limits();
    const float base = l.ymin - 2.0f * l.band;
    const Integer cry = m.Flags.Cry;
    const bool integrated = Integrated_Data(m, w);
    const bool listed = m.Patterns.Ipr(w) >= 0;
    // The engine sets its counter to NCY at convergence and past it at a finish request: a
    // redraw after the job shows the cycle that its last drawing inside the job showed.
    Integer cycle = m.Flags.Cycle_Number;
    if (mode == 0) {
        s.job_cycle = cycle;
        s.job_cycle_run = s.runs;
    } else if (s.job_cycle_run == s.runs - 1) {
        cycle = s.job_cycle;
    }
    auto obs = [&](Integer i) { return m.Points.Y(i, w); };

    kit::IGrColourN(Red);
    Markers(m, w, n, obs);
    if (integrated && listed) {
        auto calc = [&](Integer i) { return m.Points.YC(i, w); };
        kit::IGrColourN(Black);
        Markers(m, w, n, calc);
        kit::IGrColourN(Blue);
        Markers(m, w, n, [&](Integer i) { return obs(i) - calc(i) + base; });
        Line(l.xmin, base, l.xmax, base);
        Axes(m, w, true, cycle);
    } else {
        const bool background = mode == 0 && (cry == 0 || (cry < 0 && !m.Patterns.Int(w) && listed));
        // Each point's background once: the curve and the difference below it both read it.
        std::vector<float> curve(static_cast<std::size_t>(n)), difference(curve.size());
        for (Integer i = 1; i <= n; ++i) {
            const std::size_t j = static_cast<std::size_t>(i - 1);
            curve[j] = m.Points.YC(i, w) + (background ? Background_At_Point(i, w) : 0.0f);
            difference[j] = obs(i) - curve[j] + base;
        }
        kit::IGrColourN(Black);
        Polyline(m, w, curve);
        kit::IGrColourN(Blue);
        Polyline(m, w, difference);
        if (listed || cry == 0) {
            Reflection_Ticks(m, w);
            Excluded_Regions(m, w);
        }
        Axes(m, w, false, cycle);
    }
    Copy_Plot_Bitmap();
    // A job keeps the program from its loop: the pane shows its cycles' plots all the same.
    kit::Serve_Repaints_After_Step();
}

void Copy_Plot_Bitmap()
{
    if (!Pane_Open() || State().bitmap == 0) return;
    kit::WBitmapPut(State().bitmap, GUI().plot_pane);
    Select_Pane();
}

void Begin_Zoom(float x, float y)
{
    if (!Pane_Open()) return;
    Plot_State& s = State();
    s.zooming = true;
    s.x0 = s.x1 = x;
    s.y0 = s.y1 = y;
    Zoom_Pen();
    Zoom_Rectangle();
}

void Move_Zoom(float x, float y)
{
    Plot_State& s = State();
    if (!s.zooming || !Pane_Open()) return;
    Zoom_Pen();
    Zoom_Rectangle();
    s.x1 = x;
    s.y1 = y;
    Zoom_Rectangle();
}

void End_Zoom(float x, float y)
{
    Plot_State& s = State();
    if (!s.zooming) return;
    s.zooming = false;
    if (!Pane_Open()) return;
    Zoom_Pen();
    Zoom_Rectangle();
    kit::IGrPlotMode(kit::Plot_Normal);
    kit::IGrLineType(kit::Line_Solid);
    Select_Pane();
    // A flat drag would give an axis of no extent: that axis keeps its limits.
    const bool wide = std::fabs(x - s.x0) > Flat_Drag, tall = std::fabs(y - s.y0) > Flat_Drag;
    if (!wide && !tall) return;
    const float xa = Plot_X(s.x0), xb = Plot_X(x), ya = Plot_Y(s.y0), yb = Plot_Y(y);
    Plot_Limits& l = Limits();
    if (wide) {
        l.xmin = std::min(xa, xb);
        l.xmax = std::max(xa, xb);
    }
    if (tall) {
        l.ymin = std::min(ya, yb);
        l.ymax = std::max(ya, yb);
        l.band = 0.08f * (l.ymax - l.ymin);
    }
    Set_Plot_Frame();
    Plot_Pattern(1);
}

bool Zooming() { return State().zooming; }

void Restore_Full_Range()
{
    Set_Plot_Limits();
    Set_Plot_Frame();
    Plot_Pattern(1);
}

void Reset_Plot_State()
{
    State() = Plot_State{};
    Limits() = Plot_Limits{};
}

void Pane_Units(int px, int py, float& x, float& y)
{
    const int pane = GUI().plot_pane;
    x = static_cast<float>(px) / static_cast<float>(std::max(1, kit::Window_Width(pane)));
    y = 1.0f - static_cast<float>(py) / static_cast<float>(std::max(1, kit::Window_Height(pane)));
}

}  // namespace bremtok::gui
