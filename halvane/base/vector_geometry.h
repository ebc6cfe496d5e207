// Single-precision vector geometry of the structure-file writers: vectors given by modulus and
// spherical angles in degrees, a rotation plus k times a translation, a difference in a new frame.
#pragma once

#include "halvane/base/vector3d.h"

namespace halvane::math3d {

// The Cartesian vector c = r (sin(theta) cos(phi), sin(theta) sin(phi), cos(theta)) through m,
// each component times f(i): out(i) = f(i) (m c)(i). With the orthonormal-to-crystal matrix of a
// cell and its lengths as f, a moment's components along the unit vectors of the cell axes.
Vec3_SP Spherical_To_Crystal(float r, float phi, float theta, const Mat3_SP& m, const Vec3_SP& f);

// The same vector on the unit vectors of a, of b (at gamma from a in their plane) and of the
// normal to that plane. A gamma with sin(gamma) = 0 gives the plain Cartesian vector.
Vec3_SP Spherical_To_Cell_Axes(float r, float phi, float theta, float gamma);

// m v + k t.
Vec3_SP Apply_Operator(const Mat3_SP& m, const Vec3_SP& v, const Vec3_SP& t, int k);

// The transpose of m applied to b - a: b - a in the frame whose axes are the columns of m.
Vec3_SP Transform_Difference(const Mat3_SP& m, const Vec3_SP& a, const Vec3_SP& b);

}  // namespace halvane::math3d
