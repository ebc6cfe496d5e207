// The main plot's limits, layout and drawing on kit calls: one data window and one pair of kit
// axes for every profile, curves as polylines and marker runs, the PRF curves and tick rows.
#include "plotter/plot/plot_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

// The one layout record of the program, built on the first call. It is handed out by reference, so
// a change made through it holds for the drawings that follow.
Drawing_Space& Space()
{
    static Drawing_Space s;
    return s;
}

namespace {

constexpr int Black = 0;
// Draw_Legend draws nothing from this count of loaded profiles on. At 0.02 of the height a line,
// 32 entries run from 0.8 down to 0.18.
constexpr int Max_Legend = 33;

// Tick colours of a "Distance" pattern, by reflection code.
constexpr std::array<int, 19> Distance_Colours = {
    RGB(0, 255, 0),    RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255),
    RGB(0, 0, 0),      RGB(31, 131, 184), RGB(0, 0, 191),  RGB(234, 234, 0), RGB(255, 62, 62), RGB(255, 0, 0),
    RGB(249, 87, 9),   RGB(206, 86, 0),  RGB(28, 209, 67), RGB(179, 21, 0),  RGB(7, 178, 1),   RGB(41, 130, 0),
    RGB(75, 46, 10)};

void Pen(int colour) { kit::IGrColourN(Kit_Colour(colour)); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string_view Kind_Of(const Profile_Info& info) { return info.File_Kind.trimmed(); }
// A MONO file counts as a PRF file too, so it can become the active profile. Is_Mono then tells
// the drawing to use markers where a PRF curve gets a line.
bool Is_Prf(const Profile_Info& info) { return Kind_Of(info) == "PRF" || Kind_Of(info) == "MONO"; }
bool Is_Mono(const Profile_Info& info) { return Kind_Of(info) == "MONO"; }

// Profiles are numbered from 1 here and stored from 0. The number is not checked, so c must lie in
// 1 to nperfiles; a 0 would wrap to a huge index.
const Diffraction_Pattern_Type& Pattern_Of(int c) { return Loaded().Profiles[static_cast<std::size_t>(c - 1)]; }
const Profile_Info& Info_Of(int c) { return Loaded().Profile_Infos[static_cast<std::size_t>(c - 1)]; }

// The count that is within bounds for X and for the given curve: the declared number of points,
// cut to the shorter vector and never below 0. A curve not filled yet gives 0, so loops over it do
// nothing.
int Points(const Diffraction_Pattern_Type& p, const std::vector<float>& values)
{
    return std::max(0, std::min({p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(values.size())}));
}

// Units for what is placed by fractions of the drawable, such as titles, legend and frame. They
// stay in force until the next Graph_Area, so a drawing that mixes both must switch between them.
void Whole_Drawable()
{
    const Drawing_Space& s = Space();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
}

// Maps data units onto the frame's rectangle. The x and y limits come in pairs here but go to the
// kit as both lows, then both highs.
void Graph_Area(float xmin, float xmax, float ymin, float ymax)
{
    const Drawing_Space& s = Space();
    kit::IGrArea(s.area_x1, s.area_y1, s.area_x2, s.area_y2);
    kit::IGrUnits(xmin, ymin, xmax, ymax);
}

void Font(int font, int style, int size)
{
    kit::WGrTextFont(Font_Family(font), Font_Height_From_Size(size), Font_Style_Bits(style));
}

// A text preference as the axes take it.
kit::Text_Style Axes_Text(const Text_Pref& t)
{
    return {Font_Family(t.Font), Font_Height_From_Size(t.Size), Font_Style_Bits(t.Style), Kit_Colour(t.Colour)};
}

// The indexes [first, last) of the points of p that a curve of values covers.
struct Point_Run {
    // The last index is one past the end, so equal values mean an empty run.
    int first = 0, last = 0;
};
Point_Run All_Points(const Diffraction_Pattern_Type& p, const std::vector<float>& y) { return {0, Points(p, y)}; }

// A curve y + shift over a run of the points of p, one polyline.
void Line(const Diffraction_Pattern_Type& p, const std::vector<float>& y, Point_Run run, int colour, int style, int pitch,
          float shift = 0.0f)
{
    // An empty run must leave before the first point is read below, which would lie outside the
    // vectors.
    if (run.last <= run.first) return;
    Pen(colour);
    kit::IGrLineType(Kit_Line_Style(style));
    kit::IGrLineWidth(static_cast<float>(std::max(1, pitch)));
    const auto first = static_cast<std::size_t>(run.first);
    kit::IGrMoveTo(p.X[first], y[first] + shift);
    for (int i = run.first + 1; i < run.last; ++i)
        kit::IGrLineTo(p.X[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)] + shift);
    // Line type and width are kit state shared by all drawing; left as they are, the next shape
    // would inherit this curve's dashes and thickness.
    kit::IGrLineType(kit::Line_Solid);
    kit::IGrLineWidth(1);
}
void Line(const Diffraction_Pattern_Type& p, const std::vector<float>& y, int colour, int style, int pitch)
{
    Line(p, y, All_Points(p, y), colour, style, pitch);
}

// Markers of a size at a run of the points of p; index 1 ("-none-") and indexes outside the
// list draw none.
void Marks(const Diffraction_Pattern_Type& p, const std::vector<float>& y, Point_Run run, int colour, int marker, int size,
           float shift = 0.0f)
{
    if (Kit_Marker(marker) == 0) return;
    Pen(colour);
    kit::IGrLineWidth(1);
    kit::IGrMarkerSize(Font_Width_From_Size(size), Font_Height_From_Size(size));
    for (int i = run.first; i < run.last; ++i)
        kit::IGrMarker(p.X[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)] + shift, Kit_Marker(marker));
    // The marker size is kit state as well and is put back for the next drawing.
    kit::IGrMarkerSize(0, 0);
}
void Marks(const Diffraction_Pattern_Type& p, const std::vector<float>& y, int colour, int marker, int size)
{
    Marks(p, y, All_Points(p, y), colour, marker, size);
}

// The points of profile 1 a fit calculated, the whole pattern for a PRF file's curves.
Point_Run Calculated_Points(const Diffraction_Pattern_Type& p)
{
    // Narrowed only while a fit is shown on profile 1, where Show_Fit_Curve puts it. Outside the
    // range Ycalc merely repeats the counts, so drawing the whole of it would trace the profile
    // again as if it were calculated.
    Point_Run run = All_Points(p, p.Ycalc);
    const std::optional<std::array<float, 2>>& range = Main_Plot().fit_curve;
    if (!range || Loaded().ProfilePRFactive != 1) return run;
    while (run.first < run.last && !(p.X[static_cast<std::size_t>(run.first)] > (*range)[0])) ++run.first;
    // Both ends are left out, as in Show_Fit_Curve. With X = 10, 11, 12, 13 and a range of 10 to
    // 13 the run is [1, 3), the points at 11 and 12. The scan relies on X rising.
    int last = run.first;
    while (last < run.last && p.X[static_cast<std::size_t>(last)] < (*range)[1]) ++last;
    run.last = last;
    return run;
}

// The points of p with lo <= X <= hi, as a pattern of their own.
Diffraction_Pattern_Type Cut(const Diffraction_Pattern_Type& p, float lo, float hi)
{
    // The scans from both ends rely on X rising. With X = 1 to 5, lo = 2 and hi = 4, first stops
    // at 1 and last at 3, which gives three points. When no point lies inside, first passes last
    // and the result is empty, which Line and Marks accept. Just X, Y and the count are filled.
    Diffraction_Pattern_Type c;
    const int n = Points(p, p.Y);
    int first = 0, last = n - 1;
    while (first < n && p.X[static_cast<std::size_t>(first)] < lo) ++first;
    while (last >= 0 && p.X[static_cast<std::size_t>(last)] > hi) --last;
    for (int i = first; i <= last; ++i) {
        c.X.push_back(p.X[static_cast<std::size_t>(i)]);
        c.Y.push_back(p.Y[static_cast<std::size_t>(i)]);
    }
    c.Num_Points = static_cast<int>(c.X.size());
    return c;
}

// Both ends belong to a region. The stored count is capped at the size of the region arrays before
// it is used as a loop limit.
bool In_Excluded(const Profile_Info& info, float x)
{
    for (int j = 0; j < std::min(info.Num_Excl, Max_Excluded_Regions); ++j)
        if (x >= info.Excl_Min[j] && x <= info.Excl_Max[j]) return true;
    return false;
}

}  // namespace

// The drawing target: the plot bitmap made afresh at the main window's size. A hard copy takes
// the drawing instead and leaves the bitmap as the screen shows it.
void New_Bitmap()
{
    if (kit::Hardcopy_Open()) return;
    Main_Plot_Type& p = Main_Plot();
    // The window becomes the target first, so the bitmap about to be destroyed is not the one
    // being drawn on.
    kit::IGrSelect(kit::Target_Window, 0);
    if (p.plot_bitmap != 0) kit::WBitmapDestroy(p.plot_bitmap);
    // A window without width or height still gets a bitmap of one pixel. The new bitmap stays the
    // target until Show_Bitmap.
    p.plot_bitmap = kit::WBitmapCreate(std::max(1, kit::Window_Width(0)), std::max(1, kit::Window_Height(0)));
    kit::IGrSelect(kit::Target_Bitmap, p.plot_bitmap);
}

void Show_Bitmap()
{
    if (kit::Hardcopy_Open()) return;
    // The window has to be the target for the bitmap to be put on it, and it stays so afterwards:
    // what is drawn next goes straight to the screen.
    kit::IGrSelect(kit::Target_Window, 0);
    kit::WBitmapPut(Main_Plot().plot_bitmap, 0);
}

void Clear_In(int colour)
{
    // Kept as the clear colour, which opaque texts stand on too.
    kit::IGrClearColourN(Kit_Colour(colour));
    kit::IGrAreaClear();
}

namespace {

// The tick rows of nphases phases in a band of the given span.
void Tick_Rows(float span)
{
    // Tops and bottoms are offsets above dif_base, which Draw_Ticks adds. A tick is 7 steps high
    // with 1 step to the next row. With two phases and a span of 36 the step is 1: row 1 runs from
    // 26 down to 19, row 2 from 18 down to 11. Phases beyond Max_Tick_Rows still shrink the step
    // but get no row.
    Main_Plot_Type& s = Main_Plot();
    if (s.nphases_prf < 1) return;
    s.tick_step = span / static_cast<float>(8 * s.nphases_prf + 20);
    for (int i = 1; i <= std::min(s.nphases_prf, Max_Tick_Rows); ++i) {
        s.tick_top[static_cast<std::size_t>(i - 1)] = span - static_cast<float>(8 * (i - 1) + 10) * s.tick_step;
        s.tick_bot[static_cast<std::size_t>(i - 1)] = span - static_cast<float>(8 * (i - 1) + 17) * s.tick_step;
    }
}

// A constant profile or a single abscissa leaves no room to draw in.
void Widen(float& lo, float& hi)
{
    // Equal limits of 5 become 4.5 and 5.5. Without this the mapping from data to drawable would
    // divide by a range of zero.
    if (hi > lo) return;
    lo -= 0.5f;
    hi += 0.5f;
}

// A mark: an olive disc under a dark blue one.
void Mark(float x, float y, float s)
{
    // The larger disc must come first; the smaller one then leaves a ring of it visible. The
    // radius is in the units in force, and callers take it as a small fraction of the x range so
    // that marks keep their size under a zoom.
    kit::IGrFillPattern(kit::Fill_Solid);
    Pen(RGB(128, 128, 0));
    kit::IGrCircle(x, y, 1.2f * s);
    Pen(RGB(0, 0, 200));
    kit::IGrCircle(x, y, s);
    kit::IGrFillPattern(kit::Fill_Hollow);
}

// An overlay over the window's limits, cut at the frame: marks of points outside a zoom stay out of the margins.
void Overlay_Area()
{
    // Clipping stays on after this call, so each use is closed by End_Overlay.
    const Main_Plot_Type& s = Main_Plot();
    Graph_Area(s.xmin_win, s.xmax_win, s.ymin_win, s.ymax_win);
    kit::IGrClip(true);
}

void End_Overlay()
{
    kit::IGrClip(false);
    kit::IGrLineWidth(1);
    Whole_Drawable();
}

std::string Graph_Title(int n)
{
    const Plot_Preferences& pr = Preferences();
    // Two or more profiles take the common title, even an empty one. A single profile uses the
    // preferred title if it has at least 5 characters, else its own title.
    if (n >= 2) return std::string(pr.G2D_Title_Multi.trimmed());
    if (pr.G2D_Title_Single.trimmed().size() >= 5) return std::string(pr.G2D_Title_Single.trimmed());
    // This test must precede Pattern_Of, which cannot take 0.
    if (n < 1) return {};
    std::string t(Pattern_Of(n).Title.trimmed());
    const std::size_t cell = t.find("CELL:");
    // The text from "CELL:" on is dropped: "Si standard CELL: 5.43" becomes "Si standard".
    if (cell != std::string::npos) t.resize(cell);
    return std::string(text::Trimmed(t));
}

// Later steps paint over earlier ones: markers, error bars or line, calculated curve, and last the
// excluded regions drawn again in their own colour. The caller has set the data units and the
// clipping.
void Draw_Profile(int c, float xmin, float xmax)
{
    const Plot_Preferences& pr = Preferences();
    const Diffraction_Pattern_Type& pat = Pattern_Of(c);
    const Profile_Info& info = Info_Of(c);
    // The styles repeat when there are more profiles than styles: profile Profile_Line_Styles + 1
    // looks like profile 1.
    const Line_Pref& st = pr.Profile_Line[static_cast<std::size_t>((c - 1) % Profile_Line_Styles)];
    const bool mono = Is_Mono(info);
    Marks(pat, pat.Y, st.Marker_Colour, st.Marker, st.Marker_Size);
    if (mono) {
        // Sigma may be shorter than the counts; points without one get no error bar.
        const int n = std::min(Points(pat, pat.Y), static_cast<int>(pat.Sigma.size()));
        Pen(st.Colour);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            kit::IGrMoveTo(pat.X[k], pat.Y[k] - pat.Sigma[k]);
            kit::IGrLineTo(pat.X[k], pat.Y[k] + pat.Sigma[k]);
        }
    }
    // A negative style means no line. Points of a MONO file are not joined, they have their error
    // bars instead.
    if (st.Style >= 0 && !mono) Line(pat, pat.Y, st.Colour, st.Style, st.Pitch);
    if (Main_Plot().ProfileCalcShown[static_cast<std::size_t>(c - 1)])
        Line(pat, pat.Ycalc, pr.Ycalc_Curve.Colour, pr.Ycalc_Curve.Style, pr.Ycalc_Curve.Pitch);
    // Besides the preference, this keeps an empty pattern away from the reads of its first and
    // last abscissa below.
    if (!pr.Excl_Show || pat.Num_Points < 1 || pat.X.empty()) return;
    for (int j = 0; j < std::min(info.Num_Excl, Max_Excluded_Regions); ++j) {
        const float lo = info.Excl_Min[j], hi = info.Excl_Max[j];
        // A region is drawn if its ends are in order and it overlaps both the visible window and
        // the data; the others are skipped before any points are copied.
        if (!(lo <= hi && lo < xmax && hi > xmin && lo <= pat.X[static_cast<std::size_t>(Points(pat, pat.Y) - 1)] &&
              hi >= pat.X[0]))
            continue;
        const Diffraction_Pattern_Type cut = Cut(pat, lo, hi);
        Marks(cut, cut.Y, pr.Excl_Colour, st.Marker, st.Marker_Size);
        if (st.Style >= 0 && !mono) Line(cut, cut.Y, pr.Excl_Colour, st.Style, st.Pitch);
    }
}

void Draw_Prf_Curves(int n)
{
    const Plot_Preferences& pr = Preferences();
    const Main_Plot_Type& s = Main_Plot();
    const int p = Loaded().ProfilePRFactive;
    // The active number is 0 when Find_Prf_Profile found none, and must not exceed the n profiles
    // being drawn. It is tested before it serves as an index.
    if (p < 1) Plot_Fault("Fault /pdrk_graphics/plot_graph2d/034");
    if (p > n) Plot_Fault("Fault /pdrk_graphics/plot_graph2d/035");
    const Diffraction_Pattern_Type& pat = Pattern_Of(p);
    const Profile_Info& info = Info_Of(p);
    const bool mono = Is_Mono(info);
    const Point_Run run = Calculated_Points(pat);
    if (s.show_calc) {
        if (!mono) Line(pat, pat.Ycalc, run, pr.Ycalc_Curve.Colour, pr.Ycalc_Curve.Style, pr.Ycalc_Curve.Pitch);
        else Marks(pat, pat.Ycalc, run, pr.Ycalc_Curve.Colour, pr.Ycalc_Curve.Marker, pr.Ycalc_Curve.Marker_Size);
    }
    if (s.show_diff) {
        // Differences are worked out for the whole pattern, not just the run, because Line and
        // Marks use one index for X and for the curve. Counts of 120 against a calculated 100 give
        // 20, drawn at dif_base + 20 on the same scale as the counts. Points in excluded regions
        // lie flat on dif_base, except for a MONO file.
        std::vector<float> d(static_cast<std::size_t>(Points(pat, pat.Ycalc)));
        for (std::size_t i = 0; i < d.size(); ++i)
            d[i] = !mono && In_Excluded(info, pat.X[i]) ? 0.0f : pat.Y[i] - pat.Ycalc[i];
        if (!mono) Line(pat, d, run, pr.Ydif_Curve.Colour, pr.Ydif_Curve.Style, pr.Ydif_Curve.Pitch, s.dif_base);
        else Marks(pat, d, run, pr.Ydif_Curve.Colour, pr.Ydif_Curve.Marker, pr.Ydif_Curve.Marker_Size, s.dif_base);
    }
    // The background covers the whole pattern, not just the fitted run, and shares the difference
    // curve's colour and marker. It is drawn at its own height, without the shift to dif_base.
    if (s.show_bgr) Marks(pat, pat.Background, pr.Ydif_Curve.Colour, pr.Ydif_Curve.Marker, pr.Ydif_Curve.Marker_Size);
}

void Draw_Ticks(float xmin, float xmax, float ymin, float ymax)
{
    const Plot_Preferences& pr = Preferences();
    const Main_Plot_Type& s = Main_Plot();
    const int p = Loaded().ProfilePRFactive;
    // No check of the number here: plot_graph2d calls this with a PRF profile loaded, after
    // Draw_Prf_Curves has tested it.
    const Diffraction_Pattern_Type& pat = Pattern_Of(p);
    const Profile_Info& info = Info_Of(p);
    if (!s.show_ticks || info.Num_Phases < 1) return;
    Graph_Area(xmin, xmax, ymin, ymax);
    kit::IGrLineWidth(static_cast<float>(std::max(1, pr.Refl_Pitch)));
    // The search for "ixel" matches "Pixel" and "pixel" alike; a pattern with such an axis keeps
    // the one preferred tick colour.
    const bool distance = pat.Scattering_Variable.trimmed() == "Distance" && !Contains(pat.X_Label.str(), "ixel");
    // Tick_Rows has placed the first nphases_prf rows up to Max_Tick_Rows, so a phase above that
    // has no position. While a fit is shown nphases_prf is 1, and one row is drawn.
    const int rows = std::min({s.nphases_prf, Max_Tick_Rows, info.Num_Phases});
    // The stated count is cut to what positions and phases really hold. Reflections are numbered
    // from 1, as the loop below does.
    const int nrefl = std::min({info.Num_Refl, static_cast<int>(info.Refl_Pos.size()), static_cast<int>(info.Refl_Phase.size())});
    for (int k = 1; k <= nrefl; ++k) {
        const int h = info.Refl_Phase(k);
        if (h < 1 || h > rows) continue;
        int colour = pr.Refl_Colour;
        if (distance) {
            const int code = k <= static_cast<int>(info.Refl_Code.size()) ? info.Refl_Code(k) : 0;
            // Codes repeat after 20 and the table starts at index 0: code 7 takes entry 6, code 25
            // becomes 5 and takes entry 4. Codes 0 and 20, a missing code and a negative one fall
            // to the first entry.
            colour = Distance_Colours[static_cast<std::size_t>(std::max(1, code % 20) - 1)];
        }
        Pen(colour);
        const float x = info.Refl_Pos(k);
        // The stored tops and bottoms are offsets, so the ticks move with dif_base when the limits
        // change.
        kit::IGrMoveTo(x, s.dif_base + s.tick_top[static_cast<std::size_t>(h - 1)]);
        kit::IGrLineTo(x, s.dif_base + s.tick_bot[static_cast<std::size_t>(h - 1)]);
    }
    kit::IGrLineWidth(1);
}

// A legend text's colour readable on its background: one whose brightness lies too near the
// background's is taken towards black (on a bright background) or white, keeping its hue.
int Readable_On(int colour, int background)
{
    constexpr double Least_Contrast = 80;
    const auto part = [](int c, int shift) { return static_cast<double>((c >> shift) & 0xff); };
    // The weights are those of perceived brightness; red sits in the lowest byte of a colour, then
    // green, then blue.
    const auto luma = [&](int c) { return 0.299 * part(c, 0) + 0.587 * part(c, 8) + 0.114 * part(c, 16); };
    const double y = luma(colour), back = luma(background);
    if (std::fabs(y - back) >= Least_Contrast) return colour;
    int shaded = 0;
    for (int shift : {0, 8, 16}) {
        const double c = part(colour, shift);
        // On a bright background all parts shrink by one factor: yellow (255, 255, 0) on white has
        // brightness 226, too near 255, and 175/226 gives (198, 198, 0). On a dark one the
        // distances to white shrink instead: (0, 0, 200) on black gives (63, 63, 214). The result
        // lies about 80 from the background. The divisors are kept at 1 or more, as pure black or
        // pure white would give zero.
        const double v = back >= 128 ? c * std::max(0.0, back - Least_Contrast) / std::max(y, 1.0)
                                     : 255 - (255 - c) * (255 - std::min(255.0, back + Least_Contrast)) / std::max(255 - y, 1.0);
        shaded |= static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
    return shaded;
}

// Needs the units of Whole_Drawable, which Draw_Graph_Title leaves in force. It lists the first n
// profiles, hidden ones included.
void Draw_Legend(int n)
{
    const Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    const int position = pr.G2D_Legend.Position;
    // Positions 2, 3 and 4 pick the three columns below; any other value means no legend. The test
    // also guards the index into xs.
    if (position < 2 || position > 4 || Loaded().nperfiles >= Max_Legend) return;
    static constexpr float xs[] = {0.18f, 0.7f, 0.87f};
    const float x = xs[position - 2] * sp.gr_width;
    Font(pr.G2D_Legend.Font, pr.G2D_Legend.Style, pr.G2D_Legend.Size);
    kit::IGrCharJustify('L');
    for (int c = 1; c <= n; ++c) {
        const Line_Pref& st = pr.Profile_Line[static_cast<std::size_t>((c - 1) % Profile_Line_Styles)];
        // One line is 0.02 of the height: profile 1 stands at 0.8, profile 11 at 0.6.
        const float y = (0.8f - 0.02f * static_cast<float>(c - 1)) * sp.gr_height;
        Pen(st.Marker_Colour);
        kit::IGrMarkerSize(Font_Width_From_Size(st.Marker_Size), Font_Height_From_Size(st.Marker_Size));
        // A profile drawn without markers has code 0; the lower bound gives it a marker here all
        // the same, so its legend entry has a sign beside the name.
        kit::IGrMarker(x, y, std::max(221, Kit_Marker(st.Marker)));
        kit::IGrMarkerSize(0, 0);
        // The frame's area is filled in the foreground colour, the rest in the background's.
        const bool in_frame = x > sp.area_x1 * sp.gr_width && x < sp.area_x2 * sp.gr_width &&
                              y > sp.area_y1 * sp.gr_height && y < sp.area_y2 * sp.gr_height;
        Pen(Readable_On(st.Colour, in_frame ? pr.G2D_Foreground : pr.G2D_Background));
        kit::IGrCharOut(x + 0.01f * sp.gr_width, y, Info_Of(c).File_Name.trimmed());
    }
}

}  // namespace

// Sets the full x range over the loaded profiles and opens the window to all of it. The first and
// last points are taken as the extremes, so X must rise.
void Reset_X_Limits()
{
    Main_Plot_Type& s = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    const bool narrow = Preferences().Excl_Ignore_Sides;
    float lo_all = 0, hi_all = 0, lo_cut = 0, hi_cut = 0;
    for (int c = 1; c <= l.nperfiles; ++c) {
        const Diffraction_Pattern_Type& p = Pattern_Of(c);
        const int np = Points(p, p.X);
        if (np < 1) continue;
        const float a0 = p.X[0], b0 = p.X[static_cast<std::size_t>(np - 1)];
        float a = a0, b = b0;
        if (narrow) {
            const Profile_Info& info = Info_Of(c);
            for (int j = 0; j < std::min(info.Num_Excl, Max_Excluded_Regions); ++j) {
                // Only regions that reach an end of the data cut it. Data from 5 to 120 with
                // regions 0 to 10 and 115 to 130 leave 10 to 115, while a region from 40 to 45
                // changes nothing. Since a and b move as the loop goes, a region that meets an end
                // already cut can cut it further.
                if (info.Excl_Min[j] <= 0.0f || info.Excl_Min[j] <= a) a = std::max(a, info.Excl_Max[j]);
                if (info.Excl_Max[j] >= b) b = std::min(b, info.Excl_Min[j]);
            }
        }
        const bool first = c == 1;
        lo_all = first ? a0 : std::min(lo_all, a0);
        hi_all = first ? b0 : std::max(hi_all, b0);
        lo_cut = first ? a : std::min(lo_cut, a);
        hi_cut = first ? b : std::max(hi_cut, b);
    }
    // Regions that leave nothing of the data are ignored here, and the uncut range is used.
    s.xmin_dat = lo_cut < hi_cut ? lo_cut : lo_all;
    s.xmax_dat = lo_cut < hi_cut ? hi_cut : hi_all;
    Widen(s.xmin_dat, s.xmax_dat);
    s.xmin_win = s.xmin_dat;
    s.xmax_win = s.xmax_dat;
}

void Reset_Y_Limits()
{
    Main_Plot_Type& s = Main_Plot();
    const float r = s.ymax_dat - s.ymin_dat;
    // Data from 0 to 1000 give a top of 1050 and a bottom of -50, or of -200 for a PRF profile,
    // whose ybot_prf Y_Data_Limits works out. So that function and Find_Prf_Profile have to run
    // before this one.
    s.ymax_win = s.ymax_dat + 0.05f * r;
    // A fit's curves lie within the data limits Show_Fit_Curve laid out; a PRF profile's rows below them.
    s.ymin_win = s.PRF_loaded && !s.fit_curve && s.mode != "calculation" ? s.ybot_prf : s.ymin_dat - 0.05f * r;
    Widen(s.ymin_win, s.ymax_win);
}

namespace {

// The first loaded PRF profile becomes the one whose curves are drawn; none without one.
void Find_Prf_Profile()
{
    Main_Plot_Type& s = Main_Plot();
    Loaded_Profiles& l = Loaded();
    // The fit is forgotten first: its curves count as a loaded PRF profile, and the search below
    // must judge by the file kinds alone.
    s.fit_curve.reset();
    s.PRF_loaded = false;
    l.ProfilePRFactive = 0;
    for (int c = 1; c <= l.nperfiles && !s.PRF_loaded; ++c)
        if (Is_Prf(Info_Of(c))) {
            l.ProfilePRFactive = c;
            s.PRF_loaded = true;
        }
}

}  // namespace

std::pair<float, float> Show_Fit_Curve(Diffraction_Pattern_Type& profile, float xl, float xr, std::span<const float> y,
                                       std::span<const float> yc)
{
    // The caller passes profile 1, as the active number is set to 1 below. Both y and yc must hold
    // at least one value, because their extremes are read without a test. Drawing is left to the
    // caller.
    const std::size_t n = static_cast<std::size_t>(std::max(profile.Num_Points, 0));
    if (profile.Ycalc.size() < n) profile.Ycalc.resize(n, 0.0f);
    profile.Ycalc_Allocated = profile.Ycalc_Given = true;
    std::size_t next = 0;
    for (std::size_t k = 0; k < n && k < profile.X.size(); ++k) {
        const bool inside = xl < profile.X[k] && profile.X[k] < xr;
        // The values of yc are used up in order by the points strictly inside the range. With X =
        // 1 to 5 and a range of 1 to 5, points 2, 3 and 4 take yc[0] to yc[2]. The other points,
        // and those left when yc runs out, repeat the counts, so their difference is 0.
        profile.Ycalc[k] = inside && next < yc.size() ? yc[next++] : profile.Y[k];
    }
    Main_Plot_Type& s = Main_Plot();
    const auto [ylo, yhi] = std::minmax_element(y.begin(), y.end());
    const auto [clo, chi] = std::minmax_element(yc.begin(), yc.end());
    const float ymin = std::min(*ylo, *clo), ymax = std::max(*yhi, *chi), span = ymax - ymin;
    // Makes room below the fitted counts. For values from 0 to 100 the lower data limit becomes
    // -30, the difference curve has its zero at -14, and the band for the ticks reaches from there
    // up to 0. The upper data limit is not touched.
    s.ymin_dat = ymin - 0.3f * span;
    s.dif_span = 0.14f * span;
    s.dif_base = ymin - 0.14f * span;
    // The same layout as Tick_Rows with one phase, where 8 + 20 gives the 28 steps. For a span of
    // 14 the tick runs from 9 down to 5.5 above dif_base.
    s.tick_top[0] = s.dif_span - 10.0f * (s.dif_span / 28.0f);
    s.tick_bot[0] = s.dif_span - 17.0f * (s.dif_span / 28.0f);
    s.nphases_prf = 1;
    s.PRF_loaded = true;
    Loaded().ProfilePRFactive = 1;
    s.fit_curve = std::array<float, 2>{xl, xr};
    s.show_calc = s.show_diff = s.show_ticks = true;
    return {ymin, ymax};
}

namespace {

// The y range of every loaded profile, and the difference and tick rows' places under it.
void Y_Data_Limits()
{
    // Reads profile 1 without a test, so at least one profile must be loaded; the callers check
    // that. For counts from 0 to 1000 the difference curve has its zero at -140, the tick band
    // fills -140 to 0, and the PRF view ends at -200. The window limits are not changed here.
    Main_Plot_Type& s = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    s.ymin_dat = Pattern_Of(1).Y_Min;
    s.ymax_dat = Pattern_Of(1).Y_Max;
    for (int c = 2; c <= l.nperfiles; ++c) {
        s.ymin_dat = std::min(s.ymin_dat, Pattern_Of(c).Y_Min);
        s.ymax_dat = std::max(s.ymax_dat, Pattern_Of(c).Y_Max);
    }
    const float r = s.ymax_dat - s.ymin_dat;
    s.dif_span = 0.14f * r;
    s.dif_base = s.ymin_dat - 0.14f * r;
    s.ybot_prf = s.ymin_dat - 0.2f * r;
}

}  // namespace

// The fit's room for its difference curve goes with it: the full view is the counts' again.
void Drop_Fit_Curve()
{
    Main_Plot_Type& s = Main_Plot();
    // Without a fit the present limits are right and are kept. With one, the data limits are
    // worked out again, but the window keeps its zoom until the caller resets it.
    if (!s.fit_curve) return;
    Find_Prf_Profile();
    if (Loaded().nperfiles == 0) return;
    Y_Data_Limits();
    if (s.PRF_loaded) Tick_Rows(s.dif_span);
}

// The x limits and the list of zooms are kept. The order matters: Tick_Rows needs the new
// dif_span, and Reset_Y_Limits reads the new data limits.
void Refit_Y_Axis()
{
    if (Loaded().nperfiles == 0) return;
    Y_Data_Limits();
    if (Main_Plot().PRF_loaded) Tick_Rows(Main_Plot().dif_span);
    Reset_Y_Limits();
}

void Plot_ReMake()
{
    Main_Plot_Type& s = Main_Plot();
    Loaded_Profiles& l = Loaded();
    // Calculation, contour and 3D modes have to be left before a remake; any other mode than these
    // three is reported as a fault.
    const std::string_view mode = s.mode.trimmed();
    if (mode != "none" && mode != "single" && mode != "multi")
        Plot_Fault("Fault /pdrk_graphics/Plot_ReMake/02 mode invalid por this subroutine");
    // Stored zooms belong to the old limits, so they go even when no profile is left to draw.
    s.zooms.clear();
    if (l.nperfiles == 0) return Draw_Welcome_Screen();
    Reset_X_Limits();
    Y_Data_Limits();
    s.first_prof = 1;
    s.last_prof = l.nperfiles;
    kit::WMenuSetState(res::Cmd_Open_Prf, kit::Item_Enabled, 1);
    // Has to come before Reset_Y_Limits, which chooses the lower limit by PRF_loaded and
    // fit_curve.
    Find_Prf_Profile();
    if (s.PRF_loaded) {
        s.nphases_prf = Info_Of(l.ProfilePRFactive).Num_Phases;
        Tick_Rows(s.dif_span);
    }
    Reset_Y_Limits();
    Plot_State_Type& x = Plot_State();
    x.Mixed_Scat_Var = false;
    const std::string_view first = Pattern_Of(1).Scattering_Variable.trimmed();
    for (int c = 2; c <= l.nperfiles; ++c)
        if (Pattern_Of(c).Scattering_Variable.trimmed() != first) x.Mixed_Scat_Var = true;
    // The commands for the x variable apply to all profiles at once, so they are enabled only if
    // every profile has the variable they name.
    kit::WMenuSetState(res::Cmd_2Theta, kit::Item_Enabled, !x.Mixed_Scat_Var && first == "2theta");
    kit::WMenuSetState(res::Cmd_TOF, kit::Item_Enabled, !x.Mixed_Scat_Var && first == "TOF");
    if (l.nperfiles == 1) {
        Set_Mode_Calculation(0);
        Set_Mode_Single();
        // Emptying the counts is enough to drop old picks, since the overlays draw no entry beyond
        // them.
        Peaks().npeaks = 0;
        Background().nbkg = 0;
        // A PRF file brings its own calculated curve and reflections, so the fit and the HKL
        // commands are disabled for it.
        if (s.PRF_loaded)
            for (int c : {res::Cmd_Fit_Enable, res::Cmd_Fit_Disabled, res::Cmd_HKL_Gen})
                kit::WMenuSetState(c, kit::Item_Enabled, 0);
    } else {
        Set_Mode_Multi();
    }
    plot_graph2d(l.nperfiles, s.xmin_win, s.xmax_win, s.ymin_win, s.ymax_win);
}

// Fits the y limits to the counts inside the present x window, hidden profiles included. It
// changes limits only; the caller redraws.
void Focus_Plot_Limits()
{
    Main_Plot_Type& s = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    // From the counts alone: the data limits are those of the last remake, stale after a scaling.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (int c = 1; c <= l.nperfiles; ++c) {
        const Diffraction_Pattern_Type& p = Pattern_Of(c);
        const int n = Points(p, p.Y);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (p.X[k] > s.xmin_win && p.X[k] < s.xmax_win) {
                lo = std::min(lo, p.Y[k]);
                hi = std::max(hi, p.Y[k]);
            }
        }
    }
    // Holds when no point lies in the window, as lo and hi then keep their starting values, and
    // when all the counts are equal. The old limits stay in both cases.
    if (lo >= hi) return;
    const float f = 0.05f * (hi - lo);
    s.ymax_win = hi + f;
    const float low = lo - f, r = s.ymax_win - low;
    if (!s.PRF_loaded) {
        s.ymin_win = low;
        return;
    }
    // Counts from 100 to 300 give a top of 310, low = 90 and r = 220. The difference curve then
    // has its zero at 59.2 and ybot_prf is 46.
    s.dif_base = low - 0.14f * r;
    s.ybot_prf = low - 0.2f * r;
    Tick_Rows(0.14f * r);
    // Kept at 1 or more, so that the index below is valid without phases too.
    const int last = std::clamp(s.nphases_prf, 1, Max_Tick_Rows);
    // The view goes down just as far as what is shown needs: below the difference curve, else to
    // the foot of the last tick row, else to the margin under the counts.
    s.ymin_win = s.show_diff                           ? s.ybot_prf
                 : s.show_ticks && s.nphases_prf >= 1 ? s.dif_base + s.tick_bot[static_cast<std::size_t>(last - 1)]
                                                       : low;
}

void plot_graph2d(int n, float xmin, float xmax, float ymin, float ymax)
{
    Main_Plot_Type& s = Main_Plot();
    const Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    // Must come before any other kit call here: it makes the bitmap and selects it as the target.
    New_Bitmap();
    // The limits of the picture as drawn are kept apart from the window limits, which may change
    // before the next redraw.
    s.xmin_drawn = xmin, s.xmax_drawn = xmax, s.ymin_drawn = ymin, s.ymax_drawn = ymax;
    Whole_Drawable();
    Clear_In(pr.G2D_Background);
    Pen(pr.G2D_Foreground);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(sp.area_x1 * sp.gr_width, sp.area_y1 * sp.gr_height, sp.area_x2 * sp.gr_width,
                      sp.area_y2 * sp.gr_height);
    kit::IGrFillPattern(kit::Fill_Hollow);
    Graph_Area(xmin, xmax, ymin, ymax);
    // Curves and ticks that leave the limits are cut at the frame. Clipping is off again before
    // the axes, whose labels stand outside it.
    kit::IGrClip(true);
    for (int c = 1; c <= n; ++c)
        if (s.ProfileShown[static_cast<std::size_t>(c - 1)]) Draw_Profile(c, xmin, xmax);
    if (s.PRF_loaded) Draw_Prf_Curves(n);
    if (s.PRF_loaded) Draw_Ticks(xmin, xmax, ymin, ymax);
    kit::IGrClip(false);

    // Axes, tick labels and the axis titles each in its own font, style and colour: the kit
    // places them apart.
    Plot_State_Type& x = Plot_State();
    // A PRF profile keeps the title already set. The label is stored in the plot state, so it
    // remains for later drawings; position 1 stands for no title.
    if (pr.G2D_Label_Y.Position != 1 && n >= 1 && !Pattern_Of(1).Y_Label.trimmed().empty() && !s.PRF_loaded)
        x.Plot_Y_Title = Pattern_Of(1).Y_Label;
    const std::string y_title = pr.G2D_Label_Y.Position != 1 ? std::string(x.Plot_Y_Title.trimmed()) : std::string();
    const std::string x_title = pr.G2D_Label_X.Position != 1 ? std::string(x.Plot_X_Title.trimmed()) : std::string();
    Graph_Area(xmin, xmax, ymin, ymax);
    Pen(pr.G2D_Scale_X.Colour);
    Font(pr.G2D_Scale_X.Font, pr.G2D_Scale_X.Style, pr.G2D_Scale_X.Size);
    kit::Axes_Styles styles;
    styles.x_labels = Axes_Text(pr.G2D_Scale_X);
    styles.y_labels = Axes_Text(pr.G2D_Scale_Y);
    styles.x_title = Axes_Text(pr.G2D_Label_X);
    styles.y_title = Axes_Text(pr.G2D_Label_Y);
    kit::IGrAxes(8, 6, x_title, y_title, "", styles);
    if (s.PRF_loaded && pr.Hide_Negative_Y && ymax > ymin) {
        // The height of y = 0 in drawable units. With limits -200 to 800, a frame from 0.1 to 0.9
        // and a height of 800, it is 80 + 0.2 * 640 = 208. The left margin is then painted over
        // from 72 to 187.2, which hides the labels of negative values. This has to follow IGrAxes,
        // which draws them.
        const float gy = sp.area_y1 * sp.gr_height + (0.0f - ymin) / (ymax - ymin) * (sp.area_y2 - sp.area_y1) * sp.gr_height;
        if (gy > sp.area_y1 * sp.gr_height) {
            Whole_Drawable();
            Pen(pr.G2D_Background);
            kit::IGrFillPattern(kit::Fill_Solid);
            kit::IGrRectangle(0, 0.9f * sp.area_y1 * sp.gr_height, sp.area_x1 * sp.gr_width, 0.9f * gy);
            kit::IGrFillPattern(kit::Fill_Hollow);
        }
    }

    // Also switches to the units of the whole drawable, even without a title; the cross, the frame
    // and the legend below rely on that.
    Draw_Graph_Title(Graph_Title(n));

    if (s.view_target) {
        kit::IGrLineWidth(1);
        kit::IGrFillPattern(kit::Fill_Hollow);
        Pen(Black);
        kit::IGrMoveTo(0.5f * sp.gr_width, sp.area_y1 * sp.gr_height);
        kit::IGrLineTo(0.5f * sp.gr_width, sp.area_y2 * sp.gr_height);
        kit::IGrMoveTo(sp.area_x1 * sp.gr_width, 0.5f * sp.gr_height);
        kit::IGrLineTo(sp.area_x2 * sp.gr_width, 0.5f * sp.gr_height);
        // Both rectangles are in fixed units around the point 600, 400 and do not follow the size
        // of the drawable.
        kit::IGrRectangle(500, 320, 700, 480);
        kit::IGrRectangle(400, 240, 800, 560);
    }
    // The frame comes after the curves and the painted margin, so neither covers its line.
    Pen(Black);
    kit::IGrLineWidth(2);
    kit::IGrRectangle(sp.area_x1 * sp.gr_width, sp.area_y1 * sp.gr_height, sp.area_x2 * sp.gr_width,
                      sp.area_y2 * sp.gr_height);
    kit::IGrLineWidth(1);
    Draw_Legend(n);
    Show_Bitmap();
}

namespace {

// A title's words gathered into lines each as long as fits, measured in the current font; a word
// longer than the room stands alone on its line.
std::vector<std::string> Wrapped_Title(std::string_view title, float room)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < title.size();) {
        const std::size_t start = title.find_first_not_of(' ', at);
        // Only blanks are left. Runs of blanks between words shrink to one, because each word is
        // joined with a single blank.
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(title.find(' ', start), title.size());
        const std::string word(title.substr(start, end - start));
        const std::string longer = line.empty() ? word : line + " " + word;
        // With room for 10 letters of equal width, "Lead sulfate at 300 K" gives "Lead", "sulfate
        // at" and "300 K". The test for an empty line keeps an overlong first word from pushing an
        // empty line.
        if (!line.empty() && kit::IGrCharLength(longer) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void Draw_Graph_Title(std::string_view title)
{
    // Over the frame, clear of the top tick label, in the title's setting and place. A title
    // wider than the window is drawn smaller, down to 3/4 of its size, then wrapped at its blanks
    // into lines that stand upwards from that place.
    const Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    Whole_Drawable();
    const char letter = Title_Position_Letter(pr.G2D_Title.Position);
    if (letter == 'N' || title.empty()) return;
    const float label_half = 0.5f * Font_Height_From_Size(pr.G2D_Scale_Y.Size) * sp.gr_height;
    // Half a tick label and 0.3 of the title's height above the frame. The full title size is
    // used, so a title drawn smaller keeps its place.
    const float y = sp.area_y2 * sp.gr_height + label_half + 0.3f * Font_Height_From_Size(pr.G2D_Title.Size) * sp.gr_height;
    const float xt = letter == 'L' ? sp.area_x1 * sp.gr_width : letter == 'R' ? sp.area_x2 * sp.gr_width : 0.5f * sp.gr_width;
    // The room from the title's place to the window's sides, a small margin kept.
    const float margin = 0.01f * sp.gr_width;
    // A centred title grows to both sides, so the nearer side counts twice. For a width of 1200
    // the margin is 12 and the room 1176; a left title starting at 120 has 1068.
    const float room = letter == 'L' ? sp.gr_width - margin - xt
                       : letter == 'R' ? xt - margin
                                       : 2.0f * std::min(xt - margin, sp.gr_width - margin - xt);
    Pen(pr.G2D_Title.Colour);
    // The full size must be set before the title is measured, as IGrCharLength goes by the current
    // font.
    Font(pr.G2D_Title.Font, pr.G2D_Title.Style, pr.G2D_Title.Size);
    const float length = kit::IGrCharLength(title);
    float height = Font_Height_From_Size(pr.G2D_Title.Size);
    // A length of 1470 in a room of 1176 gives a factor of 0.8, and the title fits. A length of
    // 2000 would need 0.59, so it stops at 0.75 and is wrapped.
    if (length > room) height *= std::max(0.75f, room / length);
    kit::WGrTextFont(Font_Family(pr.G2D_Title.Font), height, Font_Style_Bits(pr.G2D_Title.Style));
    const std::vector<std::string> lines =
        kit::IGrCharLength(title) > room ? Wrapped_Title(title, room) : std::vector<std::string>{std::string(title)};
    kit::IGrCharJustify(letter);
    const float spacing = 1.2f * height * sp.gr_height;
    // The last line stands at y and the earlier ones above it: of three lines the first is raised
    // by two spacings, the second by one.
    for (std::size_t k = 0; k < lines.size(); ++k)
        kit::IGrCharOut(xt, y + static_cast<float>(lines.size() - 1 - k) * spacing, lines[k]);
    kit::IGrCharJustify('L');
}

void Draw_Fit_Selection(float xmin, float xmax, float ymin, float ymax)
{
    const Fit_Peak_Table& t = Fit_Peaks();
    const Fit_Region& r = t.region;
    Graph_Area(xmin, xmax, ymin, ymax);
    // A peak near the window's edge has its width bar cut at the frame.
    kit::IGrClip(true);
    const float s = 0.003f * (xmax - xmin);
    // The line between the two range ends stands for the background. Equal ends would divide by
    // zero and get a flat line instead. Ends at (10, 100) and (20, 200) give a slope of 10, hence
    // 150 at x = 15.
    const float slope = r.xr_fit != r.xl_fit ? (r.yr_fit - r.yl_fit) / (r.xr_fit - r.xl_fit) : 0.0f;
    auto Background_At = [&](float x) { return r.yl_fit + (x - r.xl_fit) * slope; };
    // A first click shows its mark at once; the background points and peaks wait until both ends
    // are set.
    if (r.left_set) Mark(r.xl_fit, r.yl_fit, s);
    if (r.left_set && r.right_set) {
        kit::IGrLineWidth(1);
        const Background_Points& b = Background();
        for (int i = 0; i < b.nbkg; ++i) Mark(b.bkg_x[static_cast<std::size_t>(i)], b.bkg_y[static_cast<std::size_t>(i)], s);
        Pen(RGB(0, 0, 200));
        for (int i = 1; i < b.nbkg; ++i) {
            kit::IGrMoveTo(b.bkg_x[static_cast<std::size_t>(i - 1)], b.bkg_y[static_cast<std::size_t>(i - 1)]);
            kit::IGrLineTo(b.bkg_x[static_cast<std::size_t>(i)], b.bkg_y[static_cast<std::size_t>(i)]);
        }
        // A deletion leaves the last place as it was: the count ends the table.
        for (int i = 0; i < std::min(t.npeaks_fit, Max_Picks); ++i) {
            const Fit_Peak& f = t.peaks[static_cast<std::size_t>(i)];
            // The table is filled from the front, so the first free entry ends it even if the
            // count is higher.
            if (!f.in_use) break;
            Mark(f.x, f.height, s);
            Pen(RGB(0, 0, 255));
            kit::IGrMoveTo(f.x, f.height);
            kit::IGrLineTo(f.x, Background_At(f.x));
            if (f.has_width) {
                Mark(f.x_half, f.y_half, s);
                // The half width is stored for one side and mirrored about the peak: a peak at 30
                // with x_half = 29.5 has its other mark at 30.5, and the bar between them shows
                // the full width.
                Mark(2 * f.x - f.x_half, f.y_half, s);
                Pen(RGB(0, 0, 255));
                kit::IGrMoveTo(f.x_half, f.y_half);
                kit::IGrLineTo(2 * f.x - f.x_half, f.y_half);
            }
        }
    }
    kit::IGrClip(false);
    End_Overlay();
}

void Draw_Calculation_Overlay()
{
    const Main_Plot_Type& s = Main_Plot();
    // The overlay goes onto the window, over the bitmap already shown there, and does not become
    // part of the bitmap. The next Show_Bitmap wipes it, so it has to be drawn again after each
    // plot.
    kit::IGrSelect(kit::Target_Window, 0);
    switch (s.calc_tool) {
    case 1:
        // Once the fit is shown, its curves are part of the plot and the selection marks are left
        // out.
        if (!s.fit_shown) Draw_Fit_Selection(s.xmin_win, s.xmax_win, s.ymin_win, s.ymax_win);
        break;
    case 2: {
        const Peak_List& p = Peaks();
        if (p.npeaks < 1) break;
        Overlay_Area();
        // A short tick above each peak's top: a full-height line hides the profile under it.
        Pen(RGB(200, 0, 0));
        kit::IGrLineWidth(2);
        // Both are fractions of the visible height, so the ticks keep their size under a zoom. In
        // a window from 0 to 1000 a tick starts 15 above the peak and is 50 long.
        const float gap = 0.015f * (s.ymax_win - s.ymin_win), tick = 0.05f * (s.ymax_win - s.ymin_win);
        for (int i = 0; i < std::min(p.npeaks, Max_Picks); ++i) {
            const float x = p.peak_x[static_cast<std::size_t>(i)], top = p.peak_y[static_cast<std::size_t>(i)] + gap;
            kit::IGrMoveTo(x, top);
            kit::IGrLineTo(x, top + tick);
        }
        End_Overlay();
        break;
    }
    case 3: {
        const Background_Points& b = Background();
        // One point makes no line, so nothing is drawn until there are two.
        if (b.nbkg < 2) break;
        Overlay_Area();
        const float m = 0.005f * (s.xmax_win - s.xmin_win);
        Pen(RGB(0, 0, 255));
        kit::IGrLineWidth(2);
        kit::IGrMoveTo(b.bkg_x[0], b.bkg_y[0]);
        for (int i = 1; i < std::min(b.nbkg, Max_Picks); ++i)
            kit::IGrLineTo(b.bkg_x[static_cast<std::size_t>(i)], b.bkg_y[static_cast<std::size_t>(i)]);
        // A second pass, so that the discs lie on top of the finished line.
        for (int i = 0; i < std::min(b.nbkg, Max_Picks); ++i) Mark(b.bkg_x[static_cast<std::size_t>(i)], b.bkg_y[static_cast<std::size_t>(i)], m);
        End_Overlay();
        break;
    }
    case 4: {
        const std::vector<HKLGen_Reflection>& hkl = HKLGen_List();
        if (hkl.empty()) break;
        Overlay_Area();
        Pen(RGB(0, 128, 0));
        kit::IGrLineWidth(1);
        for (const HKLGen_Reflection& r : hkl) {
            // Each line rises from the lower edge of the window to the height stored with the
            // reflection, and so follows a zoom at its foot.
            kit::IGrMoveTo(r.pos, s.ymin_win);
            kit::IGrLineTo(r.pos, r.top);
        }
        End_Overlay();
        break;
    }
    default: break;
    }
}

void Plot_Redraw()
{
    const Main_Plot_Type& s = Main_Plot();
    const std::string_view mode = s.mode.trimmed();
    if (mode == "none") return Draw_Welcome_Screen();
    if (mode == "single" || mode == "multi" || mode == "calculation")
        plot_graph2d(Loaded().nperfiles, s.xmin_win, s.xmax_win, s.ymin_win, s.ymax_win);
    // Must follow plot_graph2d, which ends by putting the bitmap over the whole window.
    if (mode == "calculation") Draw_Calculation_Overlay();
    // The contour follows the zoomed x window, while graph3d below is given the full data limits,
    // so a zoom does not change it.
    if (mode == "graph2dcontour") plot_graph2dcontour(s.xmin_win, s.xmax_win, s.first_prof, s.last_prof);
    if (mode == "graph3d")
        plot_graph3d(Loaded().nperfiles, s.xmin_dat, s.xmax_dat, s.ymin_dat, s.ymax_dat, Angles().rotation_3d, Angles().elevation_3d);
    if (mode == "graph3dsurf") plot_graph3dsurf(Angles().rotation_3d, Angles().elevation_3d);
}

void Draw_Welcome_Screen()
{
    const Plot_Preferences& pr = Preferences();
    const Start_Config_Type& c = Start_Config();
    const Drawing_Space& sp = Space();
    New_Bitmap();
    Whole_Drawable();
    Clear_In(pr.Win_Background);
    Pen(pr.Win_Foreground);
    kit::IGrCharJustify('C');
    const float x = 0.5f * sp.gr_width;
    // The kit's style codes: 1 bold, 3 bold and italic.
    kit::WGrTextFont(Font_Family(1), 0.07f, kit::Font_Bold);
    kit::IGrCharOut(x, 0.6f * sp.gr_height, c.Program_Name.trimmed());
    kit::WGrTextFont(Font_Family(1), 0.04f, kit::Font_Bold | kit::Font_Italic);
    kit::IGrCharOut(x, 0.5f * sp.gr_height, c.Subtitle_1.trimmed());
    kit::IGrCharOut(x, 0.45f * sp.gr_height, c.Subtitle_2.trimmed());
    kit::WGrTextFont(Font_Family(1), 0.03f, kit::Font_Bold);
    kit::IGrCharOut(x, 0.2f * sp.gr_height, std::string(c.Version_Text.trimmed()) + " " + std::string(c.Date_Text.trimmed()));
    kit::IGrCharJustify('L');
    // Gives up the welcome screen's font, so that later texts do not inherit its size and bold
    // style.
    kit::WGrTextFont({}, 0);
    Show_Bitmap();
}

// Draws on whatever target is selected and neither makes nor shows a bitmap. The text ends 1%
// short of the right edge and stands 2% above the foot.
void Draw_Program_Label()
{
    const Start_Config_Type& c = Start_Config();
    const Drawing_Space& sp = Space();
    Whole_Drawable();
    kit::IGrColour("Blue");
    kit::IGrCharJustify('R');
    kit::WGrTextFont(Font_Family(1), 0.015f, 0);
    kit::IGrCharOut(sp.gr_width - 0.01f * (sp.gr_width - sp.gr_x0), sp.gr_y0 + 0.02f * (sp.gr_height - sp.gr_y0),
                    std::string(c.Program_Name.trimmed()) + " " + std::string(c.Version_Text.trimmed()));
    kit::IGrCharJustify('L');
}

}  // namespace bremtok::pendrake
