// Generic graphs over the kit's presentation graphs. Set j takes curve style ((j - 1) mod 12) + 1
// of the preferences; the graph area is the main plot's frame area.
#include "plotter/generic/generic_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/presentation.h"
#include "plotter/generic/generic_state.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace {

// Draws the data sets of the shared generic state through the kit's presentation graphs. Each plot
// clears the window, opens a graph sized for its sets and points, sets the area and units, writes
// the title, and then gives each set its style before plotting its points. The key comes last, and
// only when at least one set asked for it. Fonts, colours and curve styles come from the
// preferences, and the counts are first clamped to what the arrays hold. Sets and points count
// from 1, while the flags, names and counts of a set j sit at j - 1.
constexpr float Huge = 1e36f;

const Line_Pref& Style_Of_Set(int j)
{
    // j must be 1 or more: 0 would give a remainder of -1, which the cast turns into a huge index.
    return Preferences().Profile_Line[static_cast<std::size_t>((j - 1) % Profile_Line_Styles)];
}

void Text_Pen(const Text_Pref& t)
{
    kit::IGrColourN(Kit_Colour(t.Colour));
    kit::WGrTextFont(Font_Family(t.Font), Font_Height_From_Size(t.Size));
}

// The points of set j that the arrays hold.
int Points_Of(const Generic_Graph_State& g, int j)
{
    // A set without a column counts as empty, whatever its stored count says.
    if (!g.XValues.allocated() || j > g.XValues.extent(2)) return 0;
    // A stored count of 120 over arrays of 100 rows gives 100, and a negative one gives 0.
    return std::clamp(g.PointCounts[static_cast<std::size_t>(j - 1)], 0, static_cast<int>(g.XValues.extent(1)));
}

std::vector<float> Column(const halvane::arrays::Array<float, 2>& a, int j, int n)
{
    std::vector<float> v;
    // Point i of the arrays lands at v[i - 1]. The loop tests no bound itself, so n has to come
    // from Points_Of.
    for (int i = 1; i <= n; ++i) v.push_back(a(i, j));
    return v;
}

int Largest_Count(const Generic_Graph_State& g)
{
    // Taken over the whole table of counts and never below 1, so a graph is not opened for zero
    // points.
    return std::max(1, *std::max_element(g.PointCounts.begin(), g.PointCounts.end()));
}

// The sets the arrays hold, at most the capacity.
int Sets_Of(const Generic_Graph_State& g)
{
    // Three curves over unallocated arrays give 0, so the loops over the sets do not run.
    return std::clamp(g.CurveCount, 0, std::min<int>(Generic_Capacity, g.XValues.allocated() ? static_cast<int>(g.XValues.extent(2)) : 0));
}

bool Any(const std::array<bool, Generic_Capacity>& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); }

void Clear()
{
    // The area goes back to the whole window first, so that the clear is not confined to an area
    // set by an earlier drawing.
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
    kit::IGrAreaClear();
}

// The title over the area at its justification (none for "N"), clear of the top tick label.
void Title(float x1, float x2, float top)
{
    const Plot_Preferences& pr = Preferences();
    const char letter = Title_Position_Letter(pr.G2D_Title.Position);
    const std::string title(Generic().GraphTitle.trimmed());
    if (letter == 'N' || title.empty()) return;
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
    Text_Pen(pr.G2D_Title);
    // Half a tick label reaches above the frame, and 0.3 of the title's height is the gap over it.
    // With heights 0.03 and 0.05 the title stands at top + 0.015 + 0.015.
    const float y = top + 0.5f * Font_Height_From_Size(pr.G2D_Scale_Y.Size) + 0.3f * Font_Height_From_Size(pr.G2D_Title.Size);
    kit::IGrCharJustify(letter);
    // The anchor follows the justification: between 0.1 and 0.8, "L" starts at 0.1, "R" ends at
    // 0.8 and anything else is centred on 0.45.
    kit::IGrCharOut(letter == 'L' ? x1 : letter == 'R' ? x2 : 0.5f * (x1 + x2), y, title);
    // Justification stays set in the kit, so it is put back to left for the text drawn later.
    kit::IGrCharJustify('L');
}

// Axes with the legends, then the frame in black.
void Axes_And_Frame()
{
    const Plot_Preferences& pr = Preferences();
    const Generic_Graph_State& g = Generic();
    Text_Pen(pr.G2D_Scale_X);
    kit::IGrLineWidth(1);
    kit::IPgAxes(8, 6, g.LegendXText.trimmed(), g.LegendYText.trimmed(), "");
    const Drawing_Space& sp = Space();
    // The frame's corners are fractions of the window, so the units return to 0..1 before the
    // rectangle is drawn.
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
    kit::IGrColourN(0);
    kit::IGrLineWidth(2);
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrRectangle(sp.area_x1, sp.area_y1, sp.area_x2, sp.area_y2);
    // Back to the thin line, or the curves that follow could take the frame's width.
    kit::IGrLineWidth(1);
}

// A new graph of the kind over the frame area with the ranges, its title, axes and frame.
void Framed_Graph(int kind, const std::array<float, 4>& r)
{
    const Generic_Graph_State& g = Generic();
    const Drawing_Space& sp = Space();
    Clear();
    kit::IPgNewGraph(kind, std::max(1, Sets_Of(g)), Largest_Count(g));
    kit::IPgArea(sp.area_x1, sp.area_y1, sp.area_x2, sp.area_y2);
    // The ranges are held as x min, x max, y min, y max, but the kit takes both minima first,
    // hence the order 0, 2, 1, 3.
    kit::IPgUnits(r[0], r[2], r[1], r[3]);
    Title(sp.area_x1, sp.area_x2, sp.area_y2);
    Axes_And_Frame();
}

void Key(std::vector<std::string> names)
{
    Text_Pen(Preferences().G2D_Legend);
    kit::IPgKeyArea(0.85f, 0.50f, 0.95f, 0.85f);
    kit::IPgKey(names);
}

std::vector<std::string> Set_Names(int sets)
{
    std::vector<std::string> names;
    // Sets without the legend flag are named too, so entry j of the key belongs to set j.
    for (int j = 1; j <= sets; ++j) names.emplace_back(Generic().CurveNames[static_cast<std::size_t>(j - 1)].trimmed());
    return names;
}

}  // namespace

std::array<float, 4> XY_Ranges()
{
    const Generic_Graph_State& g = Generic();
    // The limits start inverted, so the first point replaces both the minimum and the maximum.
    std::array<float, 4> r = {Huge, -Huge, Huge, -Huge};
    for (int j = 1; j <= Sets_Of(g); ++j)
        for (int i = 1; i <= Points_Of(g, j); ++i) {
            r[0] = std::min(r[0], g.XValues(i, j)), r[1] = std::max(r[1], g.XValues(i, j));
            r[2] = std::min(r[2], g.YValues(i, j)), r[3] = std::max(r[3], g.YValues(i, j));
        }
    if (Any(g.ErrorBarFlags) && g.ErrValues.allocated()) {
        float e = 0;
        // The largest error of any set widens y by its full size, while a bar reaches only half
        // its error each way. With y from 10 to 50 and an error of 4 the range is 6 to 54, and the
        // bars stay within 8 to 52.
        for (float v : g.ErrValues) e = std::max(e, std::fabs(v));
        r[2] -= e, r[3] += e;
    }
    return r;
}

std::array<float, 4> Histogram_Ranges()
{
    const Generic_Graph_State& g = Generic();
    std::array<float, 4> r = {Huge, -Huge, Huge, -Huge};
    if (!g.XValues.allocated() || g.XValues.empty()) return r;
    r[0] = *std::min_element(g.XValues.begin(), g.XValues.end());
    r[1] = *std::max_element(g.XValues.begin(), g.XValues.end());
    // Bars need the zero line in view: heights from 5 to 20 give a range from 0, and a negative
    // minimum is kept.
    r[2] = std::min(0.0f, *std::min_element(g.YValues.begin(), g.YValues.end()));
    r[3] = *std::max_element(g.YValues.begin(), g.YValues.end());
    return r;
}

float Polar_Radius()
{
    const Generic_Graph_State& g = Generic();
    // With no data the radius is 1, so the polar units still get a positive range.
    if (!g.XValues.allocated() || g.XValues.empty()) return 1;
    return *std::max_element(g.XValues.begin(), g.XValues.end());
}

void Plot_XY_Graph(Generic_Limits limits)
{
    const Generic_Graph_State& g = Generic();
    const int sets = Sets_Of(g);
    Framed_Graph(kit::Graph_XY, limits ? *limits : XY_Ranges());
    for (int j = 1; j <= sets; ++j) {
        const auto s = static_cast<std::size_t>(j - 1);
        const Line_Pref& st = Style_Of_Set(j);
        // A set without a line is marked even if its marker flag is off, otherwise nothing of it
        // would show.
        const bool marked = g.MarkerFlags[s] || g.NoLineFlags[s];
        // A set shown by markers shows some, where its style names none.
        const int marker = marked ? (Kit_Marker(st.Marker) != 0 ? Kit_Marker(st.Marker) : 221) : 0;
        kit::IPgStyle(j, Kit_Line_Style(st.Style), Kit_Colour(st.Colour), marker, Kit_Colour(st.Marker_Colour),
                      static_cast<float>(std::max(1, st.Pitch)), kit::Fill_Hollow);
        const int n = Points_Of(g, j);
        const std::vector<float> x = Column(g.XValues, j, n), y = Column(g.YValues, j, n);
        kit::IPgXYPlot(j, x, y, !g.NoLineFlags[s]);
        if (g.ErrorBarFlags[s]) {
            std::vector<float> low = y, high = y;
            for (int i = 0; i < n; ++i) {
                // The error is the whole length of the bar: a y of 10 with an error of 4 runs from
                // 8 to 12. The vectors count from 0 and the array from 1, hence i + 1.
                const float e = g.ErrValues(i + 1, j);
                low[static_cast<std::size_t>(i)] -= e / 2, high[static_cast<std::size_t>(i)] += e / 2;
            }
            kit::IPgErrorBars(j, x, low, high);
        }
    }
    // One set with the flag is enough to bring up the key for the whole graph.
    if (Any(g.LegendFlags)) Key(Set_Names(sets));
}

void Plot_Histogram(Generic_Limits limits)
{
    const Generic_Graph_State& g = Generic();
    const int sets = Sets_Of(g);
    Framed_Graph(kit::Graph_Bars, limits ? *limits : Histogram_Ranges());
    for (int j = 1; j <= sets; ++j) {
        kit::IPgStyle(j, kit::Line_Solid, Kit_Colour(Style_Of_Set(j).Colour), 0, 0, 1, kit::Fill_Solid);
        const int n = Points_Of(g, j);
        kit::IPgBarPlot(j, Column(g.XValues, j, n), Column(g.YValues, j, n), 0);
    }
    if (Any(g.LegendFlags)) Key(Set_Names(sets));
}

void Plot_Polar_Graph(Generic_Limits limits)
{
    const Generic_Graph_State& g = Generic();
    const Plot_Preferences& pr = Preferences();
    const int sets = Sets_Of(g);
    Clear();
    kit::IPgNewGraph(kit::Graph_Polar, std::max(1, sets), Largest_Count(g));
    kit::IPgArea(0.1f, 0.1f, 0.8f, 0.8f);
    // Only the first of the four limits matters here, as the radius; the other three are ignored.
    kit::IPgUnitsPolar(limits ? (*limits)[0] : Polar_Radius());
    Title(0.1f, 0.8f, 0.8f);
    kit::IGrColourN(Kit_Colour(pr.G2D_Label_X.Colour));
    kit::WGrTextFont(Font_Family(pr.G2D_Scale_X.Font), Font_Height_From_Size(pr.G2D_Scale_X.Size));
    kit::IPgPolarAxes(5);
    for (int j = 1; j <= sets; ++j) {
        const Line_Pref& st = Style_Of_Set(j);
        kit::IPgStyle(j, kit::Line_Solid, Kit_Colour(st.Colour), Kit_Marker(st.Marker) != 0 ? Kit_Marker(st.Marker) : 221,
                      Kit_Colour(st.Marker_Colour), 1, kit::Fill_Hollow);
        const int n = Points_Of(g, j);
        kit::IPgPolarPlot(j, Column(g.XValues, j, n), Column(g.YValues, j, n));
    }
    if (Any(g.LegendFlags)) Key(Set_Names(sets));
}

void Plot_Pie_Chart()
{
    const Generic_Graph_State& g = Generic();
    // Only the first set is drawn, each of its points being one slice sized by its Y.
    const int n = Sets_Of(g) >= 1 ? Points_Of(g, 1) : 0;
    Clear();
    kit::IPgNewGraph(kit::Graph_Pie, 1, std::max(1, n));
    kit::IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
    Title(0.2f, 0.8f, 0.8f);
    // Title may have set the area to the whole window, so the pie's own area is set again before
    // plotting.
    kit::IPgArea(0.2f, 0.2f, 0.8f, 0.8f);
    kit::IPgStyle(1, kit::Line_Solid, Kit_Colour(Style_Of_Set(1).Colour), 0, 0, 1, kit::Fill_Solid);
    kit::IPgPiePlot(Column(g.YValues, 1, n), 90);
    if (!Any(g.LegendFlags)) return;
    std::vector<std::string> labels;
    // For a pie the .gdf reader stores the slice labels in the curve names, one per point, so
    // these are labels of slices and not names of sets. The cap keeps the index within the table.
    for (int i = 1; i <= std::min(n, Generic_Capacity); ++i) labels.emplace_back(g.CurveNames[static_cast<std::size_t>(i - 1)].trimmed());
    Key(labels);
}

}  // namespace bremtok::pendrake
