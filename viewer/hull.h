// The convex hull of a point set, built point by point (a double triangle, a fourth point off
// its plane, then each further point replacing the faces it sees by a cone), drawn into the
// display list being compiled: filled triangles, and the edges between faces that are not
// coplanar. The hull stays until the next call; an error leaves nothing drawn, and so does a
// surface torn by rounding ("The Hull is not closed.").
#pragma once

#include <array>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace bremtok::vistrom {

namespace math3d = halvane::math3d;

struct Hull_Status {
    bool Error = false;
    halvane::text::Fixed_Text<120> Message{"No error in chull3D"};  // meaningful while Error is set
};
const Hull_Status& Hull_State();

// points: `dimension` values a point, point after point (a dimension x n array by columns).
void chull3D(std::span<const float> points, int dimension, const std::array<float, 4>& colour, bool edges_on,
             const std::array<float, 3>& edge_colour, float edge_width);
void chull3D(std::span<const halvane::math3d::Vec3_SP> points, const std::array<float, 4>& colour, bool edges_on,
             const std::array<float, 3>& edge_colour, float edge_width);

// The last hull: its faces in list order as 1-based point numbers, their corners in the order
// that makes (v1 - v0) x (v2 - v1) point outwards; its edges as pairs of point numbers; the
// count of edges it draws.
std::vector<std::array<int, 3>> Hull_Faces();
std::vector<std::array<int, 2>> Hull_Edges();
int Hull_Drawn_Edges();

}  // namespace bremtok::vistrom
