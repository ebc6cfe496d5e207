// The scattering vector of a normal-beam diffractometer in the frame that turns with the sample.
#pragma once

#include "halvane/base/math3d.h"

namespace bremtok::normix {

// gamma and nu place the detector (horizontal angle, elevation), omega turns the sample about
// the vertical axis; angles in degrees, the result in reciprocal angstroms, of length
// 2 sin(theta)/lambda with cos(2 theta) = cos(gamma) cos(nu). No guard on lambda: the caller's.
halvane::math3d::Vec3_SP Scattering_Vector_NB(float lambda, float gamma, float omega, float nu);

}  // namespace bremtok::normix
