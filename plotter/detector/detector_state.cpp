/*
 * Holds the state record and the table of drawing routines that the modules of the 2D-detector
 * mode share by reference, so a change made through one reference is seen through the others. It
 * also converts the stored view records to and from the corner order of the kit's calls, and
 * paints the mode's background and start screen. Init_2D_Graphics brings window, view record and
 * switches to their starting values.
 */
#include "plotter/detector/detector_state.h"

#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace {

Detector2D_State state;
Detector2D_Drawing drawing;

// n counts from 1 to View_States; any other number throws from at(), 0 included, because n - 1
// wraps to a huge index.
View_State_Record& Record(int n) { return state.ViewState2D.at(static_cast<std::size_t>(n - 1)); }

// The kit's (x1, y1, x2, y2) from two pairs starting at word w (x low, x high, y low, y high).
std::array<float, 4> Corners(const View_State_Record& r, int w)
{
    // Stored words 0.1, 0.9, 0.2, 0.8 come out as 0.1, 0.2, 0.9, 0.8.
    return {r.words[w], r.words[w + 2], r.words[w + 1], r.words[w + 3]};
}

// The exact inverse of Corners; the two must change together, or a saved view comes back with its
// corners mixed.
void Put_Corners(View_State_Record& r, int w, const std::array<float, 4>& c)
{
    r.words[w] = c[0];
    r.words[w + 1] = c[2];
    r.words[w + 2] = c[1];
    r.words[w + 3] = c[3];
}

}  // namespace

Detector2D_State& Detector2D() { return state; }

// Frees the loaded numors and arrays too. References from Detector2D stay valid, but those into
// its vectors do not, and the table of routines is untouched.
void Reset_Detector2D() { state = Detector2D_State{}; }

Detector2D_Drawing& Drawing2D() { return drawing; }

void Call_2D(const std::function<void()>& routine)
{
    // Calling an empty std::function would throw, so a routine not yet installed is skipped.
    if (routine) routine();
}

void Reset_View_State(int n)
{
    View_State_Record& r = Record(n);
    for (std::size_t i = 0; i < r.words.size(); i += 2) {
        r.words[i] = 0.0f;
        r.words[i + 1] = 1.0f;
    }
}

View_State_Words Get_View_State(int n)
{
    const View_State_Record& r = Record(n);
    // Every group is filled, so callers may dereference them without a test. The word offsets must
    // match those in Set_View_State.
    return {Corners(r, 0), Corners(r, 4), std::array<float, 2>{r.words[8], r.words[9]}, Corners(r, 10),
            Corners(r, 14), std::array<float, 2>{r.words[18], r.words[19]}};
}

void Set_View_State(int n, const View_State_Words& w)
{
    View_State_Record& r = Record(n);
    if (w.area) Put_Corners(r, 0, *w.area);
    if (w.units) Put_Corners(r, 4, *w.units);
    if (w.spare) r.words[8] = (*w.spare)[0], r.words[9] = (*w.spare)[1];
    if (w.graph_area) Put_Corners(r, 10, *w.graph_area);
    if (w.graph_units) Put_Corners(r, 14, *w.graph_units);
    if (w.intensity) r.words[18] = (*w.intensity)[0], r.words[19] = (*w.intensity)[1];
}

void Draw_2D_Welcome()
{
    const Drawing_Space& s = Space();
    const Start_Config_Type& c = Start_Config();
    // gr_width and gr_height serve as the right and top coordinates, not as lengths: from gr_y0 =
    // 2 to gr_height = 12, y(0.6) is 8.
    const float x = 0.5f * (s.gr_x0 + s.gr_width);
    const auto y = [&](float f) { return s.gr_y0 + f * (s.gr_height - s.gr_y0); };
    kit::IGrColourN(0x0000FF);
    kit::IGrCharJustify('C');
    kit::WGrTextFont(Font_Family(1), 0.07f);
    kit::IGrCharOut(x, y(0.6f), c.Program_Name.trimmed());
    kit::WGrTextFont(Font_Family(1), 0.04f, kit::Font_Bold | kit::Font_Italic);  // the kit's font type 3
    kit::IGrCharOut(x, y(0.5f), "2D/3D Image Visualisation of 2D-detectors");
    kit::WGrTextFont(Font_Family(1), 0.03f);
    kit::IGrCharOut(x, y(0.2f), std::string(c.Version_Text.trimmed()) + "  " + std::string(c.Date_Text.trimmed()));
    kit::IGrCharJustify('L');
    kit::WGrTextFont({}, 0);
}

void Clear_2D_Window()
{
    const Drawing_Space& s = Space();
    // The area is opened to the whole window first, so that the clear is not confined to the area
    // of the last graph.
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
    kit::IGrClearColourN(0xC0C0C0);  // the mode's grey background
    kit::IGrAreaClear();
}

void Init_2D_Graphics()
{
    const Drawing_Space& s = Space();
    kit::WindowSelect(state.ModeWindow);
    static constexpr int widths[] = {4500, 2500, 1500, -1};
    kit::WindowStatusBarParts(widths);
    // Clear_2D_Window works on the selected target, so the picture window has to be selected
    // before it.
    kit::IGrSelect(kit::Target_Window, state.Window2D);
    Clear_2D_Window();
    // The reset comes first because it would overwrite the units stored below. The records of the
    // other graphs are not touched.
    Reset_View_State(1);
    View_State_Words units;
    units.units = std::array<float, 4>{s.gr_x0, s.gr_y0, s.gr_width, s.gr_height};
    Set_View_State(1, units);
    state.PlotDone2D = false;
    state.DisplayMode2D = state.ChildView2D = state.IntensityScale = state.SelectKind = 0;
    // -1 stands for no child window; no window is closed here.
    state.CrossSectionWindow = state.Surface3DWindow = -1;
}

}  // namespace bremtok::pendrake
