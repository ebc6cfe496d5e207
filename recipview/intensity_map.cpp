// Latview's intensity map window.
#include "recipview/intensity_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "kit/kit.h"
#include "kit/presentation.h"

namespace bremtok::latview {

namespace {

namespace text = halvane::text;

// The i5 field pads short numbers on the left, so the blanks are stripped before the index goes
// into the title.
std::string Index_Text(int i) { return std::string(text::Trimmed(text::Adjust_Left(halvane::io::Format("(i5)", {i})))); }

// The map window, opened or the open one selected, under the node's title.
int Map_Window_For(const std::string& title)
{
    Drawing_State& d = Drawing();
    // A window closed since the last map leaves a stale number here; setting it to -1 sends
    // control into the opening branch instead of selecting a window that is gone.
    if (d.Map_Window > 0 && !kit::Window_Is_Open(d.Map_Window)) d.Map_Window = -1;
    if (d.Map_Window < 0) {
        kit::Window_Options options;
        options.width = options.height = 400;
        options.title = title;
        d.Map_Window = kit::WindowOpenChild(options, kit::Child_Graphics);
        // A failed opening is also kept as -1, so the next call tries again and the caller stops
        // on a value below 1.
        if (d.Map_Window < 1) d.Map_Window = -1;
    } else {
        kit::WindowSelect(d.Map_Window);
        kit::WindowTitle(title);
    }
    return d.Map_Window;
}

// A zero range widened by the step about its value, so the units stay usable.
void Span_Of(float low, float high, float step, float& a, float& b)
{
    a = low, b = high;
    // Equal ends at 2 with a step of 0.2 become 1.9 and 2.1.
    if (!(b > a)) a = low - step / 2, b = low + step / 2;
}

}  // namespace

// Collects the observed points around one node, with the two in-plane indices as U and V. A view
// outside 1 to 3 gives an empty set, which passes through Grid_Map_Points as an empty grid.
Map_Points_Type Gather_Map_Points(const Vec3_I& hkl, int view)
{
    Map_Points_Type p;
    if (view < 1 || view > 3) return p;
    const float h = static_cast<float>(hkl[0]), k = static_cast<float>(hkl[1]), l = static_cast<float>(hkl[2]);
    for (const auto& r : Model().Observed_Points) {
        // Read_Observed_Points stores the intensity in the seventh place and zeros in the three
        // before it.
        const float x = r[0], y = r[1], z = r[2], w = r[6];
        bool take = false;
        float u = 0, v = 0;
        // The box is half an index either way in the plane but only 0.05 across it. For node 2 0 0
        // in view 1, the point 2.04 0.3 -0.4 is taken with u 0.3 and v -0.4, while one at x 2.06
        // is not.
        if (view == 1) take = std::abs(y - k) <= 0.5f && std::abs(z - l) <= 0.5f && std::abs(x - h) <= 0.05f, u = y, v = z;
        if (view == 2) take = std::abs(x - h) <= 0.5f && std::abs(z - l) <= 0.5f && std::abs(y - k) <= 0.05f, u = x, v = z;
        if (view == 3) take = std::abs(x - h) <= 0.5f && std::abs(y - k) <= 0.5f && std::abs(z - l) <= 0.05f, u = x, v = y;
        if (!take) continue;
        // Points past the limit are dropped in list order, not by intensity.
        if (p.U.size() == static_cast<std::size_t>(Map_Points)) break;
        p.U.push_back(u), p.V.push_back(v), p.W.push_back(w);
    }
    return p;
}

Map_Grid_Type Grid_Map_Points(const Map_Points_Type& points)
{
    Map_Grid_Type g;
    if (points.U.empty()) return g;
    const auto [u1, u2] = std::minmax_element(points.U.begin(), points.U.end());
    const auto [v1, v2] = std::minmax_element(points.V.begin(), points.V.end());
    const auto [w1, w2] = std::minmax_element(points.W.begin(), points.W.end());
    g.U_Min = *u1, g.U_Max = *u2, g.V_Min = *v1, g.V_Max = *v2, g.W_Min = *w1, g.W_Max = *w2;
    // Gathered points span at most one index, a twentieth of which is 0.05, so for them the floor
    // of 0.2 decides.
    g.Du = std::max((g.U_Max - g.U_Min) / 20.0f, 0.2f);
    g.Dv = std::max((g.V_Max - g.V_Min) / 20.0f, 0.2f);
    float a = 0, b = 0;
    Span_Of(g.U_Min, g.U_Max, g.Du, a, b);
    // Dividing by one less than the node count puts the first and last nodes on the ends of the
    // range.
    for (int i = 0; i < Map_Grid; ++i) g.X.push_back(a + (b - a) * static_cast<float>(i) / (Map_Grid - 1));
    Span_Of(g.V_Min, g.V_Max, g.Dv, a, b);
    for (int j = 0; j < Map_Grid; ++j) g.Y.push_back(a + (b - a) * static_cast<float>(j) / (Map_Grid - 1));
    // Every node starts as missing, the same value that Show_Intensity_Map later looks for.
    g.Z.assign(static_cast<std::size_t>(Map_Grid * Map_Grid), Map_Missing);
    kit::IPgGridScattered(points.U, points.V, points.W, g.Du, g.Dv, Map_Missing, g.X, g.Y, g.Z);
    return g;
}

std::vector<float> Map_Levels(const Map_Grid_Type& grid)
{
    std::vector<float> levels;
    // Ten levels cut the range into eleven equal bands: 0 to 110 gives 10, 20 up to 100.
    const float step = (grid.W_Max - grid.W_Min) / 11.0f;
    for (int k = 1; k <= 10; ++k) levels.push_back(grid.W_Min + step * static_cast<float>(k));
    return levels;
}

std::vector<int> Map_Band_Colours()
{
    // Ten levels need eleven colours, the first for the band below the lowest level. The others
    // come from the odd places 1 to 19 of the class table.
    std::vector<int> colours = {0};
    const auto& classes = Drawing().Intensity_Colours;
    for (std::size_t k = 1; k <= 10; ++k) colours.push_back(Kit_Colour(classes[2 * k - 1]));
    return colours;
}

void Show_Intensity_Map(const Vec3_I& hkl, std::optional<int> kind)
{
    const std::string title = "HKL " + Index_Text(hkl[0]) + "  " + Index_Text(hkl[1]) + "  " + Index_Text(hkl[2]);
    const int window = Map_Window_For(title);
    if (window < 1) return;
    kit::IGrSelect(kit::Target_Window, window);
    // The whole window is set as the area first, so that clearing and filling are not confined to
    // a smaller plot frame.
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrAreaClear();
    kit::IGrColourN(0);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrFillPattern(kit::Fill_Hollow);
    const int view = Drawing().View_Direction;
    Map_Grid_Type g = Grid_Map_Points(Gather_Map_Points(hkl, view));
    // Nothing gathered: the window stays empty, no ranges from the largest reals.
    if (g.Z.empty()) {
        kit::IGrSelect(kit::Target_Window, 0);
        kit::WindowSelect(0);
        return;
    }
    // Nodes beyond the points lie under the lowest band.
    const float floor = g.W_Min - (g.W_Max - g.W_Min) / 11.0f - 1.0f;
    // With intensities from 0 to 110 the floor is -11; the extra 1 keeps it below the minimum even
    // when all intensities are equal.
    for (float& z : g.Z)
        if (z == Map_Missing) z = floor;
    const char* u_title = view == 1 ? "k" : "h";
    const char* v_title = view == 3 ? "k" : "l";
    kit::WGrTextFont("", 0.035f);
    if (kind.value_or(0) == 1) {
        kit::IGrArea(0.05f, 0.05f, 0.95f, 0.95f);
        kit::View_3D v;
        v.x1 = g.X.front(), v.x2 = g.X.back(), v.y1 = g.Y.front(), v.y2 = g.Y.back();
        v.z1 = g.W_Min, v.z2 = g.W_Max > g.W_Min ? g.W_Max : g.W_Min + 1.0f;
        v.rotation = Drawing().Map_Azimuth, v.elevation = Drawing().Map_Elevation;
        kit::IGrColourN(0xffffff);
        const int walls[3] = {-1, -1, -1};
        kit::IGrBox3D(v, walls, u_title, v_title, "I");
        kit::IGrSurface3D(v, {g.X, g.Y, g.Z}, 0x0000ff, 0xff0000, true, 0xffffff);
    } else {
        // Room for the axes' labels outside the frame.
        kit::IGrArea(0.15f, 0.12f, 0.95f, 0.92f);
        kit::IGrUnits(g.X.front(), g.Y.front(), g.X.back(), g.Y.back());
        const std::vector<float> levels = Map_Levels(g);
        // With equal intensities all ten levels coincide, so only the axes are drawn.
        if (g.W_Max > g.W_Min) {
            kit::IGrContourFill({g.X, g.Y, g.Z}, levels, Map_Band_Colours(), 2);
            std::vector<int> lines(10, 0xffffff);
            lines[0] = Kit_Colour(16711680);
            lines[1] = Kit_Colour(65280);
            kit::IGrContourLines({g.X, g.Y, g.Z}, levels, lines);
        }
        kit::IGrColourN(0xffffff);
        kit::IGrAxes(5, 5, u_title, v_title, "");
    }
    kit::IGrSelect(kit::Target_Window, 0);
    // The main window's commands set its own bars.
    kit::WindowSelect(0);
}

}  // namespace bremtok::latview
