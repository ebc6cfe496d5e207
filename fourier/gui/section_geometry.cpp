// Section geometry and the samplers, on the map model and the view state.
#include "fourier/gui/section_geometry.h"

#include <algorithm>
#include <cmath>

#include "fourier/gui/map_model.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"

namespace bremtok::quenmap {

namespace {

// An absolute tolerance, applied alike to fractional coordinates, Cartesian lengths and
// interpolation weights; it does not scale with the cell or the grid.
constexpr float Tolerance = 1.0e-4f;
using halvane::mathgen::Cosd_SP;
using halvane::mathgen::Sind_SP;

// The map axes (0 x, 1 y, 2 z) of u, v and w for a viewing direction.
struct Section_Axes {
    int u, v, w;
};

// The three orders are cyclic, so u, v, w stays right-handed in each. 2 looks along x with y
// across, 3 along y with z across; any other value falls back to the z view.
Section_Axes Axes_Of(int view_axis)
{
    if (view_axis == 2) return {1, 2, 0};
    if (view_axis == 3) return {2, 0, 1};
    return {0, 1, 2};
}

Point3 Product(const std::array<std::array<float, 3>, 3>& m, const Point3& p)
{
    Point3 r{};
    for (int i = 0; i < 3; ++i) {
        r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
        // Rounding residue of the matrix product is removed here, so a point meant to lie on an
        // axis gets exactly 0.
        if (std::abs(r[i]) <= Tolerance) r[i] = 0.0f;
    }
    return r;
}

// A fractional coordinate's cell along an axis of n divisions of the periodic map.
struct Cell_Point {
    // lower and upper are 1-based grid indices and t is the position between them, 0 at lower and
    // 1 at upper.
    int lower = 1, upper = 1;
    float t = 0.0f;
};

// The coordinate is first reduced to 0..1, then its cell is searched from the origin. With n = 4,
// f = 1.3 gives r = 0.3, which lies in 0.25..0.5: lower 2, upper 3, t = 0.2. f = 0.9 gives lower
// 4, t = 0.6, and upper wraps round to 1.
Cell_Point Locate(float f, int n)
{
    // Below -10 the shift by ten cells is not enough; floor reduces any coordinate.
    float r = f >= -10.0f ? (f + 10.0f) - std::trunc(f + 10.0f) : f - std::floor(f);
    const float fn = static_cast<float>(n);
    int k = 1;
    float lo = 0.0f, hi = 1.0f / fn;
    // The tolerance test catches r = 0, which the half-open interval excludes; without it the
    // search would run on to the last cell and, for n = 4, return t = -3. The bound k < n ends the
    // search in the last cell at the latest.
    while (k < n && std::abs(lo - r) > Tolerance && !(lo < r && r <= hi)) {
        ++k;
        lo = static_cast<float>(k - 1) / fn;
        hi = lo + 1.0f / fn;
    }
    return {k, k + 1 == n + 1 ? 1 : k + 1, (r - lo) / (hi - lo)};
}

// Sum_All overrides the two sign flags. Zero counts as positive, and with no flag set nothing is
// taken.
bool Taken(float value)
{
    const View_State& v = View();
    return v.Sum_All || (v.Sum_Positive && value >= 0.0f) || (v.Sum_Negative && value < 0.0f);
}

// Rho must hold exactly Grid points per axis, without a repeated end point, because the samplers
// index it with what Locate returns, 1..n. Check this before any read of Rho.
bool Rho_Ready()
{
    const Map_Model& m = Model();
    return m.Grid[0] >= 1 && m.Grid[1] >= 1 && m.Grid[2] >= 1 && m.Rho.allocated() && m.Rho.extent(1) == m.Grid[0] &&
           m.Rho.extent(2) == m.Grid[1] && m.Rho.extent(3) == m.Grid[2];
}

// Guards both reads and writes of Section_Values with its 1-based bounds; false as well when the
// array is not allocated.
bool Holds(int i, int j)
{
    const auto& s = View().Section_Values;
    return s.allocated() && i >= 1 && j >= 1 && i <= s.extent(1) && j <= s.extent(2);
}

// The first interval of a grid that holds x, the last one when none does.
std::pair<int, float> Interval(float x, float start, float step, int n)
{
    // k stops at n - 1 so that the caller may read k + 1. With start 0, step 0.1 and n = 11, x =
    // 0.25 gives k = 3 and a fraction of 0.5. A zero step gives fraction 0 instead of a division
    // by zero.
    int k = 1;
    for (; k < n - 1; ++k) {
        const float lo = start + static_cast<float>(k - 1) * step;
        if (std::abs(x - lo) <= Tolerance || (lo <= x && x <= lo + step)) break;
    }
    const float lo = start + static_cast<float>(k - 1) * step;
    return {k, step != 0.0f ? (x - lo) / step : 0.0f};
}

}  // namespace

Point3 Map_Frac_To_Cart(const Point3& f)
{
    return Product(Model().Cell.Cr_Orth_cel, f);
}

Point3 Map_Cart_To_Frac(const Point3& c)
{
    return Product(Model().Cell.Orth_Cr_cel, c);
}

// The frame is turned, not the point: by 90 degrees, (1, 0, 0) becomes (0, -1, 0). The rotations
// about Y and X follow the same sense, and a negative angle undoes each.
Point3 Rotate_View_Z(const Point3& p, float degrees)
{
    const float c = Cosd_SP(degrees), s = Sind_SP(degrees);
    return {c * p[0] + s * p[1], -s * p[0] + c * p[1], p[2]};
}

Point3 Rotate_View_Y(const Point3& p, float degrees)
{
    const float c = Cosd_SP(degrees), s = Sind_SP(degrees);
    return {c * p[0] - s * p[2], p[1], s * p[0] + c * p[2]};
}

Point3 Rotate_View_X(const Point3& p, float degrees)
{
    const float c = Cosd_SP(degrees), s = Sind_SP(degrees);
    return {p[0], c * p[1] + s * p[2], -s * p[1] + c * p[2]};
}

// Turning about Z first and then Y makes the third component the distance along the direction (sin
// theta cos phi, sin theta sin phi, cos theta), which is the plane's normal.
Point3 To_Plane_Frame(const Point3& p)
{
    const View_State& v = View();
    return Rotate_View_Y(Rotate_View_Z(p, v.Plane_Angle_Z), v.Plane_Angle_Y);
}

// Inverse of To_Plane_Frame: the same rotations with opposite angles in reverse order. Swapping
// the order would no longer undo it unless one angle is zero.
Point3 From_Plane_Frame(const Point3& q)
{
    const View_State& v = View();
    return Rotate_View_Z(Rotate_View_Y(q, -v.Plane_Angle_Y), -v.Plane_Angle_Z);
}

int Depth_Colour(float z, float lo, float hi)
{
    // Equal ends are handled first because the formula divides by hi - lo. Halfway between lo and
    // hi the result is 89; below lo it is capped at 95, while above hi it goes on falling under
    // 83.
    if (hi == lo) return 95;
    return static_cast<int>(std::trunc(std::min(95.0f, ((z - lo) * 83.0f - (z - hi) * 95.0f) / (hi - lo))));
}

void Set_Section_Frame()
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    const std::array<const std::array<float, 2>*, 3> lim{&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
    auto step = [&](int axis) {
        // Grid counts divisions, not points: limits 0 to 1 with Grid 50 give 0.02, so index 1 lies
        // at the lower limit and index 51 at the upper. The max keeps an empty grid from dividing
        // by zero.
        return std::abs((*lim[axis])[1] - (*lim[axis])[0]) / static_cast<float>(std::max(1, m.Grid[axis]));
    };
    v.Sec_U_Min = (*lim[a.u])[0], v.Sec_U_Max = (*lim[a.u])[1], v.Sec_U_Step = step(a.u);
    v.Sec_V_Min = (*lim[a.v])[0], v.Sec_V_Max = (*lim[a.v])[1], v.Sec_V_Step = step(a.v);
    v.Sec_W_Min = (*lim[a.w])[0], v.Sec_W_Max = (*lim[a.w])[1], v.Sec_W_Step = step(a.w);
}

std::vector<std::pair<int, int>> Section_Layer_Ranges()
{
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    if (!v.Add_Layers) {
        v.N_Ranges = 1;
        return {{v.Layer[a.w], v.Layer[a.w]}};
    }
    const int nw = Model().Grid[a.w];
    auto layer = [&](float f) {
        return std::clamp(v.Sec_W_Step != 0.0f ? halvane::mathgen::Nint(f / v.Sec_W_Step) : 1, 1, std::max(1, nw));
    };
    std::vector<std::pair<int, int>> ranges;
    // At most two ranges are used whatever N_Ranges says. A range whose first layer lies above its
    // last yields nothing in the loops that consume it.
    for (int k = 0; k < std::clamp(v.N_Ranges, 1, 2); ++k) ranges.emplace_back(layer(v.Range_From[k]), layer(v.Range_To[k]));
    return ranges;
}

void Sum_Fractional_Layers(int from, int to)
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    const auto& work = m.Work_Map;
    if (!work.allocated()) return;
    std::array<int, 3> p{};
    for (int layer = from; layer <= to; ++layer)
        for (int j = 1; j <= m.Grid[a.v] + 1; ++j)
            for (int i = 1; i <= m.Grid[a.u] + 1; ++i) {
                p[a.u] = i, p[a.v] = j, p[a.w] = layer;
                if (p[0] > work.extent(1) || p[1] > work.extent(2) || p[2] > work.extent(3) || p[0] < 1 || p[1] < 1 ||
                    p[2] < 1 || !Holds(i, j))
                    continue;
                const float value = work(p[0], p[1], p[2]);
                // Values are added to what is there, so Section_Values has to be zeroed before the
                // first layer; the sign test applies to each layer's value, not to the sum.
                if (Taken(value)) v.Section_Values(i, j) += value;
            }
}

void Set_Oblique_Box()
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    const float depth = v.Sec_W_Min + static_cast<float>(v.Layer[a.w] - 1) * v.Sec_W_Step;
    // The corner order matters to Draw_Section_Frame and the mask: from corner 0 to 1 runs the v
    // edge, from 0 to 3 the u edge.
    const std::array<std::pair<float, float>, 4> window{
        {{v.Sec_U_Min, v.Sec_V_Min}, {v.Sec_U_Min, v.Sec_V_Max}, {v.Sec_U_Max, v.Sec_V_Max}, {v.Sec_U_Max, v.Sec_V_Min}}};
    for (int c = 0; c < 4; ++c) {
        Point3 f{};
        f[a.u] = window[c].first, f[a.v] = window[c].second, f[a.w] = depth;
        const Point3 p = Map_Frac_To_Cart(f);
        // Only the two in-plane Cartesian components are kept, so the section becomes a
        // parallelogram seen along the w direction.
        v.Section_Corners[2 * c] = p[a.u];
        v.Section_Corners[2 * c + 1] = p[a.v];
    }
    const auto& k = v.Section_Corners;
    v.Box_U_Min = std::min({k[0], k[2], k[4], k[6]});
    v.Box_U_Max = std::max({k[0], k[2], k[4], k[6]});
    v.Box_V_Min = std::min({k[1], k[3], k[5], k[7]});
    v.Box_V_Max = std::max({k[1], k[3], k[5], k[7]});
    // Two intervals per map division, matching the 2n + 1 points per direction that Sample_Section
    // allocates and Sample_Oblique_Layer fills.
    v.Box_U_Step = (v.Box_U_Max - v.Box_U_Min) / static_cast<float>(2 * std::max(1, m.Grid[a.u]));
    v.Box_V_Step = (v.Box_V_Max - v.Box_V_Min) / static_cast<float>(2 * std::max(1, m.Grid[a.v]));
    // 2 means the u edges are level (corners 0 and 3 share v), 1 that the v edges are upright
    // (corners 0 and 1 share u). The level test wins, so a rectangle gets 2.
    v.Mask_Orientation = std::abs(k[7] - k[1]) <= Tolerance ? 2 : std::abs(k[2] - k[0]) <= Tolerance ? 1 : 0;
}

std::pair<int, int> Sample_Oblique_Layer(int layer)
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    const int nu = 2 * m.Grid[a.u] + 1, nv = 2 * m.Grid[a.v] + 1;
    if (!Rho_Ready()) return {nu, nv};
    Point3 origin{};
    origin[a.u] = v.Sec_U_Min, origin[a.v] = v.Sec_V_Min;
    origin[a.w] = v.Sec_W_Min + static_cast<float>(layer - 1) * v.Sec_W_Step;
    const Point3 o = Map_Frac_To_Cart(origin);
    // The layer one past the last is the first again by periodicity: with Grid 50, layer 51 gives
    // 0 and then 1, while layer 50 stays 50.
    int w_index = layer % (m.Grid[a.w] + 1);
    if (w_index <= 0) w_index = 1;
    std::array<int, 3> g{};
    g[a.w] = w_index;
    auto rho = [&](int iu, int iv) {
        g[a.u] = iu, g[a.v] = iv;
        return m.Rho(g[0], g[1], g[2]);
    };
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            Point3 p{};
            p[a.u] = v.Box_U_Min + static_cast<float>(i - 1) * v.Box_U_Step;
            p[a.v] = v.Box_V_Min + static_cast<float>(j - 1) * v.Box_V_Step;
            p[a.w] = o[a.w];
            // Points of the box outside the parallelogram are sampled too; Locate wraps their
            // fractions back into the map, and Mask_Oblique_Section later covers them.
            const Point3 f = Map_Cart_To_Frac(p);
            const Cell_Point cu = Locate(f[a.u], m.Grid[a.u]), cv = Locate(f[a.v], m.Grid[a.v]);
            const float g00 = rho(cu.lower, cv.lower), g10 = rho(cu.upper, cv.lower);
            const float g01 = rho(cu.lower, cv.upper), g11 = rho(cu.upper, cv.upper);
            // Bilinear interpolation in product form. With corners g00 = 1, g10 = 3, g01 = 2, g11
            // = 6 and both t at 0.5 it gives 1 + 0.5 + 1 + 0.5 = 3, their mean.
            const float value = g00 + cv.t * (g01 - g00) + cu.t * (g10 - g00) + cu.t * cv.t * (g11 - g10 - g01 + g00);
            if (Taken(value) && Holds(i, j)) v.Section_Values(i, j) += value;
        }
    return {nu, nv};
}

void Sample_Plane_Section()
{
    const Map_Model& m = Model();
    View_State& v = View();
    if (!Rho_Ready()) return;
    auto step_of = [](float span, float parts) {
        const float s = std::abs(span) / parts;
        // A vanishing span gets step 1 instead of 0. For the depth this matters: with bottom equal
        // to top the second depth already lies beyond top, so the loop samples one sheet and not
        // eleven copies of it.
        return s <= Tolerance ? 1.0f : s;
    };
    const float du = step_of(v.Plane_U_Max - v.Plane_U_Min, 49.0f), dv = step_of(v.Plane_V_Max - v.Plane_V_Min, 49.0f);
    float bottom = v.Plane_Depth, top = v.Plane_Depth;
    if (v.Add_Layers) bottom -= std::abs(v.Slab_Below), top += std::abs(v.Slab_Above);
    const float dd = step_of(top - bottom, 10.0f);
    for (int n = 1; n <= 11; ++n) {
        const float depth = bottom + static_cast<float>(n - 1) * dd;
        if (depth > top) break;
        for (int k = 1; k <= 50; ++k)
            for (int j = 1; j <= 50; ++j) {
                const Point3 p = From_Plane_Frame({v.Plane_U_Min + static_cast<float>(j - 1) * du,
                                                   v.Plane_V_Min + static_cast<float>(k - 1) * dv, depth});
                const Point3 f = Map_Cart_To_Frac(p);
                std::array<Cell_Point, 3> c{};
                for (int x = 0; x < 3; ++x) {
                    c[x] = Locate(f[x], m.Grid[x]);
                    if (std::abs(c[x].t) <= Tolerance) c[x].t = 0.0f;
                }
                float value = 0.0f;
                // Trilinear interpolation: bit x of corner picks the upper or lower grid point on
                // axis x, and the eight weights add up to 1. Corner 5 (binary 101) is upper in x
                // and z, lower in y; with t = (0.5, 0.25, 0.2) it weighs 0.5 * 0.75 * 0.2 = 0.075.
                for (int corner = 0; corner < 8; ++corner) {
                    std::array<int, 3> g{};
                    float weight = 1.0f;
                    for (int x = 0; x < 3; ++x) {
                        const bool up = (corner >> x) & 1;
                        g[x] = up ? c[x].upper : c[x].lower;
                        weight *= up ? c[x].t : 1.0f - c[x].t;
                    }
                    value += weight * m.Rho(g[0], g[1], g[2]);
                }
                if (Holds(j, k)) v.Section_Values(j, k) += value;
            }
    }
}

void Sample_Section()
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Section_Axes a = Axes_Of(v.View_Axis);
    // A general plane takes precedence over an oblique axis. The frame has to be set before the
    // oblique box, which is built from the Sec_ limits and steps.
    const bool oblique = !v.Plane_Mode && v.Oblique_Axes[std::clamp(v.View_Axis, 1, 3) - 1] != 0;
    if (!v.Plane_Mode) Set_Section_Frame();
    if (oblique) Set_Oblique_Box();
    const int nu = std::max(0, m.Grid[a.u]), nv = std::max(0, m.Grid[a.v]);
    v.Section_Size = v.Plane_Mode ? std::array<int, 2>{50, 50}
                     : oblique    ? std::array<int, 2>{2 * nu + 1, 2 * nv + 1}
                                  : std::array<int, 2>{nu + 1, nv + 1};
    v.Section_Values.deallocate();
    // After a failed allocation Holds answers false for every index, so Section_Value_At returns 0
    // instead of reading the array.
    if (!v.Section_Values.allocate(v.Section_Size[0], v.Section_Size[1])) return;
    std::fill(v.Section_Values.data(), v.Section_Values.data() + v.Section_Values.size(), 0.0f);
    if (v.Plane_Mode) {
        Sample_Plane_Section();
        return;
    }
    for (const auto& [from, to] : Section_Layer_Ranges())
        for (int layer = from; layer <= to && oblique; ++layer) Sample_Oblique_Layer(layer);
    if (!oblique)
        for (const auto& [from, to] : Section_Layer_Ranges()) Sum_Fractional_Layers(from, to);
}

float Section_Value_At(float u, float v_at)
{
    const View_State& v = View();
    const auto [nu, nv] = v.Section_Size;
    // Two points per direction are the least the interpolation needs, since it reads k + 1 and l +
    // 1; Holds confirms that the array really has the size in Section_Size.
    if (nu < 2 || nv < 2 || !Holds(nu, nv)) return 0.0f;
    // Origin and step must be those the sampler used: the fractional frame, the 49 intervals of a
    // plane, or the Cartesian box of an oblique section. So u and v_at are expected in that same
    // system.
    float u0 = v.Sec_U_Min, v0 = v.Sec_V_Min, su = v.Sec_U_Step, sv = v.Sec_V_Step;
    if (v.Plane_Mode) {
        u0 = v.Plane_U_Min, v0 = v.Plane_V_Min;
        su = std::abs(v.Plane_U_Max - v.Plane_U_Min) / 49.0f, sv = std::abs(v.Plane_V_Max - v.Plane_V_Min) / 49.0f;
    } else if (v.Oblique_Axes[std::clamp(v.View_Axis, 1, 3) - 1] != 0) {
        u0 = v.Box_U_Min, v0 = v.Box_V_Min, su = v.Box_U_Step, sv = v.Box_V_Step;
    }
    const auto [k, tu] = Interval(u, u0, su, nu);
    const auto [l, tv] = Interval(v_at, v0, sv, nv);
    const auto& s = v.Section_Values;
    return (1.0f - tu) * (1.0f - tv) * s(k, l) + tu * (1.0f - tv) * s(k + 1, l) + (1.0f - tu) * tv * s(k, l + 1) +
           tu * tv * s(k + 1, l + 1);
}

}  // namespace bremtok::quenmap
