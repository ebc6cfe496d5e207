// Coordination polyhedra: the volume of the convex polyhedron of a set of vertices, and the
// point equidistant from them (circle or fitted-sphere centre) with their mean.
#pragma once

#include <span>

#include "halvane/base/math3d_state.h"
#include "halvane/base/vector3d.h"

namespace halvane::math3d {

// Volume of the convex polyhedron spanned by vertices(1..n), as a sum of pyramids with apex at
// centre, which must lie inside it. Vertices within about 1e-3 of a face's plane belong to that
// face (so a shallower fold reads as a plane), and each face counts once, whatever the number
// of its vertices.
// Clears the 3D error pair; n <= 3 (or fewer vertices than n) sets it and gives 0.
float Get_Polyhedron_Volume(int n, std::span<const Vec3_SP> vertices, const Vec3_SP& centre);

// centroid: the centre of the circle through three vertices (n = 3) or of the sphere fitted by
// linear least squares to four or more; mean: the average of the vertices. Clears the 3D error
// pair; on a failure (n < 3, a degenerate set) sets it and gives both as (0, 0, 0).
void Get_Polyhedron_Centroid(int n, std::span<const Vec3_SP> vertices, Vec3_SP& centroid, Vec3_SP& mean);

}  // namespace halvane::math3d
