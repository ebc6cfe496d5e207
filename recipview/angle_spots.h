// Latview's scattering vectors from diffractometer angles: each ANGFIL record turned into its
// vector in the crystal's frame by the geometry of the file, and the spot table filled from them.
#pragma once

#include "recipview/latview_state.h"

namespace bremtok::latview {

// The scattering vector of one record (gamma, nu, omega, chi, phi, x, y) under the geometry
// code; false for a code without a formula, the vector then unchanged.
bool Scattering_Vector(int code, const std::array<float, 10>& record, float lambda, float distance, Vec3_SP& z1);

// The z1 of every angle record and the spot table of them (tag 100, d = 1/|z1|), turned by the
// orientation when given; no records, no spots.
void Angles_To_Spots(const Mat3_SP* orientation = nullptr);

}  // namespace bremtok::latview
