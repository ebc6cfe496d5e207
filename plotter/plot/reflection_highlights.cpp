// The highlights draw in the window's own graph area and units and hand both back as the main
// plot set them, so the mouse's next exclusive-or marks land where it expects.
#include "plotter/plot/reflection_highlights.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/hkl_generator.h"

namespace bremtok::pendrake {

namespace {

// Selects the window as target and maps the data window onto the plot's share of it, so the
// callers can pass reflection positions and heights straight in data units.
void Graph_Area_On_Window()
{
    const Drawing_Space& s = Space();
    const Main_Plot_Type& p = Main_Plot();
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrArea(s.area_x1, s.area_y1, s.area_x2, s.area_y2);
    kit::IGrUnits(p.xmin_win, p.ymin_win, p.xmax_win, p.ymax_win);
}

// Ends all three drawing functions; besides area and units it puts the line width back to 1, which
// Thick had raised to 3.
void Whole_Window()
{
    const Drawing_Space& s = Space();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
    kit::IGrLineWidth(1);
}

void Thick(int rgb)
{
    Graph_Area_On_Window();
    kit::IGrPlotMode(kit::Plot_Normal);
    kit::IGrColourN(Kit_Colour(rgb));
    kit::IGrLineWidth(3);
}

}  // namespace

void Highlight_PRF_Reflections(int n, std::span<const int> list)
{
    if (n < 1) return;
    const Main_Plot_Type& p = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    // ProfilePRFactive counts from 1. A value outside the loaded profiles draws nothing here,
    // while PRF_Info in the search reports it through Plot_Fault.
    if (l.ProfilePRFactive < 1 || l.ProfilePRFactive > l.nperfiles) return;
    const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(l.ProfilePRFactive - 1)];
    Thick(RGB(255, 0, 0));
    for (int i = 0; i < std::min(n, static_cast<int>(list.size())); ++i) {
        const int j = list[static_cast<std::size_t>(i)];
        const int phase = info.Refl_Phase(j);
        // The tick rows are stored per phase, so a phase outside 1 to Max_Tick_Rows has no row and
        // would index past tick_bot and tick_top.
        if (phase < 1 || phase > Max_Tick_Rows) continue;
        const float x = info.Refl_Pos(j);
        // Tick rows are kept as offsets from dif_base, so both ends add it to get data units.
        kit::IGrMoveTo(x, p.dif_base + p.tick_bot[static_cast<std::size_t>(phase - 1)]);
        kit::IGrLineTo(x, p.dif_base + p.tick_top[static_cast<std::size_t>(phase - 1)]);
    }
    Whole_Window();
}

void Highlight_HKLGen_Reflections(int n, std::span<const int> list)
{
    if (n < 1) return;
    const Main_Plot_Type& p = Main_Plot();
    const std::vector<HKLGen_Reflection>& hkl = HKLGen_List();
    Thick(RGB(255, 0, 255));
    for (int i = 0; i < std::min(n, static_cast<int>(list.size())); ++i) {
        const int j = list[static_cast<std::size_t>(i)];
        // The indexes must belong to the present HKLGen_List; one beyond its end, or 0 from an
        // unused place in the found list, is skipped.
        if (j < 1 || j > static_cast<int>(hkl.size())) continue;
        const HKLGen_Reflection& r = hkl[static_cast<std::size_t>(j - 1)];
        // The marker rises from the window's lower edge to r.top, the curve height that
        // HKLGen_Generate stored for it.
        kit::IGrMoveTo(r.pos, p.ymin_win);
        kit::IGrLineTo(r.pos, r.top);
    }
    Whole_Window();
}

void Draw_Label_Box(float x, float y, int n, int w, std::span<const std::string> labels)
{
    if (n < 1) return;
    const Drawing_Space& s = Space();
    const Main_Plot_Type& p = Main_Plot();
    // gr_width and gr_height serve as the upper limits of the units, not as extents, hence the
    // subtraction of the origin.
    const float gw = s.gr_width - s.gr_x0, gh = s.gr_height - s.gr_y0;
    // Goes from data units to a fraction of the data window, then of the graph area, then to
    // window units. With area_x1 0.1 and area_x2 0.9, an x in the middle of the data window gives
    // 0.1 + 0.5 * 0.8 = 0.5 of gw.
    const float gx = s.gr_x0 + (s.area_x1 + (x - p.xmin_win) / (p.xmax_win - p.xmin_win) * (s.area_x2 - s.area_x1)) * gw;
    const float gy = s.gr_y0 + (s.area_y1 + (y - p.ymin_win) / (p.ymax_win - p.ymin_win) * (s.area_y2 - s.area_y1)) * gh;
    const float gx2 = gx + 6.0f * static_cast<float>(w), gy2 = gy + 20.0f * static_cast<float>(n);
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrPlotMode(kit::Plot_Normal);
    Whole_Window();
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrColourN(Kit_Colour(RGB(220, 220, 220)));
    kit::IGrRectangle(gx, gy, gx2, gy2);
    kit::IGrColourN(Kit_Colour(RGB(0, 0, 0)));
    // Black along the gy and gx2 edges, then white along the other two, gives the raised look; the
    // white strokes go on from the corner where the black ones end.
    kit::IGrMoveTo(gx, gy);
    kit::IGrLineTo(gx2, gy);
    kit::IGrLineTo(gx2, gy2);
    kit::IGrColourN(Kit_Colour(RGB(255, 255, 255)));
    kit::IGrLineTo(gx, gy2);
    kit::IGrLineTo(gx, gy);
    kit::IGrFillPattern(kit::Fill_Hollow);
    // The box becomes the graph area with one unit per character and per line, so label 1 is
    // written at height 0.5 and label 2 at 1.5.
    kit::IGrArea((gx - s.gr_x0) / gw, (gy - s.gr_y0) / gh, (gx2 - s.gr_x0) / gw, (gy2 - s.gr_y0) / gh);
    kit::IGrUnits(0, 0, static_cast<float>(w), static_cast<float>(n));
    kit::IGrColour("Black");
    kit::WGrTextFont("Courier", 0.015f);
    kit::IGrCharJustify('L');
    for (int t = 1; t <= std::min(n, static_cast<int>(labels.size())); ++t)
        kit::IGrCharOut(0.5f, static_cast<float>(t) - 0.5f,
                        halvane::text::Trimmed(labels[static_cast<std::size_t>(t - 1)]));
    Whole_Window();
}

}  // namespace bremtok::pendrake
