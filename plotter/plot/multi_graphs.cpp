// The multi-pattern grid is a plain copy of the loaded profiles' slices, never interpolated;
// its contour and 3D pictures are drawn by the kit's graphs into the plot bitmap.
#include "plotter/plot/multi_graphs.h"

#include <algorithm>
#include <limits>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"

namespace bremtok::pendrake {

// Holds the one grid that Build_Multi_Pattern_Grid fills and that the contour and surface graphs
// and the mouse routines read. The static is created empty on the first call, so a reader has to
// cope with empty vectors until a build has succeeded.
Graph_Grid_Type& Graph_Grid()
{
    static Graph_Grid_Type g;
    return g;
}

// One pair of angles serves both 3D graphs. The menu commands reset it to the defaults of
// View_Angles and MouseMovement_graph3d changes it during a drag.
View_Angles& Angles()
{
    static View_Angles a;
    return a;
}

namespace {

constexpr int Max_Sets = 500;

// Patterns are numbered from 1 here and stored from 0, so c must lie between 1 and the number of
// loaded profiles; the index is not checked.
const Diffraction_Pattern_Type& Pattern_Of(int c) { return Loaded().Profiles[static_cast<std::size_t>(c - 1)]; }

void Pen(int colour) { kit::IGrColourN(Kit_Colour(colour)); }

void Font(int font, int size) { kit::WGrTextFont(Font_Family(font), Font_Height_From_Size(size)); }

// Makes the whole drawable the area and graphics units the coordinates. Anything placed in those
// units, such as titles, the frame or the rubber band, needs this call first, because Plot_Area
// and Units leave other settings behind.
void Whole_Drawable()
{
    const Drawing_Space& s = Space();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
}

// The area limits are fractions of the drawable, which is why other code multiplies them by
// gr_width and gr_height to get graphics units. Only the area changes here; the data units must
// follow through Units or a 3D view.
void Plot_Area()
{
    const Drawing_Space& s = Space();
    kit::IGrArea(s.area_x1, s.area_y1, s.area_x2, s.area_y2);
}

// Units that never collapse: a range of one value is widened by one either side.
void Units(float x1, float x2, float y1, float y2)
{
    if (!(x2 > x1)) x1 -= 1, x2 += 1;
    if (!(y2 > y1)) y1 -= 1, y2 += 1;
    kit::IGrUnits(x1, y1, x2, y2);
}

// A kit colour between two stored ones, t from 0 to 1.
int Graded(int low, int high, float t)
{
    const int a = Kit_Colour(low), b = Kit_Colour(high);
    int out = 0;
    // Each of the three 8-bit channels is interpolated and rounded separately, so none can carry
    // into its neighbour. A channel going from 0 to 255 at t = 0.5 gives 127.5, stored as 128.
    // With t outside 0 to 1 a channel could leave its 8 bits.
    for (int shift : {0, 8, 16}) {
        const int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        out |= static_cast<int>(std::lround(static_cast<float>(ca) + t * static_cast<float>(cb - ca))) << shift;
    }
    return out;
}

// The last step of each graph, also of those that stop early for want of data. It returns to the
// whole drawable first, so that the frame surrounds the picture and not just the plot area, and
// puts the line width back to 1 for later drawing.
void Frame_And_Show()
{
    Whole_Drawable();
    const Drawing_Space& sp = Space();
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrColourN(0);
    kit::IGrLineWidth(2);
    kit::IGrRectangle(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrLineWidth(1);
    Show_Bitmap();
}

std::string Angle_Text(std::string_view label, float angle) { return std::string(label) + halvane::io::Format("(F8.2)", {angle}); }

void Show_Angles()
{
    kit::WindowOutStatusBar(3, Angle_Text(" Rotation : ", Angles().rotation_3d));
    kit::WindowOutStatusBar(4, Angle_Text(" Elevation : ", Angles().elevation_3d));
    Main_Plot().angles_shown = true;
}

// The builder's refusal as the menus show it.
bool Built(float xmin, float xmax, int first, int last, std::size_t length)
{
    bool failed = false;
    // The text starts as a run of blanks of the given length and is trimmed before display. A true
    // result means that Graph_Grid has been replaced; after false it still holds the previous
    // grid.
    std::string message(length, ' ');
    Build_Multi_Pattern_Grid(xmin, xmax, first, last, failed, message);
    if (failed) halvane::message_boxes::Error_Message("ERROR: " + std::string(text::Trimmed(message)));
    return !failed;
}

}  // namespace

void Build_Multi_Pattern_Grid(float xmin, float xmax, int first, int last, bool& failed, std::string& message)
{
    // Failure is assumed from the start, so each early return through Refuse reports it without
    // setting the flag again. Only the last statement, after the grid has been stored, clears it.
    failed = true;
    auto Refuse = [&](std::string_view why) { text::Assign(message, why); };
    const Loaded_Profiles& l = Loaded();
    const int n = l.nperfiles;
    const std::string_view xspace = Plot_State().XSpace.trimmed();
    if (xspace != "2theta" && xspace != "TOF" && xspace != "mono" && xspace != "Distance" && xspace != "Lambda")
        return Refuse("Graphic type not permitted in present xspace");
    // Comparing neighbours is enough, since equal lengths carry over along the chain. It also lets
    // the value comparison further down index both vectors with the length of the first pattern.
    for (int c = 1; c < n; ++c)
        if (Pattern_Of(c).X.size() != Pattern_Of(c + 1).X.size()) return Refuse("X Size mismatch data");
    // Abscissae agree within a tenth of the finest step: a profile file and the data it was
    // refined from give the same points in different digits.
    double finest = std::numeric_limits<double>::infinity();
    for (int c = 1; c <= n; ++c) {
        const std::vector<float>& x = Pattern_Of(c).X;
        // The absolute difference makes descending abscissae count as well, and repeated values
        // are skipped, because a step of zero would reduce the tolerance to nothing.
        for (std::size_t i = 1; i < x.size(); ++i)
            if (const double d = std::fabs(static_cast<double>(x[i]) - x[i - 1]); d > 0) finest = std::min(finest, d);
    }
    // With a finest step of 0.02 the tolerance is 0.002, so 10.001 matches 10.000 but 10.003 does
    // not. If no pattern has two different abscissae, finest stays infinite and the values must be
    // exactly equal.
    const double tolerance = std::isfinite(finest) ? 0.1 * finest : 0.0;
    for (int c = 1; c < n; ++c) {
        const std::vector<float>& a = Pattern_Of(c).X;
        const std::vector<float>& b = Pattern_Of(c + 1).X;
        // Not a number differs from everything, itself too.
        for (std::size_t i = 0; i < Pattern_Of(1).X.size(); ++i)
            if (!(std::fabs(static_cast<double>(a[i]) - b[i]) <= tolerance))
                return Refuse("X-values of different patterns are not equal");
    }
    const Diffraction_Pattern_Type& p1 = Pattern_Of(1);
    const int np = std::min(p1.Num_Points, static_cast<int>(p1.X.size()));
    // These starting values describe an empty range. If no point lies above xmin or none below
    // xmax, nx comes out too small and the test for 10 points refuses the build.
    int i1 = np, i2 = 1;
    // Both comparisons are strict, so a point lying exactly on a limit is left out. For abscissae
    // 1, 2 ... 21 and limits 1 and 21, i1 becomes 2, i2 becomes 20 and nx is 19.
    for (int i = 1; i <= np; ++i)
        if (p1.X[static_cast<std::size_t>(i - 1)] > xmin) {
            i1 = i;
            break;
        }
    for (int i = np; i >= 1; --i)
        if (p1.X[static_cast<std::size_t>(i - 1)] < xmax) {
            i2 = i;
            break;
        }
    const int nx = i2 - i1 + 1, ny = last - first + 1;
    if (ny < 4) return Refuse("Data points along Y < 4");
    if (nx < 10) return Refuse("Data points along X < 10");

    // T(1), T(2) only choose the direction; the pairs from T(2) on must follow it.
    auto T = [&](int k) { return Pattern_Of(k).T_Sample; };
    // The test runs over all loaded patterns, not just first to last, so a zoom does not switch
    // the axis between temperatures and numbers. Temperatures 300, 310, 320 are used as they are;
    // 300, 310, 305 turn back, and the axis then counts patterns. Fewer than three patterns always
    // pass.
    bool monotonic = true;
    if (n >= 3) {
        const bool rising = T(2) > T(1);
        for (int k = 2; k <= n - 1 && monotonic; ++k) monotonic = rising ? T(k) < T(k + 1) : T(k) > T(k + 1);
    }
    // The grid is assembled in a local object and moved into place at the end, so a refused build
    // leaves the old one intact. The contour's mouse routine depends on this when it goes back to
    // the drawn limits after a refusal.
    Graph_Grid_Type g;
    g.grid_x.assign(p1.X.begin() + (i1 - 1), p1.X.begin() + i2);
    for (int j = 1; j <= ny; ++j) g.grid_y.push_back(monotonic ? T(first + j - 1) : static_cast<float>(first + j - 1));
    // This label is more than text: Patterns_Along_Y and the contour's mouse routine look for
    // "Patt" in it to tell pattern numbers from temperatures. Changing the wording changes how
    // they treat the y axis.
    g.grid_ylabel = monotonic ? "Temperature" : "Pattern";
    g.grid_z.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0f);
    for (int j = 1; j <= ny; ++j) {
        const std::vector<float>& y = Pattern_Of(first + j - 1).Y;
        for (int i = 1; i <= nx; ++i) {
            // i1 and i both count from 1, hence the 2: with i1 = 5 the first column reads index 4,
            // the fifth point. Rows follow one another in grid_z, so with nx = 100 the third point
            // of the second row goes to index 102. An intensity vector that is too short is filled
            // up with zeros.
            const std::size_t at = static_cast<std::size_t>(i1 + i - 2);
            g.grid_z[static_cast<std::size_t>((j - 1) * nx + i - 1)] = at < y.size() ? y[at] : 0.0f;
        }
    }
    Graph_Grid() = std::move(g);
    failed = false;
}

namespace {

// Equal values lie on every level, in the first band, and no line crosses them; interpolated,
// they would fall either side of the levels part by part.
void Fill_Bands(const kit::Value_Grid& values, const std::vector<float>& levels, const std::vector<int>& colours,
                int granularity, float span)
{
    if (span > 0) return kit::IGrContourFill(values, levels, colours, granularity);
    kit::IGrColourN(colours.front());
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(values.x.front(), values.y.front(), values.x.back(), values.y.back());
    kit::IGrFillPattern(kit::Fill_Hollow);
}

}  // namespace

// Draws into the area and units in force, so the caller must have set both to the grid's range.
// Types 1 and 2 are lines, 3 and 4 fills with fixed granularity, 5 a fill with the user's levels,
// palette and key; another type draws nothing.
void Draw_Contour_Values(const kit::Value_Grid& values, float zmin, float span)
{
    Plot_Preferences& pr = Preferences();
    const int type = pr.Contour_Type;
    if (type >= 1 && type <= 4) {
        // Ten graded levels inside the range for the lines, ten graded bands for the fills.
        const int n = 10;
        std::vector<float> levels;
        std::vector<int> colours;
        for (int k = 1; k <= n; ++k) {
            // Lines divide the range by 11, so that levels 1/11 to 10/11 all fall strictly between
            // minimum and maximum. Fills divide by 10, so that the tenth level is the maximum
            // itself and the top band reaches it.
            const float t = type <= 2 ? static_cast<float>(k) / (n + 1) : static_cast<float>(k) / n;
            levels.push_back(zmin + t * span);
            // The divisor is n - 1, so the first colour is exactly the minimum colour and the
            // tenth exactly the maximum colour.
            colours.push_back(Graded(pr.Contour_Min_Colour, pr.Contour_Max_Colour, static_cast<float>(k - 1) / (n - 1)));
        }
        kit::IGrLineWidth(type == 2 ? 2.0f : 1.0f);
        if (type > 2) Fill_Bands(values, levels, colours, type == 3 ? 3 : 9, span);
        else if (span > 0) kit::IGrContourLines(values, levels, colours);
        kit::IGrLineWidth(1);
    } else if (type == 5) {
        // The count is limited to 4 to 20 and then cut down to a multiple of 4, so 18 becomes 16
        // and 3 becomes 4. The result is written back to the preferences, and it bounds the
        // palette index below.
        pr.Contour_Levels = std::clamp(pr.Contour_Levels, 4, 20) / 4 * 4;
        pr.Contour_Granularity = std::clamp(pr.Contour_Granularity, 3, 50);
        const int n = pr.Contour_Levels;
        std::vector<float> levels;
        std::vector<int> colours;
        std::vector<std::string> labels;
        for (int k = 1; k <= n; ++k) {
            levels.push_back(zmin + static_cast<float>(k) * span / static_cast<float>(n));
            colours.push_back(Kit_Colour(pr.Contour_Palette[static_cast<std::size_t>(k - 1)]));
            labels.push_back(k == 1 ? "1 Min" : k == n ? std::to_string(n) + " Max" : std::to_string(k));
        }
        Fill_Bands(values, levels, colours, pr.Contour_Granularity, span);
        Pen(pr.G2D_Scale_Y.Colour);
        kit::WGrTextFont(Font_Family(pr.G2D_Scale_Y.Font), 0.8f * Font_Height_From_Size(pr.G2D_Scale_Y.Size));
        kit::IGrContourKey(colours, labels);
    }
}

namespace {

bool Patterns_Along_Y(const Graph_Grid_Type& g) { return g.grid_ylabel.trimmed().find("Patt") != std::string_view::npos; }

}  // namespace

// Draws whatever Graph_Grid holds. The four range arguments select no data and are only recorded
// as the drawn range, so the grid must have been built for them beforehand.
void plot_graph2dcontour(float xmin, float xmax, int first, int last)
{
    Main_Plot_Type& s = Main_Plot();
    Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    const Graph_Grid_Type& g = Graph_Grid();
    // The mouse routine returns to these values when a drag is too narrow or its build is refused.
    s.xmin_drawn = xmin, s.xmax_drawn = xmax, s.first_drawn = first, s.last_drawn = last;
    New_Bitmap();
    Whole_Drawable();
    Clear_In(pr.Contour_Background);
    Pen(pr.Contour_Foreground);
    kit::IGrFillPattern(kit::Fill_Solid);
    // The plot area is filled while graphics units are still in force, hence the fractions times
    // width and height. This must precede the contour, which would otherwise be painted over.
    kit::IGrRectangle(sp.area_x1 * sp.gr_width, sp.area_y1 * sp.gr_height, sp.area_x2 * sp.gr_width, sp.area_y2 * sp.gr_height);
    kit::IGrFillPattern(kit::Fill_Hollow);

    if (g.grid_x.empty() || g.grid_y.empty()) return Frame_And_Show();
    const auto [x0, x1] = std::minmax_element(g.grid_x.begin(), g.grid_x.end());
    const auto [y0, y1] = std::minmax_element(g.grid_y.begin(), g.grid_y.end());
    const auto [z0, z1] = std::minmax_element(g.grid_z.begin(), g.grid_z.end());
    const float zmin = *z0, span = *z1 - *z0;  // no division by it: equal values draw flat
    Plot_Area();
    Units(*x0, *x1, *y0, *y1);
    Draw_Contour_Values({g.grid_x, g.grid_y, g.grid_z}, zmin, span);
    Draw_Graph_Title(pr.Contour_Title.trimmed());
    // Axes over the grid itself, not the range asked for.
    const std::string x_title = pr.G2D_Label_X.Position != 1 ? std::string(Plot_State().Plot_X_Title.trimmed()) : "";
    const bool patterns = Patterns_Along_Y(g);
    const std::string y_title = patterns ? "Pattern" : "Temperature";
    // Area and units are set again so that the axes fit the contour whatever the title drawing
    // left in force.
    Plot_Area();
    Units(*x0, *x1, *y0, *y1);
    Pen(pr.G2D_Scale_X.Colour);
    Font(pr.G2D_Scale_X.Font, pr.G2D_Scale_X.Size);
    // Pattern numbers are whole: no more ticks than patterns, so that no step falls below 1.
    const int y_ticks = patterns ? std::clamp(static_cast<int>(std::lround(*y1 - *y0)), 1, 6) : 6;
    kit::IGrAxes(8, y_ticks, x_title, pr.G2D_Label_Y.Position != 1 ? y_title : "", "");
    Frame_And_Show();
}

// Draws the loaded profiles directly and does not use Graph_Grid, so patterns with different
// abscissae or lengths can be shown together. At most Max_Sets of them are drawn.
void plot_graph3d(int n, float xmin, float xmax, float zmin, float zmax, float rotation, float elevation)
{
    const Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    New_Bitmap();
    Whole_Drawable();
    Clear_In(pr.G3D_Background);
    const int sets = std::min(n, Max_Sets);
    int u = sets >= 1 ? Pattern_Of(1).Num_Points : 0;
    for (int k = 1; k <= sets; ++k) {
        const Diffraction_Pattern_Type& p = Pattern_Of(k);
        // One length serves all curves, the shortest found among counts and vectors. Patterns of
        // 1000, 1000 and 800 points are each drawn with their first 800, which keeps the spans
        // below inside their vectors.
        u = std::min({u, p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(p.Y.size())});
    }
    u = std::max(u, 0);
    Pen(0);
    kit::WGrTextFont(Font_Family(1), 0.04f);
    kit::IGrCharJustify('C');
    kit::IGrCharOut(0.5f * sp.gr_width, 0.94f * sp.gr_height, pr.G3D_Title.trimmed());
    kit::IGrCharJustify('L');
    Plot_Area();
    kit::View_3D v;
    // Patterns counted from 1, as the contour and surface graphs count them.
    v.x1 = 1, v.x2 = static_cast<float>(std::max(2, sets)), v.y1 = xmin, v.y2 = xmax, v.z1 = zmin, v.z2 = zmax;
    v.rotation = rotation, v.elevation = elevation;
    v.x_side = 0.6f, v.y_side = 0.6f, v.z_side = 0.8f;
    v.x_whole = true;
    kit::WGrTextFont(Font_Family(1), 0.03f);
    kit::IGrBox3D(v, {}, "Patterns", Plot_State().Plot_X_Title.trimmed(), "Intensity (arb. units)");
    std::vector<float> pattern(static_cast<std::size_t>(u));
    for (int k = 1; k <= sets; ++k) {
        const Diffraction_Pattern_Type& p = Pattern_Of(k);
        // Each curve lies in the plane of its own pattern number, so the buffer of constant
        // coordinates is refilled for every pattern instead of being allocated again.
        std::fill(pattern.begin(), pattern.end(), static_cast<float>(k));
        // The colours repeat after Profile_Line_Styles patterns.
        Pen(pr.Profile_Line[static_cast<std::size_t>((k - 1) % Profile_Line_Styles)].Colour);
        kit::IGrLine3D(v, pattern, std::span(p.X).first(static_cast<std::size_t>(u)), std::span(p.Y).first(static_cast<std::size_t>(u)));
    }
    Pen(0);
    Frame_And_Show();
}

void plot_graph3dsurf(float rotation, float elevation)
{
    const Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    const Graph_Grid_Type& g = Graph_Grid();
    New_Bitmap();
    Whole_Drawable();
    Clear_In(pr.Surf_Background);
    kit::IGrColour("Blue");
    kit::WGrTextFont(Font_Family(3), 0.04f);
    kit::IGrCharJustify('C');
    kit::IGrCharOut(0.5f * sp.gr_width, 0.94f * sp.gr_height, pr.Surf_Title.trimmed());
    kit::IGrCharJustify('L');
    // A surface needs at least two points in both directions; with fewer, just the title and the
    // frame appear.
    if (g.grid_x.size() < 2 || g.grid_y.size() < 2) return Frame_And_Show();
    Plot_Area();
    const auto [x0, x1] = std::minmax_element(g.grid_x.begin(), g.grid_x.end());
    const auto [y0, y1] = std::minmax_element(g.grid_y.begin(), g.grid_y.end());
    const auto [z0, z1] = std::minmax_element(g.grid_z.begin(), g.grid_z.end());
    kit::View_3D v;
    v.x1 = *x0, v.x2 = *x1, v.y1 = *y0, v.y2 = *y1, v.z1 = *z0, v.z2 = *z1;
    v.rotation = rotation, v.elevation = elevation;
    v.y_whole = Patterns_Along_Y(g);
    kit::IGrColour("Black");
    kit::WGrTextFont("Courier", 0.03f);
    const std::array<int, 3> greys = {0x808080, 0xa0a0a0, 0xc0c0c0};
    kit::IGrBox3D(v, greys, Plot_State().Plot_X_Title.trimmed(), g.grid_ylabel.trimmed(), "Intensity (arb. units)");
    // Uniform colour (2) takes the low end only; smooth shading (1) draws no lattice.
    const int type = pr.Surf_Type;
    kit::IGrSurface3D(v, {g.grid_x, g.grid_y, g.grid_z}, Kit_Colour(pr.Surf_Min_Colour), Kit_Colour(pr.Surf_Max_Colour),
                      type != 2, type == 1 ? -1 : Kit_Colour(pr.Surf_Lattice));
    Frame_And_Show();
}

void Graph_2D_Contour_Command()
{
    Main_Plot_Type& s = Main_Plot();
    // The build comes before the mode change, so a refusal shows its message and leaves the
    // present mode and picture as they were.
    if (!Built(s.xmin_win, s.xmax_win, s.first_prof, s.last_prof, 500)) return;
    Set_Mode_Graph2DContour();
    plot_graph2dcontour(s.xmin_win, s.xmax_win, s.first_prof, s.last_prof);
}

void Graph_3D_Command()
{
    const Main_Plot_Type& s = Main_Plot();
    Set_Mode_Graph3D();
    // Each call from the menu starts from the default view, discarding the angles of an earlier
    // drag.
    Angles() = View_Angles{};
    plot_graph3d(Loaded().nperfiles, s.xmin_win, s.xmax_win, s.ymin_dat, s.ymax_dat, Angles().rotation_3d, Angles().elevation_3d);
    Show_Angles();
}

void Graph_3D_Surface_Command()
{
    const Main_Plot_Type& s = Main_Plot();
    // The surface always takes all loaded patterns, whereas the contour takes first_prof to
    // last_prof.
    if (!Built(s.xmin_win, s.xmax_win, 1, Loaded().nperfiles, 500)) return;
    Set_Mode_Graph3DSurf();
    Angles() = View_Angles{};
    plot_graph3dsurf(Angles().rotation_3d, Angles().elevation_3d);
    Show_Angles();
}

namespace {

// State of the zoom drag between messages. ct_drag is 1 while the button is held; the first corner
// stays where the button went down, and the second is that of the band last drawn, needed to erase
// it. All four are graphics units.
struct Contour_Mouse_State {
    int ct_drag = 0;
    float ct_gx0 = 0, ct_gy0 = 0, ct_gx1 = 0, ct_gy1 = 0;
    bool ct_inside = false;
};
Contour_Mouse_State& Contour_Mouse()
{
    static Contour_Mouse_State c;
    return c;
}

struct Rotate_Mouse_State {
    bool rot_drag = false;
    int rot_x = 0, rot_y = 0;  // the pointer's last pixel
};
Rotate_Mouse_State& Rotate_Mouse()
{
    static Rotate_Mouse_State r;
    return r;
}

// Graphics units to data units of the drawn contour.
void To_Data(float gx, float gy, float& x, float& y)
{
    const Drawing_Space& sp = Space();
    const Main_Plot_Type& s = Main_Plot();
    const Graph_Grid_Type& g = Graph_Grid();
    float y0 = 1, y1 = static_cast<float>(Loaded().nperfiles);
    if (!g.grid_y.empty()) {
        const auto [a, b] = std::minmax_element(g.grid_y.begin(), g.grid_y.end());
        y0 = *a, y1 = *b;
    }
    float x0 = s.xmin_drawn, x1 = s.xmax_drawn;
    if (!g.grid_x.empty()) x0 = g.grid_x.front(), x1 = g.grid_x.back();
    // Position as a fraction of the plot area: with area limits 0.1 and 0.9 and a width of 1, gx =
    // 0.3 gives 0.25, a quarter of the way along x. Outside the area the fraction falls below 0 or
    // exceeds 1 and the result is extrapolated, so callers have to limit it.
    const float fx = (gx / sp.gr_width - sp.area_x1) / (sp.area_x2 - sp.area_x1);
    const float fy = (gy / sp.gr_height - sp.area_y1) / (sp.area_y2 - sp.area_y1);
    x = x0 + fx * (x1 - x0);
    y = y0 + fy * (y1 - y0);
}

// In exclusive-or mode, drawing the same rectangle a second time removes it. The corners are
// graphics units, hence the whole drawable first.
void Band(float gx0, float gy0, float gx1, float gy1)
{
    Whole_Drawable();
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrRectangle(gx0, gy0, gx1, gy1);
}

void Redraw_Contour()
{
    const Main_Plot_Type& s = Main_Plot();
    plot_graph2dcontour(s.xmin_win, s.xmax_win, s.first_prof, s.last_prof);
}

}  // namespace

void MouseMovement_graph2dcontour(int kind, const kit::Message& m)
{
    Main_Plot_Type& s = Main_Plot();
    Contour_Mouse_State& c = Contour_Mouse();
    const int n = Loaded().nperfiles;
    // The rubber band is drawn on the window itself, so the plot bitmap remains untouched by it.
    kit::IGrSelect(kit::Target_Window, 0);
    if (kind == kit::Mouse_Move) {
        float x = 0, y = 0;
        To_Data(m.gx, m.gy, x, y);
        c.ct_inside = s.xmin_drawn <= x && x <= s.xmax_drawn && 1 <= y && y <= static_cast<float>(n);
        if (c.ct_inside) {
            kit::WindowOutStatusBar(3, " X= " + std::string(text::Trimmed(halvane::io::Format("(F12.4)", {x}))));
            kit::WindowOutStatusBar(4, " Pattern: " + halvane::io::Format("(I3)", {static_cast<int>(y + 0.5f)}));
        } else {
            kit::WindowOutStatusBar(3, "");
            kit::WindowOutStatusBar(4, "");
        }
        if (c.ct_drag == 1) {
            // The old band is drawn again to erase it, then the new one is drawn and its corner
            // remembered. Storing the corner any earlier would leave the old band on the screen.
            Band(c.ct_gx0, c.ct_gy0, c.ct_gx1, c.ct_gy1);
            Band(c.ct_gx0, c.ct_gy0, m.gx, m.gy);
            c.ct_gx1 = m.gx, c.ct_gy1 = m.gy;
        }
        return;
    }
    if (kind == kit::Mouse_Button_Down && m.button == 1) {
        // Release messages are enabled only for the duration of a drag and are switched off again
        // when the button comes up.
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        c.ct_drag = 1;
        kit::IGrLineType(kit::Line_Dashed);
        kit::IGrColour("Yellow");
        // Both corners start at the pointer, so the first move erases exactly the degenerate band
        // drawn here.
        c.ct_gx0 = c.ct_gx1 = m.gx, c.ct_gy0 = c.ct_gy1 = m.gy;
        kit::IGrPlotMode(kit::Plot_Xor);
        Band(c.ct_gx0, c.ct_gy0, c.ct_gx0, c.ct_gy0);
        return;
    }
    if (kind == kit::Mouse_Button_Down) {
        if (s.mode.trimmed() != "graph2dcontour") Plot_Fault("Fault : /pdrk_graphics/MouseMovement_graph2dcontour/013");
        Reset_X_Limits();
        // The window limits change only after the build for the full range has succeeded, which
        // keeps them in step with the grid.
        if (Built(s.xmin_dat, s.xmax_dat, 1, n, 100)) {
            s.xmin_win = s.xmin_dat, s.xmax_win = s.xmax_dat, s.first_prof = 1, s.last_prof = n;
            return Redraw_Contour();
        }
        return plot_graph2dcontour(s.xmin_win, s.xmax_win, 1, n);
    }
    if (kind != kit::Mouse_Button_Up || c.ct_drag != 1) return;
    c.ct_drag = 0;
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    // The last band must be erased while exclusive-or is still in force; after that the normal
    // mode and the solid line type are restored for the redraw.
    Band(c.ct_gx0, c.ct_gy0, c.ct_gx1, c.ct_gy1);
    kit::IGrPlotMode(kit::Plot_Normal);
    Band(c.ct_gx0, c.ct_gy0, m.gx, m.gy);
    kit::IGrLineType(kit::Line_Solid);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    To_Data(c.ct_gx0, c.ct_gy0, x0, y0);
    To_Data(m.gx, m.gy, x1, y1);
    // Minimum and maximum make the direction of the drag irrelevant.
    s.xmin_win = std::min(x0, x1), s.xmax_win = std::max(x0, x1);
    int first = 0, last = 0;
    if (Graph_Grid().grid_ylabel.trimmed().find("Patt") != std::string_view::npos) {
        // Adding 0.5 before truncation rounds to the nearest pattern: a band from 2.6 to 5.4
        // selects patterns 3 to 5.
        first = static_cast<int>(std::min(y0, y1) + 0.5f);
        last = static_cast<int>(std::max(y0, y1) + 0.5f);
    } else {
        std::vector<float> t;
        for (int k = 1; k <= n; ++k) t.push_back(Pattern_Of(k).T_Sample);
        first = halvane::mathgen::Locate_Interval_N(t, n, std::min(y0, y1));
        last = halvane::mathgen::Locate_Interval_N(t, n, std::max(y0, y1));
        if (last <= 0) last = n;
    }
    // A band no wider than 0.02 in x counts as a mere click and the drawn range is kept.
    if (std::fabs(x0 - x1) > 0.02f) {
        s.first_prof = std::max(first, 1), s.last_prof = std::min(last, n);
        // The corners may lie outside the plot area, so the selection is limited to the loaded
        // patterns and to the drawn x range before the build.
        s.xmin_win = std::max(s.xmin_drawn, s.xmin_win), s.xmax_win = std::min(s.xmax_drawn, s.xmax_win);
        if (!Built(s.xmin_win, s.xmax_win, s.first_prof, s.last_prof, 100)) {
            s.xmin_win = s.xmin_drawn, s.xmax_win = s.xmax_drawn, s.first_prof = s.first_drawn, s.last_prof = s.last_drawn;
        }
    } else {
        s.xmin_win = s.xmin_drawn, s.xmax_win = s.xmax_drawn, s.first_prof = s.first_drawn, s.last_prof = s.last_drawn;
    }
    Redraw_Contour();
}

// Serves both 3D graphs: a drag turns the shared angles, and the present mode decides which of the
// two is redrawn.
void MouseMovement_graph3d(int kind, const kit::Message& m)
{
    Rotate_Mouse_State& r = Rotate_Mouse();
    View_Angles& a = Angles();
    if (kind == kit::Mouse_Button_Down) {
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        r.rot_drag = true;
        r.rot_x = m.x, r.rot_y = m.y;
        return;
    }
    if (kind == kit::Mouse_Button_Up) {
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        r.rot_drag = false;
        return;
    }
    if (kind != kit::Mouse_Move || !r.rot_drag) return;
    // In proportion to the window, however many moves it takes: a drag across its whole width
    // turns 180 degrees, up its whole height raises the eye 90 (within the clamps).
    const float width = static_cast<float>(kit::Window_Width(0)), height = static_cast<float>(kit::Window_Height(0));
    // In a window 900 pixels wide, a move of 90 pixels to the right adds 18 degrees. The test for
    // a positive width avoids a division by zero.
    if (width > 0) a.rotation_3d = std::clamp(a.rotation_3d + 180 * static_cast<float>(m.x - r.rot_x) / width, -180.0f, 180.0f);
    if (height > 0) a.elevation_3d = std::clamp(a.elevation_3d + 90 * static_cast<float>(r.rot_y - m.y) / height, 0.0f, 45.0f);
    Show_Angles();
    // Each move is measured from the previous one, not from the start of the drag, so an angle
    // held at its clamp responds as soon as the pointer turns back.
    r.rot_x = m.x, r.rot_y = m.y;
    const Main_Plot_Type& s = Main_Plot();
    if (s.mode.trimmed() == "graph3d")
        plot_graph3d(Loaded().nperfiles, s.xmin_dat, s.xmax_dat, s.ymin_dat, s.ymax_dat, a.rotation_3d, a.elevation_3d);
    else
        plot_graph3dsurf(a.rotation_3d, a.elevation_3d);
}

}  // namespace bremtok::pendrake
