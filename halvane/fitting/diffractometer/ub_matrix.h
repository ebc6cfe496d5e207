// The single-crystal geometry module, first share: the rotation matrices of the diffractometer
// circles, orthonormal frames, the orientation matrix UB from observed reflections, the cell
// deduced back from UB with its listing, and d-spacings.
//
// Conventions of every routine of the module (ub_matrix, diffractometer_angles,
// detector_pixels, psi_settings): single precision, angles in degrees through the clamping
// degree functions; matrices math3d::Mat3_SP [row][col] on column vectors; B the Busing-Levy
// matrix of the cell; z1 = UB h in the phi-axis frame, z3 = Chi Phi z1, z4 = Omega z3 in the
// laboratory, the incident beam along +y, z up. Wavelengths and cell lengths share one unit,
// scattering vectors are in its inverse (|z| = 1/d).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "halvane/base/math3d.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_type.h"

namespace halvane::sxtal {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Six cell parameters: a, b, c, alpha, beta, gamma (or the reciprocal ones).
using Cell_Parameters = std::array<float, 6>;

// Phi (also Omega): rows (c, s, 0), (-s, c, 0), (0, 0, 1).
void Get_Phi_Rotation(float angle, Mat3_SP& m);
// Chi: rows (c, 0, s), (0, 1, 0), (-s, 0, c).
void Get_Chi_Rotation(float angle, Mat3_SP& m);
// About X: rows (1, 0, 0), (0, c, -s), (0, s, c).
void Get_X_Rotation(float angle, Mat3_SP& m);

// v / |v| with status 0; status -1 (v unchanged) when v . v is not above 0.
void Normalize_Vector(Vec3_SP& v, int& status);

// Columns a, b', a x b (right-handed, orthonormal) with the first along a; both arguments are
// overwritten (a normalised, b the second axis). Parallel or zero vectors: status -1, b the
// unnormalised second axis (zero), m not written.
void Build_Orthonormal_Frame(Vec3_SP& a, Vec3_SP& b, Mat3_SP& m, int& status);

// The Busing-Levy matrix of the cell (the same as the record's BL_M).
void Get_B_Matrix(const cells::Cell_Type& cell, Mat3_SP& b);

// UB = U B with U B h1 along u1 and U B h2 in the plane of u1 and u2; a degenerate frame gives
// UB zero and its status.
void Get_UB_From_Observed_Vectors(const Mat3_SP& b, const Vec3_SP& h1, const Vec3_SP& h2, const Vec3_SP& u1,
                                  const Vec3_SP& u2, Mat3_SP& ub, int& status);

// UB from two reflections measured in the horizontal plane (chi = phi = 0), h2 diffracting at
// omega2 and h1 counter-clockwise from it seen from +z.
void Get_UB_From_Two_Reflections(float lambda, const cells::Cell_Type& cell, const Vec3_SP& h1, const Vec3_SP& h2,
                                 float omega2, Mat3_SP& ub, bool& ok, std::string& message);

// UB from one reflection h diffracting at omega1 and the reciprocal plane perpendicular to the
// zone axis of the plane record (its bases are filled on the way).
void Get_UB_From_Reflection_Plane(float lambda, const cells::Cell_Type& cell, cells::Zone_Basis_Type& plane,
                                  const Vec3_SP& h, float omega1, Mat3_SP& ub, bool& ok, std::string& message);

// Direct and reciprocal cell of UB; with a unit, the listing of both, of the inverse of UB and
// of the angles between the reciprocal and the diffractometer axes.
void Get_Cell_From_UB(const Mat3_SP& ub, std::optional<int> unit = std::nullopt, Cell_Parameters* direct = nullptr,
                      Cell_Parameters* reciprocal = nullptr);

// d-spacing and Bragg angle of h in the cell: status -1 for a flat cell, 1 for 1/d^2 not above
// 0 (d then holds it), 2 for sin(theta) above 1 (d kept, theta 0); unchanged on success.
void Get_D_And_Theta_From_Cell(float lambda, const Vec3_SP& h, const Cell_Parameters& cell, float& d, float& theta,
                               int& status);

// d = 1/|z1| and its Bragg angle: status 0, 1 (|z1| not above 1e-4) or 2 (sin(theta) above 1).
void Get_D_And_Theta_From_Z1(float lambda, const Vec3_SP& z1, float& d, float& theta, int& status);

}  // namespace halvane::sxtal
