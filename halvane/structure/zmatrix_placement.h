// One atom between its Z-matrix description (distance to A, angle X-A-B, torsion X-A-B-C, in
// degrees) and its Cartesian position, given the Cartesian positions of A, B and C.
#pragma once

#include "halvane/base/math3d.h"

namespace halvane::molecules {

using math3d::Vec3_SP;

// X from z = (d, theta, phi). False, with X = A, when A and B coincide; false, with only the
// component along A-B, when A, B and C lie exactly on one line and theta is neither 0 nor 180.
bool Get_Cartesian_From_Zmat(const Vec3_SP& z, Vec3_SP& x, const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c);

// z = (d, theta, phi) of X; a torsion within 0.001 of -180 is returned as +180. False, with
// the angle 0, when X or B coincides with A.
bool Get_Zmat_From_Cartesian(Vec3_SP& z, const Vec3_SP& x, const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c);

}  // namespace halvane::molecules
