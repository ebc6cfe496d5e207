// The band and the markers are drawn in exclusive-or straight onto the window, so each move
// costs two rectangles (or two sets of lines) and no redraw of the profiles; putting the plot
// bitmap back takes them away.
#include "plotter/plot/plot_mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "plotter/plot/mouse_operations.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/reflection_search.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/window_commands.h"

namespace bremtok::pendrake {

namespace math = halvane::mathgen;
namespace res = bremtok::resources::pendrake;

// Turns the pointer messages of the plot window into a read-out, a zoom, spectral-line markers or
// a pick. MouseMovement_Plot lets a pending mouse operation take the message first, then converts
// the pointer from pixels to graphics units and hands it to the press, release or move handling,
// which goes on to data units of the drawn limits. A left drag begins in Press, is redrawn on each
// move and ends in Release. The last position in the shared mouse state has to be the one on
// screen, because repeating a drawing there is what erases it. Release stores the limits it
// replaces on the plot's zoom stack, and a right press takes them back.
Plot_Mouse_State& Mouse_State()
{
    static Plot_Mouse_State state;
    return state;
}

Spectral_Lines& Spectral()
{
    // Filled once, on the first call; later changes made through the returned reference stay. The
    // wavelengths remain 0 if the table has no "CU" entry.
    static Spectral_Lines lines = [] {
        Spectral_Lines l;
        for (const auto& t : halvane::scattering::Tube_Wavelength_Table)
            if (t.Symbol == "CU") l.Lambda1 = t.Kalpha1, l.Lambda2 = t.Kalpha2, l.Lambda_Kb = t.Kbeta;
        return l;
    }();
    return lines;
}

// The pointer leads into the shared Spectral() object, so writing through it switches the marker
// itself.
int* Spectral_Line_Shown(int command)
{
    Spectral_Lines& l = Spectral();
    switch (command) {
    case res::Cmd_Line_K_Alpha1: return &l.show_ka1;
    case res::Cmd_Line_K_Alpha2: return &l.show_ka2;
    case res::Cmd_Line_K_Beta: return &l.show_kb;
    case res::Cmd_Line_L_Alpha1: return &l.show_la1w;
    default: return nullptr;
    }
}

namespace {

// The pointer in graphics units over the whole drawable.
void Graphics_Point(const kit::Message& m, float& gx, float& gy)
{
    const Drawing_Space& s = Space();
    // At least 1, so that a window reporting no size does not divide by zero.
    const float w = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float h = static_cast<float>(std::max(1, kit::Window_Height(0)));
    gx = s.gr_x0 + static_cast<float>(m.x) / w * (s.gr_width - s.gr_x0);
    // Pixel rows count downwards and graphics units upwards, hence the 1 minus. With y from 0 to
    // 800, a pointer a quarter of the way down the window gives 600. gr_width and gr_height act
    // here as the far edges, not as extents from gr_x0 and gr_y0.
    gy = s.gr_y0 + (1.0f - static_cast<float>(m.y) / h) * (s.gr_height - s.gr_y0);
}

// Graphics units to data units of the drawn limits, linear across the graph area.
void Data_Point(float gx, float gy, float& x, float& y)
{
    const Drawing_Space& s = Space();
    const Main_Plot_Type& p = Main_Plot();
    // The fraction across the graph area, not clamped: with units 0 to 1200 and an area from 0.15
    // to 0.85, gx 600 gives 0.5 and gx 120 about -0.07. A pointer in the margin therefore yields
    // data outside the drawn limits, which Read_Out and the marker drag test for.
    const float fx = ((gx - s.gr_x0) / (s.gr_width - s.gr_x0) - s.area_x1) / (s.area_x2 - s.area_x1);
    const float fy = ((gy - s.gr_y0) / (s.gr_height - s.gr_y0) - s.area_y1) / (s.area_y2 - s.area_y1);
    x = p.xmin_drawn + fx * (p.xmax_drawn - p.xmin_drawn);
    y = p.ymin_drawn + fy * (p.ymax_drawn - p.ymin_drawn);
}

// Data units map the drawn limits onto the graph area alone; graphics units span the whole
// drawable, so a band may reach into the margins.
void On_Window(bool data_units)
{
    const Drawing_Space& s = Space();
    const Main_Plot_Type& p = Main_Plot();
    kit::IGrSelect(kit::Target_Window, 0);
    if (data_units) {
        kit::IGrArea(s.area_x1, s.area_y1, s.area_x2, s.area_y2);
        kit::IGrUnits(p.xmin_drawn, p.ymin_drawn, p.xmax_drawn, p.ymax_drawn);
    } else {
        kit::IGrArea(0, 0, 1, 1);
        kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
    }
}

// Exclusive-or only while the band or the markers are drawn: an expose during a drag puts the
// bitmap back in the normal mode.
void Band(float gx, float gy, int mode = kit::Plot_Xor)
{
    const Plot_Mouse_State& m = Mouse_State();
    On_Window(false);
    kit::IGrPlotMode(mode);
    kit::IGrFillPattern(kit::Fill_Hollow);
    // Runs from the stored press point to the given corner, in the current colour; Press sets
    // yellow before the first band.
    kit::IGrRectangle(m.gx_start, m.gy_start, gx, gy);
    kit::IGrPlotMode(kit::Plot_Normal);
}

// The enabled markers for the pointer at gx: the same x for K-alpha1, the other lines moved by
// the ratio of their wavelengths with the pointer's x taken as 2theta.
void Markers(float gx, float gy)
{
    const Spectral_Lines& l = Spectral();
    const Main_Plot_Type& p = Main_Plot();
    float x = 0, y = 0;
    Data_Point(gx, gy, x, y);
    // Bragg's law for one lattice spacing: sin(theta) grows in proportion to the wavelength. With
    // Lambda1 1.5406 and the pointer at 40, a line of 1.4763 has sin(theta) 0.3420 * 0.9583 =
    // 0.3277 and lands near 38.26.
    auto Shifted = [&](float lambda) { return 2.0f * math::Asind_SP(lambda / l.Lambda1 * math::Sind_SP(x / 2.0f)); };
    struct Line {
        int shown;
        const char* colour;
        float at;
    };
    const Line lines[] = {{l.show_ka1, "Yellow", x},
                          {l.show_ka2, "Magenta", Shifted(l.Lambda2)},
                          {l.show_kb, "Green", Shifted(l.Lambda_Kb)},
                          {l.show_la1w, "cyan", Shifted(Lambda_La1_W)}};
    // Nothing drawn is remembered here: a second call removes the lines only with the same gx and
    // unchanged switches, wavelengths and drawn limits.
    On_Window(true);
    kit::IGrPlotMode(kit::Plot_Xor);
    for (const Line& m : lines) {
        if (m.shown != 1) continue;
        kit::IGrColour(m.colour);
        kit::IGrMoveTo(m.at, p.ymin_drawn);
        kit::IGrLineTo(m.at, p.ymax_drawn);
    }
    kit::IGrPlotMode(kit::Plot_Normal);
}

std::string Trimmed(const std::string& s) { return std::string(halvane::text::Trimmed(s)); }

void Read_Out(float x, float y)
{
    Plot_Mouse_State& m = Mouse_State();
    const Main_Plot_Type& p = Main_Plot();
    // Written as a negated "inside" test so that a coordinate that is not a number also counts as
    // outside.
    if (!(p.xmin_drawn <= x && x <= p.xmax_drawn && p.ymin_drawn <= y && y <= p.ymax_drawn)) {
        m.pointer_inside = false;
        for (int field : {2, 3, 4}) kit::WindowOutStatusBar(field, " ");
        return;
    }
    std::string tx, ty;
    kit::IRealToString(x, tx, "(f12.4)");
    kit::IRealToString(y, ty, "(f12.1)");
    const Diffraction_Pattern_Type& first = Loaded().Profiles[0];
    // The point number refers to the first profile, also when several are shown.
    const int n = math::Locate_Interval_N(first.X, first.Num_Points, x);
    m.txt_x = tx;
    m.txt_y = ty;
    m.txt_n = halvane::io::Format("(I6)", {n});
    m.pointer_inside = true;
    kit::WindowOutStatusBar(2, " N= " + Trimmed(m.txt_n.str()));
    kit::WindowOutStatusBar(3, " X= " + Trimmed(m.txt_x.str()));
    kit::WindowOutStatusBar(4, " Y= " + Trimmed(m.txt_y.str()));
}

void Press(int button, float gx, float gy)
{
    Plot_Mouse_State& m = Mouse_State();
    Main_Plot_Type& p = Main_Plot();
    if (button == Left_Button) {
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        m.drag_active = 1;
        // Start and last coincide, so the first move erases exactly the empty band or the markers
        // drawn below.
        m.gx_start = m.gx_last = gx;
        m.gy_start = m.gy_last = gy;
        if (Spectral().lines_enabled) return Markers(gx, gy);
        kit::IGrColour("Yellow");
        return Band(gx, gy);
    }
    if (button != Right_Button) return;
    if (!p.zooms.empty()) {
        // Copied before the pop, which destroys the stored element. The order is xmin, xmax, ymin,
        // ymax, as Release pushes it.
        const std::array<float, 4> back = p.zooms.back();
        p.zooms.pop_back();
        p.xmin_win = back[0], p.xmax_win = back[1], p.ymin_win = back[2], p.ymax_win = back[3];
        if (p.mode == "calculation") {
            HKLGen_Follow_Window();
            return Plot_Redraw();
        }
        return plot_graph2d(Loaded().nperfiles, p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win);
    }
    // No zoom is left to undo, so the full view returns. Calculation mode resets its limits step
    // by step instead of remaking the plot, and HKLGen_Follow_Window runs once the window is final
    // and before the redraw.
    if (p.mode != "calculation") return Plot_ReMake();
    p.xmin_win = p.xmin_dat, p.xmax_win = p.xmax_dat;
    Reset_Y_Limits();
    HKLGen_Follow_Window();
    Plot_Redraw();
}

void Calculation_Click(float x, float y)
{
    // The flag comes from the last read-out, which moves refresh during a drag too, so a click in
    // the margin picks nothing.
    if (!Mouse_State().pointer_inside) return;
    switch (Main_Plot().calc_tool) {
    case 1: {
        // Compared in lower case; with any other scattering variable no peak is picked, but the
        // plot is still redrawn.
        const std::string space = halvane::strings::L_Case(Loaded().Profiles[0].Scattering_Variable.trimmed());
        if (space == "2theta") Pick_Fit_Peak(x, y, false);
        else if (space == "tof") Pick_Fit_Peak(x, y, true);
        break;
    }
    case 2: Insert_Delete_Peak(x, y); break;
    case 3: Insert_Delete_Background_Point(x, y); break;
    default: break;
    }
    Plot_Redraw();
}

void Release(int button, float gx, float gy)
{
    Plot_Mouse_State& m = Mouse_State();
    Main_Plot_Type& p = Main_Plot();
    if (button != Left_Button) return;
    m.drag_active = 0;
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    // Erased at the last drawn position, not at the release point, where no markers may stand. A
    // marker drag ends here without zooming.
    if (Spectral().lines_enabled) return Markers(m.gx_last, m.gy_last);
    // The first call erases the moving band, the second leaves the final one in normal mode until
    // the plot is drawn again.
    Band(m.gx_last, m.gy_last);
    Band(gx, gy, kit::Plot_Normal);
    m.gx_last = gx, m.gy_last = gy;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Data_Point(m.gx_start, m.gy_start, x0, y0);
    Data_Point(gx, gy, x1, y1);
    const bool calculation = p.mode == "calculation";
    // Decides between zoom and click, in x data units: 30 to 35 zooms, while 30 to 30.001 counts
    // as a click, however tall the drag.
    if (std::abs(x0 - x1) > 0.002f) {
        // Saved before the window changes, so that a right press restores the view on screen now.
        // The min and max below let the drag run in either direction.
        p.zooms.push_back({p.xmin_drawn, p.xmax_drawn, p.ymin_drawn, p.ymax_drawn});
        p.xmin_win = std::min(x0, x1), p.xmax_win = std::max(x0, x1);
        // A flat drag would leave no height to draw in: the y window stays.
        if (y0 != y1) p.ymin_win = std::min(y0, y1), p.ymax_win = std::max(y0, y1);
        if (calculation) {
            HKLGen_Follow_Window();
            return Plot_Redraw();
        }
        return plot_graph2d(Loaded().nperfiles, p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win);
    }
    // A click keeps the present view: the window takes the drawn limits, which the redraw below is
    // given.
    p.xmin_win = p.xmin_drawn, p.xmax_win = p.xmax_drawn, p.ymin_win = p.ymin_drawn, p.ymax_win = p.ymax_drawn;
    if (calculation) return Calculation_Click(x0, y0);
    // Each branch renews the picture and so removes the band; the stored bitmap is enough when
    // Refl_Live is off.
    if (!Preferences().Refl_Live) Restore_Plot_Bitmap();
    else if (p.PRF_loaded && p.show_ticks) Show_Reflection_List(Searches().prf_found.nfound, Searches().prf_found.found);
    else plot_graph2d(Loaded().nperfiles, p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win);
    if (p.mode == "multi")
        kit::WindowOutStatusBar(2, "Pointed Pattern " + halvane::io::Format("(I4)", {Pointed_Pattern(x0, y0)}));
}

}  // namespace

void Pointer_Graphics(const kit::Message& message, float& gx, float& gy) { Graphics_Point(message, gx, gy); }
void Graphics_To_Data(float gx, float gy, float& x, float& y) { Data_Point(gx, gy, x, y); }
void Plot_Window_Units(bool data_units) { On_Window(data_units); }

void Data_To_Graphics(float x, float y, float& gx, float& gy)
{
    const Drawing_Space& s = Space();
    const Main_Plot_Type& p = Main_Plot();
    // Inverse of Data_Point, so the drawn limits must differ. With limits 10 to 110 and the area
    // from 0.15 to 0.85, x 30 gives 0.15 + 0.2 * 0.7 = 0.29, which is gx 348 of 1200.
    const float fx = s.area_x1 + (x - p.xmin_drawn) / (p.xmax_drawn - p.xmin_drawn) * (s.area_x2 - s.area_x1);
    const float fy = s.area_y1 + (y - p.ymin_drawn) / (p.ymax_drawn - p.ymin_drawn) * (s.area_y2 - s.area_y1);
    gx = s.gr_x0 + fx * (s.gr_width - s.gr_x0);
    gy = s.gr_y0 + fy * (s.gr_height - s.gr_y0);
}

int Pointed_Pattern(float x, float y)
{
    const Loaded_Profiles& l = Loaded();
    int best = 0;
    float distance = 1e30f;
    for (int i = 1; i <= l.nperfiles; ++i) {
        const Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(i - 1)];
        if (!(p.X_Min <= x && x <= p.X_Max)) continue;
        const int t = math::Locate_Interval_N(p.X, p.Num_Points, x);
        // The located number counts from 1 and must have an ordinate; otherwise the profile is
        // passed over.
        if (t < 1 || t > static_cast<int>(p.Y.size())) continue;
        const float d = std::abs(p.Y[static_cast<std::size_t>(t - 1)] - y);
        // Compares the ordinate of the located point, without interpolation. Being strict, it
        // gives a tie to the lower profile number.
        if (d < distance) distance = d, best = i;
    }
    return best;
}

void MouseMovement_Plot(int kind, const kit::Message& message)
{
    if (Mouse_Operation(kind, message)) return;
    Plot_Mouse_State& m = Mouse_State();
    float gx = 0, gy = 0;
    Graphics_Point(message, gx, gy);
    if (kind == kit::Mouse_Button_Down) return Press(message.button, gx, gy);
    if (kind == kit::Mouse_Button_Up) return Release(message.button, gx, gy);
    if (kind != kit::Mouse_Move) return;
    float x = 0, y = 0;
    Data_Point(gx, gy, x, y);
    // Before the drag test, so the status bar and pointer_inside stay current while a button is
    // held.
    Read_Out(x, y);
    if (m.drag_active == 0) return Label_Reflections_Under_Pointer(x, y);
    if (m.drag_active != 1) return;
    if (Spectral().lines_enabled) {
        const Main_Plot_Type& p = Main_Plot();
        // Leaves before erasing: the markers stay at the last position inside the limits, and
        // gx_last still matches them.
        if (x < std::min(p.xmin_drawn, p.xmax_drawn) || x > std::max(p.xmin_drawn, p.xmax_drawn)) return;
        Markers(m.gx_last, m.gy_last);
        Markers(gx, gy);
    } else {
        Band(m.gx_last, m.gy_last);
        Band(gx, gy);
    }
    // Recorded only after drawing; the next move or the release erases at this position.
    m.gx_last = gx, m.gy_last = gy;
}

}  // namespace bremtok::pendrake
