// Vectors of a cell in its Cartesian frames, conversions of anisotropic displacement parameters
// (B, U, beta), the beta tensor of an isotropic B, the equivalent U and rotations about an axis.
//
// Pure functions of a built Cell_Type: they keep no state and report no errors. Six-component
// tensors are in the order 11, 22, 33, 12, 13, 23.
#pragma once

#include <array>
#include <string_view>

#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

using Tensor6_SP = std::array<float, 6>;

// 8 pi^2 and 2 pi^2 in single precision.
inline constexpr float Eight_Pi2 = 78.95683f;
inline constexpr float Two_Pi2 = 19.739208f;

// Cartesian components of v. The code, trailing blanks removed, is exactly one of
//   "d" / "D"     direct vector, fractional components:   Cr_Orth_cel v
//   "r" / "R"     reciprocal-lattice components:           Cr_Orth_cel (GR v)
//   "bl" / "BL"   reciprocal-lattice vector (h, k, l):     BL_M v
//   "bld" / "BLD" direct vector in the Busing-Levy frame:  BL_M (GD v)
// Any other code (mixed case included) gives the zero vector.
Vec3_SP Get_Cartesian_Vector(std::string_view code, const Vec3_SP& v, const Cell_Type& cell);

// As Get_Cartesian_Vector, then normalised; a zero result is returned unchanged.
Vec3_SP Get_Cartesian_Unit_Vector(std::string_view code, const Vec3_SP& v, const Cell_Type& cell);

Tensor6_SP Convert_B_To_Beta(const Tensor6_SP& b, const Cell_Type& cell);
Tensor6_SP Convert_B_To_U(const Tensor6_SP& b);
Tensor6_SP Convert_Beta_To_B(const Tensor6_SP& beta, const Cell_Type& cell);
Tensor6_SP Convert_Beta_To_U(const Tensor6_SP& beta, const Cell_Type& cell);
Tensor6_SP Convert_U_To_B(const Tensor6_SP& u);
Tensor6_SP Convert_U_To_Beta(const Tensor6_SP& u, const Cell_Type& cell);

// beta of an isotropic B: Biso/4 times the products of the rows of Orth_Cr_cel (Biso/4 GR).
Tensor6_SP Get_Betas_From_Biso(float biso, const Cell_Type& cell);

// Equivalent isotropic U of the six U values.
float Get_U_Equivalent(const Cell_Type& cell, const Tensor6_SP& u);

// Right-handed rotation by angle degrees about the axis, acting on Cartesian column vectors.
// With a cell the axis is in crystal components (turned Cartesian by Cr_Orth_cel); a zero
// axis means z.
Mat3_SP Get_Axis_Rotation_Matrix(const Vec3_SP& axis, float angle, const Cell_Type* cell = nullptr);

}  // namespace halvane::cells
