// Iso-surface meshes: marching cubes with vertices at edge midpoints and polygon groups.
#include <cmath>
#include <string>

#include "halvane/fitting/maps/cube_polygon_table.h"
#include "halvane/fitting/maps/density_map_grid.h"
#include "halvane/fitting/maps/density_maps.h"

namespace halvane::maps {

namespace {

using grid::Nint;
using grid::Wrap;

// Indexed by edge number minus one, in units of one cube. Exactly one coordinate of each entry is
// 0.5, the axis the edge runs along; Get_Edge_Crossing finds that axis by this value, so the other
// two must stay 0 or 1.
constexpr std::array<std::array<float, 3>, 12> Edge_Midpoints{{{0.5f, 0, 0}, {1, 0.5f, 0}, {0.5f, 1, 0},
    {0, 0.5f, 0}, {0.5f, 0, 1}, {1, 0.5f, 1}, {0.5f, 1, 1}, {0, 0.5f, 1}, {0, 0, 0.5f}, {1, 0, 0.5f},
    {0, 1, 0.5f}, {1, 1, 0.5f}}};
// The end corners of each edge, in the order of Edge_Midpoints. The first corner is the end at
// coordinate 0, which is why edge 3 reads {3, 2}: a fraction measured from it is the coordinate
// itself.
constexpr std::array<std::array<int, 2>, 12> Edge_Corners{
    {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6}, {7, 6}, {4, 7}, {0, 4}, {1, 5}, {3, 7}, {2, 6}}};
// Points per polygon group, indexed by the type in column 1 of a table row.
constexpr std::array<int, 7> Group_Size{0, 3, 4, 7, 10, 4, 7};

void Overflow(int type)
{
    static constexpr std::array<int, 7> shown{0, 3, 4, 7, 10, 4, 7};
    Set_Error(Err_Map, Err_Map_Mess,
              "The number of points (ntr+" + std::to_string(shown[static_cast<std::size_t>(type)]) +
                  ") is higher than Max_Points: 500000!");
}

// The result is true whatever the name, so a check can be chained as "condition &&
// Bad_Argument(...)": the error is set only when the condition holds, and the caller then returns.
bool Bad_Argument(std::string_view name)
{
    Set_Error(Err_Map, Err_Map_Mess, std::string("Invalid mesh argument: ") + std::string(name));
    return true;
}

}  // namespace

void Set_Cube_Tables()
{
    for (std::size_t e = 0; e < 256; ++e)
        for (std::size_t c = 0; c < 14; ++c) Cube_Polygon_Table[e][c] = Cube_Polygon_Rows[e][c];
}

// Corner b gives bit b. Taking 255 - index swaps inside and outside, which leaves the surface
// between them in place, so polygon mode reads rows 0 to 127 and triangle mode rows 128 to 255.
// Corner 7 alone gives 128: it becomes 127 for polygons and stays 128 for triangles.
int Get_Cube_Index(const std::array<int, 8>& flags, bool triangle_mode)
{
    int index = 0;
    for (int b = 0; b < 8; ++b) index += flags[static_cast<std::size_t>(b)] << b;
    if (!triangle_mode && index >= 128) index = 255 - index;
    if (triangle_mode && index <= 127) index = 255 - index;
    return index;
}

// Unpacks the bits of an index from 0 to 255. A complement taken by Get_Cube_Index is not undone.
void Get_Corner_Flags(std::array<int, 8>& flags, int index)
{
    for (int b = 0; b < 7; ++b) flags[static_cast<std::size_t>(b)] = (index >> b) & 1;
    flags[7] = index / 128;
}

void Get_Edge_Midpoint(std::array<float, 3>& point, int edge)
{
    point = (edge >= 1 && edge <= 12) ? Edge_Midpoints[static_cast<std::size_t>(edge - 1)] : std::array<float, 3>{};
}

void Get_Edge_Crossing(std::array<float, 3>& point, int edge, float level, float v0, float v1, float v2, float v3,
                       float v4, float v5, float v6, float v7)
{
    if (edge < 1 || edge > 12) {
        point = {};
        return;
    }
    const std::array<float, 8> v{v0, v1, v2, v3, v4, v5, v6, v7};
    const auto [from, to] = Edge_Corners[static_cast<std::size_t>(edge - 1)];
    const float va = v[static_cast<std::size_t>(from)];
    const float vb = v[static_cast<std::size_t>(to)];
    point = Edge_Midpoints[static_cast<std::size_t>(edge - 1)];
    // Nearly equal ends fall back to the midpoint, avoiding a division by almost zero. Otherwise
    // va = 1, vb = 3 and level = 1.5 give t = 0.25. The fraction is not clamped, so the level has
    // to lie between the two values for the point to stay on the edge.
    const float t = std::fabs(vb - va) <= 1e-5f ? 0.5f : (level - va) / (vb - va);
    for (float& c : point)
        if (c == 0.5f) c = t;
}

// Points of all levels lie one after another in points, and npts holds the count of each level, so
// a level starts at the sum of the counts before it. Vertices stay at edge midpoints whatever the
// density values. A rejected argument leaves npts and points untouched.
void Calculate_Isosurface_Mesh(const Map& rho, const std::array<int, 3>& ngrid, int n_levels,
                               std::span<const float> levels, std::string_view mode, std::span<int> npts,
                               Point_List& points, std::optional<std::array<float, 6>> box,
                               std::optional<std::array<int, 3>> step)
{
    Set_Cube_Tables();
    if (n_levels < 1) return;
    const std::array<int, 3> s = step.value_or(std::array<int, 3>{1, 1, 1});
    // Checked before anything is written: a bad argument would divide by zero or index past an array.
    if ((s[0] < 1 || s[1] < 1 || s[2] < 1) && Bad_Argument("Step")) return;
    if ((ngrid[0] < 1 || ngrid[1] < 1 || ngrid[2] < 1) && Bad_Argument("Ngrid")) return;
    if ((!rho.allocated() || rho.extent(1) < ngrid[0] || rho.extent(2) < ngrid[1] || rho.extent(3) < ngrid[2]) &&
        Bad_Argument("Rho"))
        return;
    if (levels.size() < static_cast<std::size_t>(n_levels) && Bad_Argument("Levels")) return;
    if (npts.size() < static_cast<std::size_t>(n_levels) && Bad_Argument("Npts")) return;
    // Room for Max_Points columns is required here because the loop below tests only against that
    // constant.
    if ((!points.allocated() || points.extent(1) < 4 || points.extent(2) < Max_Points) && Bad_Argument("Points"))
        return;

    const float d[3] = {1.0f / static_cast<float>(ngrid[0]), 1.0f / static_cast<float>(ngrid[1]),
                        1.0f / static_cast<float>(ngrid[2])};
    int first[3];
    int last[3];
    for (int a = 0; a < 3; ++a) {
        float lo = 0;
        float hi = 1;
        if (box) {
            // The two limits of an axis may come in either order.
            lo = std::fmin((*box)[2 * a], (*box)[2 * a + 1]);
            hi = std::fmax((*box)[2 * a], (*box)[2 * a + 1]);
        }
        // One grid step of margin on either side: without a box, 10 divisions give -1 to 11.
        first[a] = Nint(lo / d[a]) - 1;
        last[a] = Nint(hi / d[a]) + 1;
    }
    const std::size_t lead = mode.find_first_not_of(' ');
    const std::string_view m2 = lead == std::string_view::npos ? std::string_view{} : mode.substr(lead, 2);
    const bool triangle_mode = m2 == "TR" || m2 == "tr";

    for (int l = 0; l < n_levels; ++l) npts[static_cast<std::size_t>(l)] = 0;
    int ntr = 0;
    // The last start never passes last: -1 to 11 in steps of 5 gives 17 / 5 = 3 trips, at -1, 4
    // and 9.
    const int trips[3] = {(last[0] - first[0] + s[0]) / s[0], (last[1] - first[1] + s[1]) / s[1],
                          (last[2] - first[2] + s[2]) / s[2]};
    for (int l = 0; l < n_levels; ++l) {
        const float level = levels[static_cast<std::size_t>(l)];
        for (int ti = 0, i = first[0]; ti < trips[0]; ++ti, i += s[0]) {
            // Wrapped indices only address rho; the coordinates use the unwrapped i, so a surface
            // runs on across the cell border.
            const int i0 = Wrap(i, ngrid[0]);
            const int i1 = Wrap(i + s[0], ngrid[0]);
            for (int tj = 0, j = first[1]; tj < trips[1]; ++tj, j += s[1]) {
                const int j0 = Wrap(j, ngrid[1]);
                const int j1 = Wrap(j + s[1], ngrid[1]);
                for (int tk = 0, k = first[2]; tk < trips[2]; ++tk, k += s[2]) {
                    const int k0 = Wrap(k, ngrid[2]);
                    const int k1 = Wrap(k + s[2], ngrid[2]);
                    // This corner order must agree with Edge_Corners and the bit order of the
                    // index.
                    const float v[8] = {rho(i0, j0, k0), rho(i1, j0, k0), rho(i1, j1, k0), rho(i0, j1, k0),
                                        rho(i0, j0, k1), rho(i1, j0, k1), rho(i1, j1, k1), rho(i0, j1, k1)};
                    int index = 0;
                    for (int b = 0; b < 8; ++b)
                        if (v[b] >= level) index |= 1 << b;  // NaN compares false: outside
                    if (!triangle_mode && index >= 128) index = 255 - index;
                    if (triangle_mode && index <= 127) index = 255 - index;
                    const auto& row = Cube_Polygon_Table[static_cast<std::size_t>(index)];
                    const int count = row[0];
                    if (count == 0) continue;
                    const int type = row[1];
                    const int size = Group_Size[static_cast<std::size_t>(type)];
                    for (int g = 0; g < count; ++g) {
                        // Tested for the whole group before writing, so no group is stored in
                        // part: with three places left, a group of 3 fits and one of 4 is refused.
                        if (ntr + size > Max_Points) {
                            Overflow(type);
                            break;
                        }
                        for (int e = 0; e < size; ++e) {
                            // Edge numbers start at column 2 and count from 1. With groups of 4,
                            // the second group takes columns 6 to 9.
                            const auto& mid =
                                Edge_Midpoints[static_cast<std::size_t>(row[static_cast<std::size_t>(2 + g * size + e)] - 1)];
                            ++ntr;
                            ++npts[static_cast<std::size_t>(l)];
                            // Grid index 1 is coordinate 0. For i = 3, step 2 and 10 divisions, a
                            // midpoint of 0.5 gives 0.2 + 0.1 = 0.3.
                            points(1, ntr) = static_cast<float>(i - 1) * d[0] + mid[0] * static_cast<float>(s[0]) * d[0];
                            points(2, ntr) = static_cast<float>(j - 1) * d[1] + mid[1] * static_cast<float>(s[1]) * d[1];
                            points(3, ntr) = static_cast<float>(k - 1) * d[2] + mid[2] * static_cast<float>(s[2]) * d[2];
                            // The type stored with each point tells a reader the length of its
                            // group.
                            points(4, ntr) = static_cast<float>(type);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace halvane::maps
