// View orientations as unit quaternions (s, x, y, z), scalar first, angles in degrees.
#pragma once

#include <array>

#include "halvane/base/math3d.h"

namespace bremtok::vistrom {

using Quaternion = std::array<float, 4>;

Quaternion Quaternion_Product(const Quaternion& p, const Quaternion& q);
// The identity for an axis shorter than 1e-8.
Quaternion Quaternion_From_Angle_Axis(float angle, const halvane::math3d::Vec3_SP& axis);
void Quaternion_To_Angle_Axis(const Quaternion& q, float& angle, halvane::math3d::Vec3_SP& axis);
// Column order, as GL takes it.
std::array<float, 16> Quaternion_To_Matrix(const Quaternion& q);

}  // namespace bremtok::vistrom
