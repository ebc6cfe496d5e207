// Section overlays and the status text.
#include "fourier/gui/section_overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fourier/gui/map_model.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/cell_atoms.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr float Tolerance = 1.0e-4f;

// Entries outside 0..255 are clamped to the nearest end, so a bad style number cannot index past
// the palette.
void Colour(int entry)
{
    kit::IGrColourN(Kit_Colour(Environment().Palette[static_cast<std::size_t>(std::clamp(entry, 0, 255))]));
}

// User units of one pixel across and one pixel down on the current target.
void Pixel_Size(float& dx, float& dy)
{
    // The differences keep their sign, which follows the direction of the current units. Callers
    // that need a plain distance take the absolute value.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    kit::Units_From_Pixel(0, 0, x0, y0);
    kit::Units_From_Pixel(1, 1, x1, y1);
    dx = x1 - x0, dy = y1 - y0;
}

void Ticks(float u0, float v0, float u1, float v1, bool up)
{
    float dx = 0, dy = 0;
    Pixel_Size(dx, dy);
    const float length = std::hypot(u1 - u0, v1 - v0) / 10.0f;
    // On an upright edge the division by zero gives an infinity, and its arctangent is a right
    // angle, so the points run straight along the edge.
    const float theta = std::atan((v1 - v0) / (u1 - u0));
    // Eleven ticks for ten equal parts, both ends included. Each is four pixels long at whatever
    // scale is set.
    for (int i = 0; i <= 10; ++i) {
        const float u = u0 + static_cast<float>(i) * length * std::cos(theta);
        const float v = v0 + static_cast<float>(i) * length * std::sin(theta);
        kit::IGrMoveTo(u, v);
        if (up) kit::IGrLineTo(u, v - 4.0f * dy);
        else kit::IGrLineTo(u - 4.0f * dx, v);
    }
}

std::string Number(float value, std::string_view format)
{
    return io::Format(format, {value});
}

// The plane equation: each term after the last non-blank character and one blank.
std::string Plane_Equation()
{
    // The coefficients belong to X, Y and Z in turn and the fourth is the constant term, the whole
    // set equal to 0.
    const auto& c = View().Plane_Coef;
    std::string t = "Plane " + Number(c[0], "(F10.3)");
    auto add = [&](const std::string& term) {
        t.erase(t.find_last_not_of(' ') + 1);
        t += " " + term;
    };
    auto coefficient = [&](float value, std::string_view plain, std::string_view signed_format) {
        // A negative number brings its own minus sign, so only the others get a written "+". A
        // coefficient of 2.5 appears as "+" followed by 2.500, and -1.5 as -1.500 without a plus.
        add(value < 0.0f ? Number(value, plain) : io::Format(signed_format, {"+", value}));
    };
    add("X");
    coefficient(c[1], "(F10.3)", "(A1,1X,F10.3)");
    add("Y");
    coefficient(c[2], "(F10.3)", "(A1,1X,F10.3)");
    add("Z");
    coefficient(c[3], "(F12.3)", "(A1,1X,F12.3)");
    add(" = 0");
    return t;
}

}  // namespace

void Draw_Section_Frame(const std::array<float, 8>& k)
{
    const View_State& v = View();
    kit::IGrMoveTo(k[0], k[1]);
    // The pen starts at corner 0 and comes back to it, which closes the outline. Below, ticks go
    // on the edges 0 to 3 (u) and 0 to 1 (v).
    for (int c : {1, 2, 3, 0}) kit::IGrLineTo(k[2 * c], k[2 * c + 1]);
    Ticks(k[0], k[1], k[6], k[7], true);
    Ticks(k[0], k[1], k[2], k[3], false);
    // The limits at the ends of the ticked edges: fractions of the section, angstroms of a plane.
    const bool plane = v.Plane_Mode;
    const std::string_view format = plane ? "(f6.1)" : "(f4.1)";
    float dx = 0, dy = 0;
    Pixel_Size(dx, dy);
    // Outside the frame, away from the edge across from them: a section's units run downwards,
    // a plane's upwards.
    const float out_v = (k[1] < k[3] ? -15.0f : 15.0f) * std::abs(dy);
    const float out_u = (k[0] < k[6] ? -15.0f : 15.0f) * std::abs(dx);
    kit::IGrCharJustify('C');
    kit::IGrCharOut(k[0], k[1] + out_v, Number(plane ? v.Plane_U_Min : v.Sec_U_Min, format));
    kit::IGrCharOut(k[6], k[7] + out_v, Number(plane ? v.Plane_U_Max : v.Sec_U_Max, format));
    // Labels beside the v edge are justified so that the text grows away from the frame: ending at
    // the point when it lies to the left, starting there otherwise.
    kit::IGrCharJustify(out_u < 0 ? 'R' : 'L');
    kit::IGrCharOut(k[0] + out_u, k[1], Number(plane ? v.Plane_V_Min : v.Sec_V_Min, format));
    kit::IGrCharOut(k[2] + out_u, k[3], Number(plane ? v.Plane_V_Max : v.Sec_V_Max, format));
    // Centring is put back because Draw_Section_Atoms writes its labels without setting a
    // justification itself.
    kit::IGrCharJustify('C');
}

// Paints over the parts of the bounding box that lie outside the parallelogram, so it has to run
// after the map is drawn and before anything that should stay visible there.
void Mask_Oblique_Section(const std::array<float, 8>& k, int orientation)
{
    const float p0u = k[0], p0v = k[1], p1u = k[2], p1v = k[3], p2u = k[4], p2v = k[5], p3u = k[6], p3v = k[7];
    kit::IGrFillPattern(kit::Fill_Solid);
    Colour(Palette_Background);
    if (orientation != 1) {
        // The third vertex is the box corner outside the slanted edge. For corners (0,0), (-3,5),
        // (7,5), (10,0) the first edge leans left, giving (-3,0), and the opposite edge gives
        // (10,5): two triangles that complete the rectangle.
        const float k1u = std::min(p0u, p1u), k1v = p1u >= p0u ? std::max(p0v, p1v) : std::min(p0v, p1v);
        const float k2u = std::max(p2u, p3u), k2v = p2u >= p3u ? std::min(p2v, p3v) : std::max(p2v, p3v);
        kit::IGrTriangle(p0u, p0v, p1u, p1v, k1u, k1v);
        kit::IGrTriangle(p2u, p2v, p3u, p3v, k2u, k2v);
    } else {
        // The same construction for the edges 0 to 3 and 1 to 2, used when the v edges are upright
        // and the u edges slant.
        const float k1u = p3v >= p0v ? std::max(p0u, p3u) : std::min(p0u, p3u), k1v = std::min(p0v, p3v);
        const float k2u = p2v >= p1v ? std::min(p1u, p2u) : std::max(p1u, p2u), k2v = std::max(p1v, p2v);
        kit::IGrTriangle(p0u, p0v, p3u, p3v, k1u, k1v);
        kit::IGrTriangle(p1u, p1v, p2u, p2v, k2u, k2v);
    }
    // Hollow fill and the foreground colour are restored so that later drawing does not inherit
    // the background fill.
    kit::IGrFillPattern(kit::Fill_Hollow);
    Colour(Palette_Foreground);
}

void Draw_Section_Atoms()
{
    Map_Model& m = Model();
    View_State& v = View();
    // The expansion over the space group is done once and kept. Code that changes Map_Atoms or SpG
    // has to clear Cell_Atoms_Ready, or the old atoms go on being drawn.
    if (!v.Cell_Atoms_Ready) {
        halvane::atoms::Expand_Atom_List_To_Cell(m.SpG, m.Map_Atoms, v.Cell_Atoms, true);
        v.Cell_Atoms_Ready = true;
    }
    const int va = std::clamp(v.View_Axis, 1, 3);
    // Indexed by View_Axis 1..3, entry 0 being filler. The axes must agree with those the section
    // was sampled with: x y z, y z x and z x y for u, v, w.
    const int iu[4] = {0, 0, 1, 2}, iv[4] = {0, 1, 2, 0}, iw[4] = {0, 2, 0, 1};
    const int layer = v.Layer[static_cast<std::size_t>(iw[va])];
    const bool oblique = v.Oblique_Axes[static_cast<std::size_t>(va - 1)] != 0;
    // Bounds per coordinate of the tested triple (u, v, w).
    std::array<float, 3> low{}, high{};
    if (v.Plane_Mode) {
        low = {v.Plane_U_Min, v.Plane_V_Min, v.Plane_Depth - 0.1f};
        high = {v.Plane_U_Max, v.Plane_V_Max, v.Plane_Depth + 0.1f};
    } else {
        // Atoms up to one layer on either side of the current one are shown: for layer 26 with
        // step 0.02 from 0, the layer lies at 0.5 and the bounds at 0.48 and 0.52.
        low = {v.Sec_U_Min, v.Sec_V_Min, v.Sec_W_Min + static_cast<float>(layer - 2) * v.Sec_W_Step};
        high = {v.Sec_U_Max, v.Sec_V_Max, v.Sec_W_Min + static_cast<float>(layer) * v.Sec_W_Step};
        // Here the slab values are fractional limits along w, not distances from the current
        // layer.
        if (v.Add_Layers) low[2] = v.Slab_Below, high[2] = v.Slab_Above;
    }
    std::array<int, 3> first{-1, -1, -1}, last{1, 1, 1};
    if (!v.Plane_Mode) {
        const std::array<const std::array<float, 2>*, 3> lim{&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
        for (int a = 0; a < 3; ++a) {
            // Whole-cell shifts that bring atoms of the unit cell into the limits: 0 to 1 gives
            // shifts -1 to 1. Surplus copies are dropped by the bounds test. A general plane keeps
            // one cell either way.
            first[a] = halvane::mathgen::Nint((*lim[a])[0]) - 1;
            last[a] = halvane::mathgen::Nint((*lim[a])[1]);
        }
    }
    float dx = 0, dy = 0;
    Pixel_Size(dx, dy);
    // Measured in pixels, so the circles keep their size on the screen when the plot units change.
    const float radius = 15.0f * std::abs(dx);
    const float current = v.Sec_W_Min + static_cast<float>(layer - 1) * v.Sec_W_Step;
    for (int n = 0; n < v.Cell_Atoms.Num_Atoms && n < static_cast<int>(v.Cell_Atoms.Atoms.size()); ++n) {
        const auto& atom = v.Cell_Atoms.Atoms[static_cast<std::size_t>(n)];
        const std::string_view label = text::Trimmed(atom.Label.str());
        // Labels beginning with PK, in either case, are treated as peaks. The length test comes
        // first because the second character is read.
        if (!v.Show_Peaks && label.size() >= 2 && text::To_Upper(label[0]) == 'P' && text::To_Upper(label[1]) == 'K') continue;
        for (int i = first[0]; i <= last[0]; ++i)
            for (int j = first[1]; j <= last[1]; ++j)
                for (int k = first[2]; k <= last[2]; ++k) {
                    const Point3 f{atom.X[0] + static_cast<float>(i), atom.X[1] + static_cast<float>(j),
                                   atom.X[2] + static_cast<float>(k)};
                    std::array<float, 3> t{};
                    float pu = 0, pv = 0, depth = 0;
                    if (v.Plane_Mode) {
                        // Plane bounds are in the rotated Cartesian frame, so the atom is carried
                        // there before the test; the other views test fractional coordinates
                        // directly.
                        t = To_Plane_Frame(Map_Frac_To_Cart(f));
                        pu = t[0], pv = t[1], depth = t[2] - v.Plane_Depth;
                    } else {
                        t = {f[static_cast<std::size_t>(iu[va])], f[static_cast<std::size_t>(iv[va])],
                             f[static_cast<std::size_t>(iw[va])]};
                        depth = t[2] - current;
                    }
                    bool inside = true;
                    // The upper limit is widened by the tolerance so that an atom sitting on the
                    // far border, such as at 1.0, is not lost to rounding.
                    for (int c = 0; c < 3; ++c) inside = inside && t[c] >= low[c] && t[c] <= high[c] + Tolerance;
                    if (!inside) continue;
                    if (!v.Plane_Mode) {
                        // The test was in fractions, but an oblique section is plotted in
                        // Cartesian units, so the position is converted only now.
                        const Point3 c = oblique ? Map_Frac_To_Cart(f) : f;
                        pu = c[static_cast<std::size_t>(iu[va])], pv = c[static_cast<std::size_t>(iv[va])];
                    }
                    // One colour for atoms on the section itself, one for those below it and one
                    // for those above.
                    Colour(std::abs(depth) <= Tolerance ? 16 : depth < 0.0f ? 128 : 192);
                    kit::IGrFillPattern(kit::Fill_Solid);
                    kit::IGrCircle(pu, pv, radius);
                    kit::IGrFillPattern(kit::Fill_Hollow);
                    Colour(Palette_Foreground);
                    kit::IGrCharOut(pu, pv, label);
                }
    }
}

void Make_Legend_Labels()
{
    View_State& v = View();
    const Quenmap_Environment& env = Environment();
    std::vector<int> colours;
    std::vector<std::string> labels;
    // At least one level is listed even when N_Levels is 0. Level_Value and Level_Label count from
    // 0, Level_Style from 1, hence i - 1 beside i.
    for (int i = 1; i <= std::clamp(v.N_Levels, 1, Levels); ++i) {
        v.Level_Label[static_cast<std::size_t>(i - 1)] = Number(v.Level_Value[static_cast<std::size_t>(i - 1)], "(F10.3)");
        labels.push_back(v.Level_Label[static_cast<std::size_t>(i - 1)]);
        const int entry = env.Level_Style[static_cast<std::size_t>(i)].Colour;
        colours.push_back(Kit_Colour(env.Palette[static_cast<std::size_t>(std::clamp(entry, 0, 255))]));
    }
    Colour(Palette_Foreground);
    // The title needs the full area; the smaller one set afterwards for the key stays in force
    // when the function returns.
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrCharJustify('L');
    kit::IGrCharOut(0.02f, 0.95f, std::string(text::Trimmed(Model().Title)));
    kit::IGrArea(0.0f, 0.1f, 0.85f, 0.9f);
    kit::IGrContourKey(colours, labels);
    kit::IGrCharJustify('C');
}

// Builds the text from the current view without drawing. A single layer shows its number and
// position, added layers their two limits, and a plane its equation.
std::string Section_Status_Text()
{
    const Map_Model& m = Model();
    const View_State& v = View();
    const int va = std::clamp(v.View_Axis, 1, 3);
    const char* const name[4] = {"", "Z", "X", "Y"};
    const int axis[4] = {0, 2, 0, 1};
    std::string t;
    if (!v.Plane_Mode && !v.Add_Layers) {
        const int a = axis[va];
        const int layer = v.Layer[static_cast<std::size_t>(a)];
        const std::array<const std::array<float, 2>*, 3> lim{&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
        // Layer 1 lies at the lower limit. With Step 0.02 from 0 and Grid 50, layer 26 is shown as
        // 26 of 51 at 0.5000; the total is Grid + 1 because both borders count.
        const float at = static_cast<float>(layer - 1) * m.Step[static_cast<std::size_t>(a)] + (*lim[a])[0];
        const std::string format = std::string("(\" Layer ") + name[va] + ": \",I3,\"/\",I3,10X,\" " + name[va] + ": \",F7.4)";
        t = io::Format(format, {layer, m.Grid[static_cast<std::size_t>(a)] + 1, at});
    } else if (!v.Plane_Mode) {
        t = io::Format(std::string("(\" Add Layers ") + name[va] + " \",10X,F7.4,\" <->\",F7.4)", {v.Slab_Below, v.Slab_Above});
    } else if (v.Add_Layers) {
        t = " ";
    } else {
        t = Plane_Equation();
    }
    t.resize(std::min<std::size_t>(t.size(), 100));
    // Text made up of blanks alone has no last non-blank character, so it is erased from position
    // 0 and an empty string results.
    t.erase(t.find_last_not_of(' ') == std::string::npos ? 0 : t.find_last_not_of(' ') + 1);
    return t;
}

void Show_Section_Status()
{
    // The text is kept in the view state as well as shown, so both hold the same string after this
    // call.
    View().Status_Text = Section_Status_Text();
    kit::WindowOutStatusBar(1, View().Status_Text);
}

}  // namespace bremtok::quenmap
