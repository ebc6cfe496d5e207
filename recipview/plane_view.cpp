// Latview's plane view and title page.
#include "recipview/plane_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/reflection_tests.h"
#include "kit/kit.h"
#include "recipview/latview_state.h"

namespace bremtok::latview {

namespace {

namespace mg = halvane::mathgen;
namespace text = halvane::text;

// Fits a reciprocal-lattice layer to the window and paints it with kit calls. Set_Plane_Units
// works out the plot limits, scale and user units; Draw_Plane_View then clears the area and paints
// the layers of the picture over one another, with the axes mark and title last. Node positions
// are model coordinates times Plot_Scale, so the fit has to run after the nodes are built and
// before the drawing. Model, view and drawing settings come from shared state, while Plot_Units
// carries the fitted units from one call to the next.
constexpr const char* Version_Text = "02.00";
constexpr const char* Version_Date = "June - 2013";
constexpr const char* Program_Title = "Latview Program";
constexpr int Blue = Colour_Value(0, 0, 255);
// Intensity_Colours must hold at least this many entries, since class k reads entry k - 1.
constexpr int Classes = 18;

// The user units the last fit set, restored after the marks drawn in units of the whole area.
std::array<float, 4> Plot_Units = {0.0f, 0.0f, 1.0f, 1.0f};

void Colour(int value) { kit::IGrColourN(Kit_Colour(value)); }

// The kit clears to white: the area is then filled with colour value 0 over the given units.
void Clear_Black(const std::array<float, 4>& units)
{
    // The units passed in must be the ones now in force, or the rectangle misses part of the area.
    // The fill pattern goes back to hollow because absences and resolution circles are drawn
    // without setting it, and would otherwise come out as filled discs.
    kit::IGrAreaClear();
    kit::IGrColourN(0);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(units[0], units[1], units[2], units[3]);
    kit::IGrFillPattern(kit::Fill_Hollow);
}

// Marks placed by fractions of the window switch to these units and must end with Restore_Units,
// or what is drawn next in plot units lands in the wrong place.
void Whole_Area_Units() { kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f); }
void Restore_Units() { kit::IGrUnits(Plot_Units[0], Plot_Units[1], Plot_Units[2], Plot_Units[3]); }

// The node's indices with the component along the viewing axis set to the layer.
halvane::math3d::Vec3_I Layer_Indices(const halvane::math3d::Vec3_I& hkl)
{
    // For a view along an axis the stored component is replaced, so with View_Direction 3,
    // Layer_Index[2] = 2 and a node (1,0,0), the absence test sees (1,0,2). For direction 4 the
    // indices pass through unchanged.
    const Drawing_State& d = Drawing();
    halvane::math3d::Vec3_I h = hkl;
    if (d.View_Direction >= 1 && d.View_Direction <= 3)
        h[static_cast<std::size_t>(d.View_Direction - 1)] = Model().Layer_Index[static_cast<std::size_t>(d.View_Direction - 1)];
    return h;
}

// Plane_Coordinates and Plane_Points.Ref run in parallel: index j must mean the same node in both.
float X(std::size_t j) { return Model().Plane_Coordinates[j][0] * Drawing().Plot_Scale; }
float Y(std::size_t j) { return Model().Plane_Coordinates[j][1] * Drawing().Plot_Scale; }

void Draw_Cell_Grid()
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    const auto& gr = m.Cells[0].GR;
    const halvane::math3d::Vec3_SP& u1 = d.Plane_Basis[0];
    const halvane::math3d::Vec3_SP& u2 = d.Plane_Basis[1];
    const float l1 = mg::Metric_Modulus_R(u1, gr), l2 = mg::Metric_Modulus_R(u2, gr);
    // Written as a negated comparison so that a NaN length also ends the drawing here, before the
    // divisions by l1 and l2.
    if (!(l1 > 0.0f && l2 > 0.0f)) return;
    const float cos_g = mg::Metric_Dot_Product_R(u1, u2, gr) / (l1 * l2);
    const float e1x = l1, e1y = 0.0f;
    // The first basis vector lies along x and the second at the metric angle to it. Capping the
    // squared cosine at 1 keeps rounding from putting a negative number under the root.
    const float e2x = l2 * cos_g, e2y = l2 * std::sqrt(1.0f - std::min(1.0f, cos_g * cos_g));
    // Cells needed to reach the radius 1/D_Min along each axis. With D_Min = 1 and l1 = 0.1 this
    // is 10, and m1 becomes 11, one cell more. A D_Min of zero gives infinity and is turned away
    // by the next test, which also bounds the double loop below.
    const double m1d = 1.0 / (m.D_Min * l1), m2d = 1.0 / (m.D_Min * l2);
    if (!std::isfinite(m1d) || !std::isfinite(m2d) || m1d > 5000.0 || m2d > 5000.0) return;
    const int m1 = static_cast<int>(std::lround(m1d)) + 1, m2 = static_cast<int>(std::lround(m2d)) + 1;
    kit::IGrLineType(kit::Line_Solid);
    kit::IGrLineWidth(1.0f);
    const float scale = d.Plot_Scale;
    for (int i = -m1; i <= m1; ++i)
        for (int j = -m2; j <= m2; ++j) {
            const float px = i * e1x + j * e2x, py = i * e1y + j * e2y;
            Colour(i == 0 && j == 0 ? Blue : d.Cell_Grid_Colour);
            // Each node draws the edge to its next neighbour, so the last row and column stop here
            // and the grid ends at m1 and m2. The edges that start at the origin come out blue and
            // mark the two basis vectors.
            if (i < m1) {
                kit::IGrMoveTo(px * scale, py * scale);
                kit::IGrLineTo((px + e1x) * scale, (py + e1y) * scale);
            }
            if (j < m2) {
                kit::IGrMoveTo(px * scale, py * scale);
                kit::IGrLineTo((px + e2x) * scale, (py + e2y) * scale);
            }
        }
}

void Draw_Points()
{
    const Visualiser_Model& m = Model();
    Colour(Drawing().Point_Colour);
    kit::IGrFillPattern(kit::Fill_Solid);
    for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j)
        if (!halvane::reflections::Is_Hkl_Absent_I(Layer_Indices(m.Plane_Points.Ref[j].Hkl), m.Space_Group))
            kit::IGrCircle(X(j), Y(j), 0.1f);
    kit::IGrFillPattern(kit::Fill_Hollow);
    Colour(Blue);
    kit::IGrMarker(0.0f, 0.0f, 1);
}

// Tells whether reflection r belongs to plane node p. In an axis view the component along the axis
// is compared with the layer and the other two with the node; in a zone view (4) all three must
// agree. Any other direction matches nothing, so no symbols are drawn.
bool Matches(const halvane::math3d::Vec3_I& r, const halvane::math3d::Vec3_I& p)
{
    const Drawing_State& d = Drawing();
    const auto& layer = Model().Layer_Index;
    switch (d.View_Direction) {
    case 1: return r[0] == layer[0] && r[1] == p[1] && r[2] == p[2];
    case 2: return r[1] == layer[1] && r[0] == p[0] && r[2] == p[2];
    case 3: return r[2] == layer[2] && r[0] == p[0] && r[1] == p[1];
    case 4: return r == p;
    default: return false;
    }
}

void Draw_Intensity_Symbols(int kind)
{
    Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    auto& reflections = m.Model_Reflections.Ref;
    // The differences are written into the model's reflections, so drawing kind 2 overwrites
    // whatever Extra2 held.
    if (kind == 2)
        for (auto& r : reflections) r.Extra2 = r.Fobs - r.Fcalc;  // the work field
    auto value = [&](const halvane::reflections::Reflection_Type& r) {
        return kind == 0 ? r.Fobs : kind == 1 ? r.Fcalc : kind == 2 ? r.Extra2 : 0.0f;
    };
    // The value range is taken over all reflections and not just those on this layer, so a colour
    // stands for the same value from one layer to the next.
    float v_min = 0.0f, v_max = 0.0f;
    if (!reflections.empty() && kind >= 0 && kind <= 2) {
        v_min = v_max = value(reflections[0]);
        for (const auto& r : reflections) {
            v_min = std::min(v_min, value(r));
            v_max = std::max(v_max, value(r));
        }
    }
    const float width = std::fabs(v_max - v_min) / Classes;
    // The factor is 1/36: the largest symbol, class 18, gets a radius of half a Symbol_Unit and
    // class 9 a quarter, both then scaled with the plot.
    const float unit = m.Symbol_Unit * 0.027777778f;
    kit::IGrFillPattern(kit::Fill_Solid);
    for (const auto& r : reflections)
        for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j) {
            if (!Matches(r.Hkl, m.Plane_Points.Ref[j].Hkl)) continue;
            // A class width of 0 (all values equal) gives class 1.
            int k = 1;
            if (width > 0.0f) {
                const double q = (value(r) - v_min) / width;
                // With values from 0 to 180 the width is 10: a value of 94 gives 9.4 and class 9,
                // while 4 rounds to 0 and is raised to class 1 below. The finite test comes first
                // because lround has no defined result for NaN.
                k = std::isfinite(q) ? static_cast<int>(std::lround(std::clamp(q, -1.0, 100.0))) : 1;
            }
            if (k < 1) k = 1;
            if (k > 17) k = Classes;
            Colour(d.Intensity_Colours[static_cast<std::size_t>(k - 1)]);
            kit::IGrCircle(X(j), Y(j), k * unit * d.Plot_Scale);
        }
    kit::IGrFillPattern(kit::Fill_Hollow);
}

void Draw_Absences()
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    Colour(d.Absence_Colour);
    for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j) {
        // Nodes whose Stl lies below D_Min get no absence circle.
        if (m.D_Min > m.Plane_Points.Ref[j].Stl) continue;
        if (halvane::reflections::Is_Hkl_Absent_I(Layer_Indices(m.Plane_Points.Ref[j].Hkl), m.Space_Group))
            kit::IGrCircle(X(j), Y(j), 0.15f * m.Symbol_Unit * d.Plot_Scale);
    }
}

void Draw_Resolution_Circles()
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    if (m.Plane_Points.Ref.empty()) return;
    for (int i = 0; i < std::min(d.N_Circles, 10); ++i) {
        const Circle& c = d.Circles[static_cast<std::size_t>(i)];
        if (m.D_Min > c.D) continue;
        Colour(c.Colour);
        std::size_t best = 0;
        float best_difference = 10000.0f;
        for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j) {
            const float difference = std::fabs(m.Plane_Points.Ref[j].Stl - c.D);
            if (difference <= 0.001f) {
                best = j;
                break;
            }
            if (difference < best_difference) {
                best_difference = difference;
                best = j;
            }
        }
        const auto& p = m.Plane_Coordinates[best];
        kit::IGrCircle(0.0f, 0.0f, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) * d.Plot_Scale);
    }
}

std::string Trimmed_Format(std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    return std::string(text::Trimmed(text::Adjust_Left(halvane::io::Format(format, items))));
}

void Draw_Axes_Mark()
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    const auto& gr = m.Cells[0].GR;
    Whole_Area_Units();
    kit::IGrColour("white");
    kit::IGrCharJustify('L');
    kit::WGrTextFont("", 0.02f);
    float cos_g = 0.0f;
    std::string first, second;
    if (d.View_Direction >= 1 && d.View_Direction <= 3) {
        static constexpr const char* Labels[] = {"a*", "b*", "c*"};
        // Picks the two axes that follow the viewing axis in cyclic order: direction 1 gives b*
        // and c*, 2 gives c* and a*, 3 gives a* and b*.
        const std::size_t a1 = static_cast<std::size_t>(d.View_Direction % 3), a2 = static_cast<std::size_t>((d.View_Direction + 1) % 3);
        halvane::math3d::Vec3_SP u{}, v{};
        u[a1] = 1.0f;
        v[a2] = 1.0f;
        cos_g = mg::Metric_Dot_Product_R(u, v, gr) / (mg::Metric_Modulus_R(u, gr) * mg::Metric_Modulus_R(v, gr));
        first = Labels[a1];
        second = Labels[a2];
    } else if (d.View_Direction == 4) {
        const auto& b1 = d.Zone.Basis_1;
        const auto& b2 = d.Zone.Basis_2;
        cos_g = mg::Metric_Dot_Product_I(b1, b2, gr) / (mg::Metric_Modulus_I(b1, gr) * mg::Metric_Modulus_I(b2, gr));
        first = std::string(text::Trimmed(halvane::io::Format("(3i4)", {b1[0], b1[1], b1[2]})));
        second = std::string(text::Trimmed(halvane::io::Format("(3i4)", {b2[0], b2[1], b2[2]})));
    }
    // A metric that yields no finite cosine falls back to a right angle. A direction outside 1 to
    // 4 also keeps the initial cosine of 0, with empty labels.
    if (!std::isfinite(cos_g)) cos_g = 0.0f;
    const float sin_g = std::sqrt(std::max(0.0f, 1.0f - cos_g * cos_g));
    kit::IGrMoveTo(0.02f, 0.02f);
    kit::IGrLineTo(0.08f, 0.02f);
    kit::IGrCharOut(0.09f, 0.02f, first);
    const float tx = 0.02f + 0.08f * cos_g, ty = 0.02f + 0.08f * sin_g;
    kit::IGrMoveTo(0.02f, 0.02f);
    kit::IGrLineTo(tx, ty);
    kit::IGrCharOut(d.View_Direction == 4 ? tx : tx + 0.01f, ty, second);
    kit::WGrTextFont("", 0.033333f);
    Restore_Units();
}

// The title is also stored in View_Title. A direction outside 1 to 4 leaves the stored text alone,
// and the earlier title is drawn again.
void Write_View_Title()
{
    const Visualiser_Model& m = Model();
    Drawing_State& d = Drawing();
    const int view = d.View_Direction;
    if (view >= 1 && view <= 3) {
        static constexpr const char* Heads[] = {"H= ", "K= ", "L= "};
        d.View_Title = std::string(Heads[view - 1]) + Trimmed_Format("(i4)", {m.Layer_Index[static_cast<std::size_t>(view - 1)]});
    } else if (view == 4) {
        const auto& z = d.Zone.Uvw;
        d.View_Title = "View [uvw]= " + Trimmed_Format("(3i4)", {z[0], z[1], z[2]});
    }
    Whole_Area_Units();
    kit::IGrCharJustify('R');
    kit::WGrTextFont("", 0.03f);
    kit::IGrColour("Yellow");
    kit::IGrCharOut(0.95f, 0.95f, d.View_Title);
    kit::WGrTextFont("", 0.033333f);
    Restore_Units();
}

}  // namespace

void Reset_Graphics_Area()
{
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    // Plot_Units is reset along with the kit's units, or the next Restore_Units would bring back
    // the previous fit.
    Plot_Units = {0.0f, 0.0f, 1.0f, 1.0f};
    Clear_Black(Plot_Units);
}

// Positions are fractions of the area and no units are set here, so the units must already run
// from 0 to 1, as Reset_Graphics_Area leaves them.
void Draw_Splash()
{
    Clear_Black({0.0f, 0.0f, 1.0f, 1.0f});
    kit::IGrColour("Yellow");
    kit::IGrCharJustify('C');
    kit::WGrTextFont("", 0.06f);
    kit::IGrCharOut(0.5f, 0.65f, Program_Title);
    kit::WGrTextFont("", 0.03f);
    kit::IGrCharOut(0.5f, 0.35f, std::string(Version_Text) + "  " + Version_Date);
}

void Refit_Plot_Scale()
{
    Drawing_State& d = Drawing();
    const auto& [x_min, x_max, y_min, y_max] = d.Plot_Limits;
    const float dx = x_max - x_min, dy = y_max - y_min;
    // An empty or NaN range keeps the present scale and avoids a division by zero. Plot_Units is
    // not touched by this method.
    if (!(dx > 0.0f) || !(dy > 0.0f)) return;
    const float w = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float h = static_cast<float>(std::max(1, kit::Window_Height(0)));
    d.Plot_Scale = std::min(0.9f * w / dx, 0.9f * h / dy);
}

// Takes the limits from the nodes or spots, repairs ranges of zero width, then derives scale and
// units. For x from -1 to 1 and y from -0.5 to 0.5 in an 800 by 600 window, the scale is min(360,
// 540) = 360 and the margins are 40 and 120. The units then run from -400 to 400 and -300 to 300,
// one a pixel. With neither mode set, the earlier limits are used again.
void Set_Plane_Units()
{
    const Visualiser_Model& m = Model();
    const View_State& v = View();
    Drawing_State& d = Drawing();
    d.Plot_Scale = 1.0f;
    const float w = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float h = static_cast<float>(std::max(1, kit::Window_Height(0)));
    auto& [x_min, x_max, y_min, y_max] = d.Plot_Limits;
    if (v.Mode_2D) {
        if (m.Plane_Coordinates.empty()) {
            x_max = y_max = 1.0f / m.D_Min;
            x_min = y_min = -x_max;
        } else {
            x_min = x_max = m.Plane_Coordinates[0][0];
            y_min = y_max = m.Plane_Coordinates[0][1];
            for (const auto& p : m.Plane_Coordinates) {
                x_min = std::min(x_min, p[0]);
                x_max = std::max(x_max, p[0]);
                y_min = std::min(y_min, p[1]);
                y_max = std::max(y_max, p[1]);
            }
        }
    }
    if (v.Mode_3D) {
        // With electron-diffraction data, or no spots at all, the limits come from the sphere of
        // radius 1/D_Min instead of the spot table.
        if (m.ED_Loaded || m.N_Spots < 1) {
            x_max = y_max = 1.0f / m.D_Min;
            x_min = y_min = -x_max;
        } else {
            x_min = x_max = m.Spot_Table[0][0];
            y_min = y_max = m.Spot_Table[0][1];
            for (int i = 0; i < std::min<int>(m.N_Spots, static_cast<int>(m.Spot_Table.size())); ++i) {
                const auto& s = m.Spot_Table[static_cast<std::size_t>(i)];
                x_min = std::min(x_min, s[0]);
                x_max = std::max(x_max, s[0]);
                y_min = std::min(y_min, s[1]);
                y_max = std::max(y_max, s[1]);
            }
            // The limits are widened to be symmetric about zero, so the origin sits at the
            // window's centre: -0.8 to 0.5 becomes -0.8 to 0.8.
            if (std::fabs(x_max) > std::fabs(x_min)) x_min = -x_max;
            else x_max = -x_min;
            if (std::fabs(y_max) > std::fabs(y_min)) y_min = -y_max;
            else y_max = -y_min;
        }
    }
    // A range of zero takes the other one; two of them the resolution sphere's.
    float dx = x_max - x_min, dy = y_max - y_min;
    // Nodes on a single line have no extent across it. With y = 0 throughout and x from -1 to 1, y
    // is widened to -1 to 1 about its own centre, which keeps the divisions for the scale finite.
    if (!(dx > 0.0f) && !(dy > 0.0f)) {
        x_max = y_max = 1.0f / m.D_Min;
        x_min = y_min = -x_max;
    } else if (!(dx > 0.0f)) {
        const float c = 0.5f * (x_min + x_max);
        x_min = c - 0.5f * dy;
        x_max = c + 0.5f * dy;
    } else if (!(dy > 0.0f)) {
        const float c = 0.5f * (y_min + y_max);
        y_min = c - 0.5f * dx;
        y_max = c + 0.5f * dx;
    }
    dx = x_max - x_min;
    dy = y_max - y_min;
    d.Plot_Scale = std::min(0.9f * w / dx, 0.9f * h / dy);
    const float ox = (w - dx * d.Plot_Scale) / 2.0f, oy = (h - dy * d.Plot_Scale) / 2.0f;
    Plot_Units = {x_min * d.Plot_Scale - ox, y_min * d.Plot_Scale - oy, x_max * d.Plot_Scale + ox, y_max * d.Plot_Scale + oy};
    Restore_Units();
}

void Draw_Plane_View()
{
    const Drawing_State& d = Drawing();
    // Selecting a target resets its units: the last fit's are put back.
    Restore_Units();
    // From here on the order decides what covers what: the background first, then grid, nodes,
    // intensity symbols, absences and circles, with the axes mark and title on top.
    Clear_Black(Plot_Units);
    if (d.Show_Reciprocal_Cell) Draw_Cell_Grid();
    Draw_Points();
    if (d.Show_Intensities && !Model().Model_Reflections.Ref.empty()) Draw_Intensity_Symbols(d.Intensity_Kind);
    if (d.Show_Absences) Draw_Absences();
    if (d.Show_Resolution_Circles && d.N_Circles > 0) Draw_Resolution_Circles();
    Draw_Axes_Mark();
    Write_View_Title();
}

}  // namespace bremtok::latview
