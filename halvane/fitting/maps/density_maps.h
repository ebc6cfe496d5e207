// The map module: iso-surface meshes, peaks and statistics, interpolation, sections and contour
// lines of density maps sampled on a periodic grid over the cell.
//
// Map conventions: Rho(i, j, k), lower bounds 1, first index along x; grid point (i, j, k) at
// ((i-1)/N1, (j-1)/N2, (k-1)/N3); index n+1 is index 1 and index 0 is index n on every axis.
// Single precision throughout. Calls must not overlap: the error pair and the cube table are
// module storage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/density_peaks.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::maps {

using Map = arrays::Array<float, 3>;
using Int_Map = arrays::Array<std::int32_t, 3>;
using Point_List = arrays::Array<float, 2>;

// Point columns of a mesh or contour point list.
inline constexpr int Max_Points = 500000;

inline bool Err_Map = false;
inline Error_Message Err_Map_Mess;
inline void Clear_Map_Error() { Clear_Error(Err_Map, Err_Map_Mess); }

// Per cube index 0..255: count, shape type, 12 edge numbers (0 beyond the groups).
inline std::array<std::array<int, 14>, 256> Cube_Polygon_Table{};
void Set_Cube_Tables();

// Flags(b) for corner c_b (1 inside); the index folded to 0..127 (polygons) or 128..255.
int Get_Cube_Index(const std::array<int, 8>& flags, bool triangle_mode);
void Get_Corner_Flags(std::array<int, 8>& flags, int index);
void Get_Edge_Midpoint(std::array<float, 3>& point, int edge);
void Get_Edge_Crossing(std::array<float, 3>& point, int edge, float level, float v0, float v1, float v2, float v3,
                       float v4, float v5, float v6, float v7);

// Vertices at the midpoints of the crossed grid edges, one column of Points (4 x Max_Points:
// x, y, z, shape type) per vertex, level after level. Box = (x1, x2, y1, y2, z1, z2). Sets
// Err_Map (never clears it) on overflow and on bad arguments; nothing is written past Points.
void Calculate_Isosurface_Mesh(const Map& rho, const std::array<int, 3>& ngrid, int n_levels,
                               std::span<const float> levels, std::string_view mode, std::span<int> npts,
                               Point_List& points, std::optional<std::array<float, 6>> box = std::nullopt,
                               std::optional<std::array<int, 3>> step = std::nullopt);

// The highest peaks in the asymmetric unit, one per set of equivalents, as the landed peak
// record. n_peaks: wanted in, found out (0 for a flat or non-positive map, nothing written
// for a request below 1 or a peaks list shorter than the request).
void Search_Density_Peaks(const Map& rho, const symmetry::Space_Group_Type& spg, const cells::Cell_Type& cell,
                          int& n_peaks, std::span<atoms::Density_Peak> peaks, bool abs_search = false);
void Interpolate_Peak_Position(std::array<float, 3>& position, const Int_Map& imap, int i, int j, int k);
void Add_Density_Peak(const atoms::Density_Peak& peak, const symmetry::Space_Group_Type& spg,
                      const cells::Cell_Type& cell, int& n_peaks, std::span<atoms::Density_Peak> peaks);
void Get_Map_Statistics(const Map& rho, float& max_v, float& min_v, float& ave, float& sigma);

float Linear_Interpolation(float t, float a, float b);
float Bilinear_Interpolation(float tx, float ty, float v00, float v01, float v10, float v11);
float Trilinear_Interpolation(float tx, float ty, float tz, float v000, float v001, float v010, float v011,
                              float v100, float v101, float v110, float v111);
float Zero_Crossing(int p, int q, std::span<const float> h, std::span<const float> x);

// Grid(ilb:iub, jlb:jub) with X(ilb:iub), Y(jlb:jub); levels Z in increasing order; segments
// appended to Points (3 x Max_Points) as pairs of (x, y, level number).
void Calculate_Contour_Segments(const arrays::Array<float, 2>& grid, int ilb, int iub, int jlb, int jub,
                                const arrays::Array<float, 1>& x, const arrays::Array<float, 1>& y,
                                std::span<const float> z, int nc, int& n_points, Point_List& points);

// Out(N1+1, N2+1, N3+1) over the box; nothing written when Out is smaller or Ngrid bad.
void Resample_Map_In_Box(const Map& rho, const std::array<int, 3>& ngrid, const std::array<float, 6>& box,
                         Map& out);
// Limits = (u_min, v_min, u_max, v_max); Sec(P1, P2); nothing written on bad arguments.
void Get_Map_Section(const Map& rho, const std::array<int, 3>& ngrid, int plane, int layer,
                     const std::array<float, 4>& limits, const std::array<int, 2>& np, arrays::Array<float, 2>& sec);

}  // namespace halvane::maps
