// Interpolation in a grid cell, resampling over a box, sections and contour lines (CONREC).
#include <algorithm>
#include <cmath>

#include "halvane/fitting/maps/density_map_grid.h"
#include "halvane/fitting/maps/density_maps.h"

namespace halvane::maps {

namespace {

using grid::Wrap;

// Index in 1..n for mod(m, n + 1) read with a remainder 0 as 1.
int Close_Index(int m, int n)
{
    // With n = 4, indices 1 to 4 stay and 5 becomes 1. It is meant for m from 0 to n + 1: 6 would
    // give 1, where Wrap gives 2, and a negative m would give a negative index.
    const int r = m % (n + 1);
    return r == 0 ? 1 : r;
}

// A coordinate into [0, 1]; far values are reduced modulo 1 so that a cell always exists.
float Into_Unit(float c)
{
    if (std::fabs(c) <= 1e-5f) return 0;
    if (std::fabs(c - 1.0f) <= 1e-5f) return 1;
    // One shift handles near values (-0.25 becomes 0.75) and the floor below handles the rest. A
    // coordinate of 1 stays 1 and is not folded to 0, so it lands in the last cell with fraction
    // 1.
    if (c < 0) c += 1;
    if (c > 1) c -= 1;
    if (c < 0 || c > 1) c -= std::floor(c);
    return c;
}

// Cell of coordinate c on an axis of n points: the first l with its lower line within tol of c
// or (l-1)/n < c <= l/n; n when none.
int Cell_Of(float c, int n, float tol)
{
    for (int l = 1; l <= n; ++l) {
        const float lo = static_cast<float>(l - 1) / static_cast<float>(n);
        const float hi = static_cast<float>(l) / static_cast<float>(n);
        // A coordinate on a grid line belongs to the cell below it: with n = 4, c = 0.25 gives
        // cell 1, and the caller's fraction is then 1. The tolerance is needed for c = 0, which no
        // half-open interval contains and which would otherwise fall through to cell n.
        if (std::fabs(lo - c) <= tol || (lo < c && c <= hi)) return l;
    }
    return n;
}

}  // namespace

float Linear_Interpolation(float t, float a, float b) { return (1 - t) * a + t * b; }

float Bilinear_Interpolation(float tx, float ty, float v00, float v01, float v10, float v11)
{
    // The first digit of each v goes with tx and the second with ty, so v10 is the value at tx =
    // 1, ty = 0.
    return v00 + tx * (v10 - v00) + ty * (v01 - v00) + tx * ty * (v00 - v10 - v01 + v11);
}

float Trilinear_Interpolation(float tx, float ty, float tz, float v000, float v001, float v010, float v011,
                              float v100, float v101, float v110, float v111)
{
    // Interpolates in the two faces tz = 0 and tz = 1, then between them. The last digit of each v
    // is the z side, so the arguments are not passed on in their own order.
    const float f0 = Bilinear_Interpolation(tx, ty, v000, v010, v100, v110);
    const float f1 = Bilinear_Interpolation(tx, ty, v001, v011, v101, v111);
    return f0 + tz * (f1 - f0);
}

float Zero_Crossing(int p, int q, std::span<const float> h, std::span<const float> x)
{
    const auto P = static_cast<std::size_t>(p);
    const auto Q = static_cast<std::size_t>(q);
    // The point where the straight line through both heights is zero: heights -1 and 3 at
    // positions 0 and 1 give 0.25. The heights must differ, or the divisor is 0.
    return (h[Q] * x[P] - h[P] * x[Q]) / (h[Q] - h[P]);
}

// Splits each grid cell into four triangles that meet at its centre and adds at most one straight
// segment per triangle and level. New points go after the n_points already there, so the caller
// sets the starting count.
void Calculate_Contour_Segments(const arrays::Array<float, 2>& grid, int ilb, int iub, int jlb, int jub,
                                const arrays::Array<float, 1>& x, const arrays::Array<float, 1>& y,
                                std::span<const float> z, int nc, int& n_points, Point_List& points)
{
    // Case(a, b, c) as [c + 1][b + 1][a + 1].
    static constexpr int Case[3][3][3] = {{{0, 0, 9}, {0, 1, 5}, {7, 4, 8}},
                                          {{0, 3, 6}, {2, 3, 2}, {6, 3, 0}},
                                          {{8, 4, 7}, {5, 1, 0}, {9, 0, 0}}};
    if (nc < 1 || z.size() < static_cast<std::size_t>(nc) || !points.allocated() || points.extent(1) < 3) return;
    const int capacity = static_cast<int>(std::min<arrays::Index>(points.extent(2), Max_Points));
    if (ilb > iub || jlb > jub || grid.lower(1) > ilb || grid.upper(1) < iub || grid.lower(2) > jlb ||
        grid.upper(2) < jub || x.lower(1) > ilb || x.upper(1) < iub || y.lower(1) > jlb || y.upper(1) < jub)
        return;
    // Corners 1 to 4 go round the cell, so consecutive numbers share a side. Entry 0 is a
    // placeholder, as index 0 stands for the centre.
    const int di[5] = {0, 0, 1, 1, 0};
    const int dj[5] = {0, 0, 0, 1, 1};
    for (int j = jub - 1; j >= jlb; --j) {
        for (int i = ilb; i <= iub - 1; ++i) {
            float v[5];
            for (int m = 1; m <= 4; ++m) v[m] = grid(i + di[m], j + dj[m]);
            const float dmin = std::fmin(std::fmin(v[1], v[2]), std::fmin(v[3], v[4]));
            const float dmax = std::fmax(std::fmax(v[1], v[2]), std::fmax(v[3], v[4]));
            // The first and last levels bound the rest, which is why z must be in increasing
            // order: a cell wholly below z[0] or above the last level is skipped at once.
            if (!(z[0] <= dmax && z[static_cast<std::size_t>(nc - 1)] >= dmin)) continue;
            for (int k = 1; k <= nc; ++k) {
                const float level = z[static_cast<std::size_t>(k - 1)];
                if (!(dmin <= level && level <= dmax)) continue;
                std::array<float, 5> h{};
                std::array<float, 5> xh{};
                std::array<float, 5> yh{};
                int sh[5];
                for (int m = 1; m <= 4; ++m) {
                    // Heights are taken relative to the level, so the contour is where h is zero
                    // and the sign tells the side.
                    h[static_cast<std::size_t>(m)] = v[m] - level;
                    xh[static_cast<std::size_t>(m)] = x(i + di[m]);
                    yh[static_cast<std::size_t>(m)] = y(j + dj[m]);
                }
                // The centre is no grid point: its height is the mean of the corners, its position
                // the middle of the cell.
                h[0] = (h[1] + h[2] + h[3] + h[4]) / 4.0f;
                xh[0] = (x(i) + x(i + 1)) / 2.0f;
                yh[0] = (y(j) + y(j + 1)) / 2.0f;
                for (int m = 0; m <= 4; ++m) {
                    const float hm = h[static_cast<std::size_t>(m)];
                    sh[m] = hm > 0 ? 1 : (hm < 0 ? -1 : 0);
                }
                // Triangle m consists of corner m, the centre and the next corner, with corner 1
                // following corner 4.
                for (int m = 1; m <= 4; ++m) {
                    const int m1 = m;
                    const int m2 = 0;
                    const int m3 = m == 4 ? 1 : m + 1;
                    // For signs -1, 1, 1 at m1, the centre and m3 this reads Case[2][2][0] = 9:
                    // the segment joins sides 3-1 and 1-2 and cuts off m1. An entry of 0 means
                    // that the level misses the triangle or touches it at one vertex.
                    const int cs = Case[sh[m3] + 1][sh[m2] + 1][sh[m1] + 1];
                    if (cs == 0) continue;
                    const int vert[4] = {0, m1, m2, m3};
                    const auto corner = [&](int p) {
                        return std::array<float, 2>{xh[static_cast<std::size_t>(vert[p])],
                                                    yh[static_cast<std::size_t>(vert[p])]};
                    };
                    // The table asks for a side just when its ends have opposite signs, so the
                    // divisor in Zero_Crossing is not 0.
                    const auto side = [&](int p, int q) {
                        return std::array<float, 2>{Zero_Crossing(vert[p], vert[q], h, xh),
                                                    Zero_Crossing(vert[p], vert[q], h, yh)};
                    };
                    std::array<float, 2> a;
                    std::array<float, 2> b;
                    switch (cs) {
                    case 1: a = corner(1), b = corner(2); break;
                    case 2: a = corner(2), b = corner(3); break;
                    case 3: a = corner(3), b = corner(1); break;
                    case 4: a = corner(1), b = side(2, 3); break;
                    case 5: a = corner(2), b = side(3, 1); break;
                    case 6: a = corner(3), b = side(1, 2); break;
                    case 7: a = side(1, 2), b = side(2, 3); break;
                    case 8: a = side(2, 3), b = side(3, 1); break;
                    default: a = side(3, 1), b = side(1, 2); break;
                    }
                    // Both end points must fit, otherwise the segment is dropped without an error
                    // and n_points stays. Comparing with Max_Points - 2 first keeps n_points + 2
                    // from overflowing.
                    if (n_points < 0 || n_points > Max_Points - 2 || n_points + 2 > capacity) continue;
                    points(1, n_points + 1) = a[0];
                    points(2, n_points + 1) = a[1];
                    // The third row holds the level's number, counted from 1, not its height.
                    points(3, n_points + 1) = static_cast<float>(k);
                    points(1, n_points + 2) = b[0];
                    points(2, n_points + 2) = b[1];
                    points(3, n_points + 2) = static_cast<float>(k);
                    n_points += 2;
                }
            }
        }
    }
}

void Resample_Map_In_Box(const Map& rho, const std::array<int, 3>& ngrid, const std::array<float, 6>& box, Map& out)
{
    const int n1 = ngrid[0], n2 = ngrid[1], n3 = ngrid[2];
    if (n1 < 1 || n2 < 1 || n3 < 1 || !rho.allocated() || rho.extent(1) < n1 || rho.extent(2) < n2 ||
        rho.extent(3) < n3 || !out.allocated() || out.extent(1) < n1 + 1 || out.extent(2) < n2 + 1 ||
        out.extent(3) < n3 + 1)
        return;
    bool whole = true;
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(box[2 * a]) <= 1e-5f && std::fabs(box[2 * a + 1] - 1.0f) <= 1e-5f)) whole = false;
    // For the whole cell the output points coincide with grid points, so values are copied without
    // interpolation, and index n + 1 on each axis repeats index 1.
    if (whole) {
        for (int k = 1; k <= n3 + 1; ++k)
            for (int j = 1; j <= n2 + 1; ++j)
                for (int i = 1; i <= n1 + 1; ++i)
                    out(i, j, k) = rho(Close_Index(i, n1), Close_Index(j, n2), Close_Index(k, n3));
        return;
    }
    const int n[3] = {n1, n2, n3};
    for (int k = 1; k <= n3 + 1; ++k)
        for (int j = 1; j <= n2 + 1; ++j)
            for (int i = 1; i <= n1 + 1; ++i) {
                const int idx[3] = {i, j, k};
                int lo[3];
                int hi[3];
                float t[3];
                for (int a = 0; a < 3; ++a) {
                    const float x1 = box[2 * a];
                    const float x2 = box[2 * a + 1];
                    // n steps give n + 1 points. For the box 0.25 to 0.75 with n = 4 the step is
                    // 0.125, and index 2 lies at 0.375: cell 2, fraction 0.5, halfway between grid
                    // points 2 and 3.
                    const float c = Into_Unit(std::fabs(x2 - x1) / static_cast<float>(n[a]) *
                                                  static_cast<float>(idx[a] - 1) +
                                              x1);
                    const int l = Cell_Of(c, n[a], 1e-5f);
                    lo[a] = Close_Index(l, n[a]);
                    // The upper neighbour of the last cell is index n + 1, which closes to 1.
                    hi[a] = Close_Index(l + 1, n[a]);
                    t[a] = (c - static_cast<float>(l - 1) / static_cast<float>(n[a])) * static_cast<float>(n[a]);
                    if (std::fabs(t[a]) <= 1e-5f) t[a] = 0;
                }
                // The digits of v follow x, y, z, with 1 for the hi index. The order here must
                // match the parameter list.
                out(i, j, k) = Trilinear_Interpolation(
                    t[0], t[1], t[2], rho(lo[0], lo[1], lo[2]), rho(lo[0], lo[1], hi[2]), rho(lo[0], hi[1], lo[2]),
                    rho(lo[0], hi[1], hi[2]), rho(hi[0], lo[1], lo[2]), rho(hi[0], lo[1], hi[2]),
                    rho(hi[0], hi[1], lo[2]), rho(hi[0], hi[1], hi[2]));
            }
}

void Get_Map_Section(const Map& rho, const std::array<int, 3>& ngrid, int plane, int layer,
                     const std::array<float, 4>& limits, const std::array<int, 2>& np, arrays::Array<float, 2>& sec)
{
    const int p1 = np[0], p2 = np[1];
    if (plane < 1 || plane > 3 || p1 < 2 || p2 < 2 || ngrid[0] < 1 || ngrid[1] < 1 || ngrid[2] < 1 ||
        !rho.allocated() || rho.extent(1) < ngrid[0] || rho.extent(2) < ngrid[1] || rho.extent(3) < ngrid[2] ||
        !sec.allocated() || sec.extent(1) < p1 || sec.extent(2) < p2)
        return;
    // Axes of u, v and the layer by plane.
    static constexpr int Axes[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    // The axes rotate cyclically: plane 1 has u, v along x, y and layers along z; plane 2 has y, z
    // and x; plane 3 has z, x and y.
    const int au = Axes[plane - 1][0], av = Axes[plane - 1][1], aw = Axes[plane - 1][2];
    const int nu = ngrid[static_cast<std::size_t>(au)], nv = ngrid[static_cast<std::size_t>(av)];
    // A negative layer is taken as its periodic image instead of an index before the map.
    const int nw = ngrid[static_cast<std::size_t>(aw)];
    const int lw = layer >= 0 ? Close_Index(layer, nw) : Wrap(layer, nw);
    const auto at = [&](int iu, int iv) {
        int g[3];
        g[au] = iu;
        g[av] = iv;
        g[aw] = lw;
        return rho(g[0], g[1], g[2]);
    };
    // The values are added below, so the P1 x P2 part must start at zero. Elements of sec beyond
    // it keep their contents.
    for (int j = 1; j <= p2; ++j)
        for (int i = 1; i <= p1; ++i) sec(i, j) = 0;
    for (int j = 1; j <= p2; ++j)
        for (int i = 1; i <= p1; ++i) {
            // Dividing by p1 - 1 puts the first and last points on the limits, and the check for
            // at least 2 points keeps the divisor from being 0. Limits -0.5 to 0.5 with 5 points
            // give steps of 0.25.
            float u = (limits[2] - limits[0]) / static_cast<float>(p1 - 1) * static_cast<float>(i - 1) + limits[0];
            float v = (limits[3] - limits[1]) / static_cast<float>(p2 - 1) * static_cast<float>(j - 1) + limits[1];
            // Folds into [0, 1), so limits may lie outside the cell; a coordinate of 1 becomes 0,
            // the same place in a periodic map.
            u = (u + 10.0f) - std::floor(u + 10.0f);
            v = (v + 10.0f) - std::floor(v + 10.0f);
            const int lu = Cell_Of(u, nu, 1e-4f);
            const int lv = Cell_Of(v, nv, 1e-4f);
            // Past the last grid point the neighbour is index 1 of the next cell.
            const int hu = lu == nu ? 1 : lu + 1;
            const int hv = lv == nv ? 1 : lv + 1;
            // Fraction within the grid cell: with nu = 4, u = 0.3 lies in cell 2 and gives (0.3 -
            // 0.25) * 4 = 0.2.
            const float tu = (u - static_cast<float>(lu - 1) / static_cast<float>(nu)) * static_cast<float>(nu);
            const float tv = (v - static_cast<float>(lv - 1) / static_cast<float>(nv)) * static_cast<float>(nv);
            sec(i, j) += Bilinear_Interpolation(tu, tv, at(lu, lv), at(lu, hv), at(hu, lv), at(hu, hv));
        }
}

}  // namespace halvane::maps
