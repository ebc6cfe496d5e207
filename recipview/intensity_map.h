// Latview's intensity map: the observed points of a thin slab through a node of the plane view,
// gridded onto 50 x 50 nodes and drawn in a child window as filled contour bands with their lines,
// or as a surface seen from the map's elevation and azimuth.
#pragma once

#include <optional>
#include <vector>

#include "recipview/latview_state.h"

namespace bremtok::latview {

inline constexpr int Map_Grid = 50;
inline constexpr int Map_Points = 1000;
inline constexpr float Map_Missing = -100000.0f;

// The points of the slab about hkl in the view (1, 2, 3), in file order, at most 1000: their two
// in-plane coordinates and intensity.
struct Map_Points_Type {
    std::vector<float> U, V, W;
};
Map_Points_Type Gather_Map_Points(const Vec3_I& hkl, int view);

// The grid of the gathered points: the node coordinates and the values (u fastest), the
// ranges and the steps; empty when nothing was gathered.
struct Map_Grid_Type {
    std::vector<float> X, Y, Z;
    float U_Min = 0, U_Max = 0, V_Min = 0, V_Max = 0, W_Min = 0, W_Max = 0, Du = 0, Dv = 0;
};
Map_Grid_Type Grid_Map_Points(const Map_Points_Type& points);

// The ten contour levels between the smallest and largest intensity, evenly spaced.
std::vector<float> Map_Levels(const Map_Grid_Type& grid);
// The colours (0xRRGGBB) of the eleven bands: band 1 black, then rising.
std::vector<int> Map_Band_Colours();

// kind absent or 0: the contour map; 1: the surface.
void Show_Intensity_Map(const Vec3_I& hkl, std::optional<int> kind = std::nullopt);

}  // namespace bremtok::latview
