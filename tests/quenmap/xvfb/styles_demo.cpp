// Quenmap's graphics window on real widgets with an analytic map on a monoclinic cell, switched
// through the four drawing styles by the window's own commands. For each style it writes the
// pixels of the drawing area that the view predicts, independently of the kit's drawing, and
// their colours: contour-line crossings of the grid edges (2D and at their heights in 3D), the
// band of the value at part centres, and the depth colours of the isosurface's triangle edges.
// It waits for DIR/next_N after style N, then ends.
//   quenmap_styles_demo DIR
//   quenmap_styles_demo check SHOT.bmp EXPECTED   (the drawing area found as the black run)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/base/program.h"
#include "kit/bmp_reader.h"
#include "kit/kit.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;

// Position counted from the drawing area's top left, y down, with the colour as Kit_Colour gives
// it. Check adds the area's place in the screenshot.
struct Expected {
    int x, y, colour;
};

// A monoclinic cell (b unique) with a density of two periods and a blob for the isosurface.
void Set_Map()
{
    q::Map_Model& m = q::Model();
    halvane::cells::Set_Crystal_Cell({7.0f, 5.5f, 6.0f}, {90.0f, 104.0f, 90.0f}, m.Cell);
    const int n[3] = {24, 20, 12};
    m.Title = "Four styles";
    m.Grid = {n[0], n[1], n[2]};
    m.X_Lim = m.Y_Lim = m.Z_Lim = {0.0f, 1.0f};
    m.Step = {1.0f / n[0], 1.0f / n[1], 1.0f / n[2]};
    m.Rho.allocate(n[0], n[1], n[2]);
    m.Work_Map.allocate(n[0] + 1, n[1] + 1, n[2] + 1);
    constexpr double tau = 6.283185307179586;
    double sum = 0, sum2 = 0;
    for (int k = 1; k <= n[2]; ++k)
        for (int j = 1; j <= n[1]; ++j)
            for (int i = 1; i <= n[0]; ++i) {
                const double x = double(i - 1) / n[0], y = double(j - 1) / n[1], z = double(k - 1) / n[2];
                // Squared distance from the cell's middle, with weights close to the squared edges
                // and the oblique angle left out. At node (13, 11, 7), where x = y = z = 0.5, it
                // is 0 and the density is -1 - 0.5 + 3 = 1.5.
                const double r2 = (x - 0.5) * (x - 0.5) * 49 + (y - 0.5) * (y - 0.5) * 30 + (z - 0.5) * (z - 0.5) * 36;
                // Whole multiples of the period keep both cosines equal on opposite faces of the
                // cell, so the map continues smoothly into the next one.
                const float rho = static_cast<float>(std::cos(tau * x) + 0.5 * std::cos(tau * (y + 2 * z)) + 3 * std::exp(-r2));
                m.Rho(i, j, k) = rho;
                sum += rho, sum2 += double(rho) * rho;
            }
    const double count = double(n[0]) * n[1] * n[2];
    m.Rho_Average = static_cast<float>(sum / count);
    // Root of the mean square less the squared mean. The sums are kept in double because this
    // subtracts two totals over 5760 nodes.
    m.Rho_Sigma = static_cast<float>(std::sqrt(sum2 / count - (sum / count) * (sum / count)));
    // Comes last, as it works from the density, grid and limits set above.
    q::Build_Work_Map();
}

// Keeps the window alive for about the given time. The program has no other message loop, so every
// wait has to go through here for repaints and commands to be served.
void Pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        kit::Serve_Repaints();
        int kind = 0;
        // Empties the queue before sleeping, so a burst of messages isn't spread out over 10 ms
        // pauses.
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) q::Serve_Graphics_Message(kind, m);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Takes levels counted from 1 and uses them directly as the index into Level_Style, whereas
// Level_Value is indexed by l - 1. The style gives a palette number, and the palette the colour.
int Level_Colour(int l)
{
    const q::Quenmap_Environment& env = q::Environment();
    return q::Kit_Colour(env.Palette[static_cast<std::size_t>(env.Level_Style[static_cast<std::size_t>(l)].Colour)]);
}

// The section's plot units to pixels of the drawing area.
struct Plot_Map {
    // a0 to a3 are the plot frame's left, bottom, right and top as fractions of the window; u1 to
    // v2 are the section's limits, and w and h the window in pixels.
    double a0, a1, a2, a3, u1, v1, u2, v2, w, h;
    void Pixel(double u, double v, double& px, double& py) const
    {
        // With a0 = 0.1, a2 = 0.9 and w = 1000, a point halfway between u1 and u2 falls at pixel
        // 500.
        px = (a0 + (u - u1) / (u2 - u1) * (a2 - a0)) * w;
        // Window fractions run upwards and pixel rows downwards, hence the 1 minus.
        py = (1 - (a1 + (v - v1) / (v2 - v1) * (a3 - a1))) * h;
    }
};

// Copies the view as it stands, so call it once the style has been drawn; main pumps messages
// between the command and the prediction.
Plot_Map Section_Map()
{
    const q::View_State& v = q::View();
    return {v.Plot_Area[0], v.Plot_Area[1], v.Plot_Area[2], v.Plot_Area[3], v.Sec_U_Min, v.Sec_V_Min, v.Sec_U_Max,
            v.Sec_V_Max, double(kit::Window_Width(0)), double(kit::Window_Height(0))};
}

// Positions stay fractional so that Apart can measure true distances before cutting them to whole
// pixels.
struct Crossing {
    double px, py;
    int colour;
};

// Where each level crosses each grid edge of the section, placed by a projection.
template <class Place>
std::vector<Crossing> Crossings(Place place)
{
    // The callable place gets u, v and the level and writes the pixel. The 2D caller ignores the
    // level, the 3D one uses it as the height.
    const q::View_State& v = q::View();
    const int nu = v.Section_Size[0], nv = v.Section_Size[1];
    std::vector<Crossing> out;
    auto value = [&](int i, int j) { return double(v.Section_Values(i + 1, j + 1)); };
    // nu nodes span nu - 1 intervals. The index may be fractional, which is how a crossing between
    // two nodes is placed.
    auto u_at = [&](double i) { return v.Sec_U_Min + (v.Sec_U_Max - v.Sec_U_Min) * i / (nu - 1); };
    auto v_at = [&](double j) { return v.Sec_V_Min + (v.Sec_V_Max - v.Sec_V_Min) * j / (nv - 1); };
    for (int l = 1; l <= v.N_Levels; ++l) {
        const double level = v.Level_Value[static_cast<std::size_t>(l - 1)];
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                for (int d = 0; d < 2; ++d) {
                    // d = 0 is the edge to the next node in u, d = 1 the one in v. Starting from
                    // the lower node visits an edge once, and nodes on the far border have no such
                    // neighbour.
                    const int i2 = i + (d == 0), j2 = j + (d == 1);
                    if (i2 >= nu || j2 >= nv) continue;
                    const double a = value(i, j), b = value(i2, j2);
                    // A crossing needs values strictly on both sides of the level; one that just
                    // touches a node gives a product of 0 and is passed over.
                    if ((a - level) * (b - level) >= 0 || a == b) continue;
                    // Linear interpolation along the edge: values 1 and 3 with level 1.5 give t =
                    // 0.25.
                    const double t = (level - a) / (b - a);
                    Crossing c{0, 0, Level_Colour(l)};
                    place(u_at(i + t * (i2 - i)), v_at(j + t * (j2 - j)), level, c.px, c.py);
                    out.push_back(c);
                }
    }
    return out;
}

// Crossings with no other within the spacing (pixels) and off the frame by 3.
std::vector<Expected> Apart(const std::vector<Crossing>& all, double x1, double y1, double x2, double y2, double spacing)
{
    std::vector<Expected> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Crossing& c = all[i];
        if (c.px < x1 + 3 || c.px > x2 - 3 || c.py < y1 + 3 || c.py > y2 - 3) continue;
        bool alone = true;
        // Compared with the whole list, including crossings dropped at the frame, since their
        // lines are drawn too and could cover this pixel. Two of the same colour also exclude each
        // other.
        for (std::size_t k = 0; k < all.size() && alone; ++k)
            alone = k == i || std::hypot(all[k].px - c.px, all[k].py - c.py) > spacing;
        // Cutting off the fraction gives the pixel that contains the point: 10.7 lies in column
        // 10.
        if (alone) out.push_back({static_cast<int>(c.px), static_cast<int>(c.py), c.colour});
    }
    return out;
}

std::vector<Expected> Lines_2D()
{
    const Plot_Map map = Section_Map();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The top left corner is u1 with the highest v, because y runs down; Apart needs x1 < x2 and
    // y1 < y2.
    map.Pixel(map.u1, map.v2, x1, y1);
    map.Pixel(map.u2, map.v1, x2, y2);
    return Apart(Crossings([&](double u, double v, double, double& px, double& py) { map.Pixel(u, v, px, py); }), x1, y1, x2, y2, 4.0);
}

// The band of the bilinear value at part centres, where the band holds 2 pixels around.
std::vector<Expected> Bands()
{
    const q::View_State& v = q::View();
    const Plot_Map map = Section_Map();
    const int nu = v.Section_Size[0], nv = v.Section_Size[1];
    auto value = [&](double fi, double fj) {
        // Capped at the last cell so that i + 1 and j + 1 exist. A probe slightly outside the
        // section is extrapolated from the border cell.
        const int i = std::clamp(static_cast<int>(fi), 0, nu - 2), j = std::clamp(static_cast<int>(fj), 0, nv - 2);
        const double s = fi - i, t = fj - j;
        auto z = [&](int a, int b) { return double(v.Section_Values(a + 1, b + 1)); };
        return (1 - s) * (1 - t) * z(i, j) + s * (1 - t) * z(i + 1, j) + (1 - s) * t * z(i, j + 1) + s * t * z(i + 1, j + 1);
    };
    // Counts up through ascending levels. With levels 1, 2 and 3, a value of 0.5 is in band 1, 1.5
    // in band 2 and 2.5 in band 3; 5 stays in band 3 because of the cap. A value equal to a level
    // belongs to the band below it.
    auto band = [&](double x) {
        int b = 1;
        for (int l = 1; l <= v.N_Levels; ++l)
            if (v.Level_Value[static_cast<std::size_t>(l - 1)] < x) b = std::min(v.N_Levels, l + 1);
        return b;
    };
    double px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    map.Pixel(map.u1, map.v1, px0, py0);
    map.Pixel(map.u2, map.v2, px1, py1);
    // The y difference is taken the other way round to keep the cell height positive.
    const double cell_x = (px1 - px0) / (nu - 1), cell_y = (py0 - py1) / (nv - 1);
    std::vector<Expected> out;
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const double fi = i + 0.55, fj = j + 0.55;
            const int b = band(value(fi, fj));
            bool steady = true;
            for (int k = 0; k < 4 && steady; ++k) {
                // Probes 2 pixels away on four sides, converted to grid units: in a cell 20 pixels
                // wide that is 0.1. A point near a band's border is dropped, as a small shift
                // there would change its colour.
                const double di = (k == 0 ? 2 : k == 1 ? -2 : 0) / cell_x, dj = (k == 2 ? 2 : k == 3 ? -2 : 0) / cell_y;
                steady = band(value(fi + di, fj + dj)) == b;
            }
            if (!steady) continue;
            double px = 0, py = 0;
            map.Pixel(map.u1 + (map.u2 - map.u1) * fi / (nu - 1), map.v1 + (map.v2 - map.v1) * fj / (nv - 1), px, py);
            out.push_back({static_cast<int>(px), static_cast<int>(py), Level_Colour(b)});
        }
    return out;
}

std::vector<Expected> Lines_3D()
{
    const q::View_State& v = q::View();
    const Plot_Map map = Section_Map();
    kit::View_3D view;
    // The view's x axis carries the section's v and its y axis the section's u. The call of
    // Project_3D passes its arguments in the same swapped order, so change both together.
    view.x1 = v.Sec_V_Min, view.x2 = v.Sec_V_Max, view.y1 = v.Sec_U_Min, view.y2 = v.Sec_U_Max;
    view.z1 = v.Level_Low, view.z2 = v.Level_High;
    view.rotation = v.View_Angle_1, view.elevation = v.View_Angle_2;
    auto place = [&](double u, double w, double level, double& px, double& py) {
        float fx = 0, fy = 0;
        kit::Project_3D(view, static_cast<float>(w), static_cast<float>(u), static_cast<float>(level), fx, fy);
        // The projection's result is used as a fraction of the plot frame, so it is scaled into
        // the frame before the window's width. This function's own w is the section's v; map.w is
        // the width.
        px = (map.a0 + fx * (map.a2 - map.a0)) * map.w;
        py = (1 - (map.a1 + fy * (map.a3 - map.a1))) * map.h;
    };
    // The 3D lines lie closer together: 3 pixels apart.
    return Apart(Crossings(place), map.a0 * map.w, (1 - map.a3) * map.h, map.a2 * map.w, (1 - map.a1) * map.h, 3.0);
}

// The isosurface, drawn as the outlines of its triangles and its groups' lines, each in its
// group's depth colour: a pixel is predicted at the middle of an edge where every edge or line
// within 2 pixels has one colour.
std::vector<Expected> Isosurface()
{
    const q::View_State& v = q::View();
    const double w = kit::Window_Width(0), h = kit::Window_Height(0);
    using P = std::array<double, 2>;
    // Unlike the section, the isosurface's box fills the whole window, so no plot frame enters
    // here.
    auto pixel = [&](int k) {
        const auto& p = v.Iso_Points[static_cast<std::size_t>(k)];
        return P{(p[0] - v.Box_U_Min) / (v.Box_U_Max - v.Box_U_Min) * w, (1 - (p[1] - v.Box_V_Min) / (v.Box_V_Max - v.Box_V_Min)) * h};
    };
    struct Seg {
        P a, b;
        int colour;
    };
    std::vector<Seg> segs;
    const int count = v.Iso_Count;
    float lo = 0, hi = 0;
    for (int i = 0; i < count; ++i) {
        const float z = v.Iso_Points[static_cast<std::size_t>(i)][2];
        // The first point sets both ends, so the starting zeros never widen the depth range.
        lo = i == 0 ? z : std::min(lo, z), hi = i == 0 ? z : std::max(hi, z);
    }
    // Points a group takes: triangles (3), quadrangles (4) and for codes 5 and 6 a line from the
    // last polygon's first point to one more point.
    const std::vector<std::vector<int>> polygons = {{}, {3}, {4}, {3, 4}, {3, 3, 4}, {3}, {3, 3}};
    // No step in the loop header: i moves on by a whole group, and the code is read from the
    // group's first point alone.
    for (int i = 0; i < count;) {
        const int code = static_cast<int>(std::lround(v.Iso_Points[static_cast<std::size_t>(i)][3]));
        if (code < 1 || code > 6) {
            ++i;
            continue;
        }
        // Code 4 takes 3 + 4 or more by its list, here 3 + 3 + 4 = 10 points; code 5 takes 1 + 3 =
        // 4 and code 6 takes 1 + 3 + 3 = 7.
        int taken = code >= 5 ? 1 : 0;
        for (int s : polygons[static_cast<std::size_t>(code)]) taken += s;
        // A group cut short at the end of the list is left out, which keeps the reads below within
        // the count.
        if (i + taken > count) break;
        // The depth of the first point colours the whole group.
        const int colour = q::Kit_Colour(
            q::Environment().Palette[static_cast<std::size_t>(q::Depth_Colour(v.Iso_Points[static_cast<std::size_t>(i)][2], lo, hi))]);
        int at = i;
        P first{};
        for (int s : polygons[static_cast<std::size_t>(code)]) {
            first = pixel(at);
            // The remainder closes the outline: for a triangle the edges are 0-1, 1-2 and 2-0.
            for (int k = 0; k < s; ++k) segs.push_back({pixel(at + k), pixel(at + (k + 1) % s), colour});
            at += s;
        }
        // By now at is past the last polygon and first holds that polygon's first point, the two
        // ends of the extra line.
        if (code >= 5) segs.push_back({first, pixel(at), colour});
        i += taken;
    }
    // Distance to the segment, not to its endless line: t is held between 0 and 1. A segment of no
    // length counts as its point a.
    auto distance = [](const P& p, const P& a, const P& b) {
        const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
    };
    std::vector<Expected> out;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Seg& s = segs[k];
        // From 4 pixels up, the midpoint is at least 2 pixels from both ends, where other edges
        // join.
        if (std::hypot(s.b[0] - s.a[0], s.b[1] - s.a[1]) < 4.0) continue;
        const P c{(s.a[0] + s.b[0]) / 2, (s.a[1] + s.b[1]) / 2};
        bool one = true;
        // With one colour among all near edges, the prediction doesn't depend on which of them was
        // drawn last. The edge itself passes through the colour test.
        for (const Seg& o : segs) one = one && (o.colour == s.colour || distance(c, o.a, o.b) > 2.0);
        if (one) out.push_back({static_cast<int>(c[0]), static_cast<int>(c[1]), s.colour});
    }
    return out;
}

int Check(const char* shot_file, const char* expected_file)
{
    const kit_tests::Bitmap shot = kit_tests::Read_Bmp(shot_file);
    std::ifstream in(expected_file);
    int width = 0, height = 0;
    in >> width >> height;
    // The drawing area: the longest run of black down column 2, then along its row 2 below the top.
    auto longest = [](int n, auto black) {
        int best = 0, start = -1, run = 0;
        // Goes one step past the end so that a run reaching the image's border is closed and
        // counted as well.
        for (int k = 0; k <= n; ++k) {
            if (k < n && black(k)) {
                ++run;
                continue;
            }
            // Of equally long runs the first is kept; with no black at all the result is start -1
            // and length 0.
            if (run > best) best = run, start = k - run;
            run = 0;
        }
        return std::pair<int, int>{start, best};
    };
    const auto [top, rows] = longest(shot.height, [&](int y) { return shot.Pixel(2, y) == 0; });
    const auto [left, columns] = longest(shot.width, [&](int x) { return shot.Pixel(x, top + 2) == 0; });
    // With another size the predicted positions wouldn't fit the shot, so no pixel is compared.
    if (rows != height || columns != width) {
        std::printf("drawing area %dx%d at %d,%d, not %dx%d\n", columns, rows, left, top, width, height);
        return 1;
    }
    int x = 0, y = 0, colour = 0, points = 0, bad = 0;
    // Colours are hexadecimal and positions decimal. Without the switch back, the next x of 10
    // would be read as 16.
    while (in >> x >> y >> std::hex >> colour >> std::dec) {
        bool near = false;
        // A match in the 3 by 3 block around the pixel is enough, which absorbs a rounding
        // difference of one pixel.
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx) near = shot.Pixel(left + x + dx, top + y + dy) == colour;
        ++points;
        if (!near) {
            if (bad < 10) std::printf("pixel %d,%d is %06x, not %06x\n", x, y, shot.Pixel(left + x, top + y), colour);
            ++bad;
        }
    }
    std::printf("%d predicted pixels, %d wrong\n", points, bad);
    // Passes with at least 30 points and at most 2 percent wrong: 200 points allow 4. The lower
    // bound keeps an almost empty prediction from passing.
    return points >= 30 && bad * 50 <= points ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Comparing needs only the two files, so it returns before the window is started. Its result,
    // 0 or 1, is the exit code; 2 is kept for wrong usage.
    if (argc == 4 && std::string(argv[1]) == "check") return Check(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenmap_styles_demo DIR | check SHOT EXPECTED\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    return halvane::program::Run_Program([&] {
        // The count of 1 keeps DIR out of the arguments handed to Quenmap.
        q::Start_Up(1, argv);
        Set_Map();
        q::View().N_Levels = 8;
        q::Install_View_Commands();
        q::Enter_Graphics_Window();
        Pump(1500);
        const int commands[4] = {res::Cmd_Contour_2D, res::Cmd_Fill_Contour_2D, res::Cmd_Contour_3D, res::Cmd_Isosurface};
        for (int style = 1; style <= 4; ++style) {
            kit::Message m;
            m.value1 = commands[style - 1];
            // Handed straight to the window's handler, the same one Pump feeds, so the style
            // changes as by a menu choice.
            q::Serve_Graphics_Message(kit::Menu_Select, m);
            // Gives the drawing time to finish before the prediction reads the view.
            Pump(500);
            const std::vector<Expected> points = style == 1 ? Lines_2D() : style == 2 ? Bands() : style == 3 ? Lines_3D() : Isosurface();
            std::ofstream out(dir / ("expected_" + std::to_string(style) + ".txt"));
            // Check reads this size first and tests it against the area found in the shot.
            out << kit::Window_Width(0) << ' ' << kit::Window_Height(0) << '\n';
            for (const Expected& e : points) {
                char b[64];
                std::snprintf(b, sizeof b, "%d %d %06x\n", e.x, e.y, e.colour);
                out << b;
            }
            // Closed before "drawn" is printed, so whoever waits for that line finds a complete
            // file. The flush sends the line out at once even into a pipe.
            out.close();
            std::printf("drawn %d\n", style);
            std::fflush(stdout);
            const auto next = dir / ("next_" + std::to_string(style));
            // Waits at least 40 seconds in all (2000 times 20 ms), then goes on even without the
            // file. Pumping meanwhile keeps the window painted for the screenshot.
            for (int i = 0; i < 2000 && !std::filesystem::exists(next); ++i) Pump(20);
        }
        kit::WindowClose();
    });
}
