// The single-crystal geometry module, fourth share: the azimuth psi of a crystal turned about a
// scattering vector, the setting for a given azimuth, psi scans within angle limits, and the
// setting with a crystal axis [uvw] as rotation axis. Settings are four-circle (omega, chi,
// phi), their orientation Omega Chi Phi; conventions as in ub_matrix.h.
#pragma once

#include <array>
#include <span>

#include "halvane/base/math3d.h"

namespace halvane::sxtal {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Reference of the azimuth: M e with e = (0, 0, 1), or (0, 1, 0) when v lies along it; the
// laboratory reference (0, 0, 1). Status -1 (outputs unwritten) for a zero v.
void Get_Psi_Reference_Vectors(const Vec3_SP& v, const Mat3_SP& m, Vec3_SP& reference, Vec3_SP& lab_reference,
                               int& status);

// Azimuth of z1 in the setting; psi is not written when a vector or frame is degenerate
// (status -1).
void Get_Psi_Of_Setting(const Vec3_SP& v, const Vec3_SP& z1, float omega, float chi, float phi, const Mat3_SP& m,
                        float& psi, int& status);

// The setting that keeps z1 where the given setting puts it and turns the crystal about it to
// the azimuth psi; a degenerate frame leaves the setting unchanged (status -1).
void Get_Angles_For_Psi(const Vec3_SP& v, const Vec3_SP& z1, float psi, const Mat3_SP& m, float& omega, float& chi,
                        float& phi, int& status);

// limits[0] the lower and limits[1] the upper limits of omega, chi, phi.
using Setting_Limits = std::array<std::array<float, 3>, 2>;

// n points from psi_first to psi_last (one point: psi_first) of z1 turned onto the axis
// (0, sin alpha, cos alpha) and about it; a point outside the limits tries the equivalent
// setting (omega + 180, -chi, phi + 180) and is otherwise kept, inaccessible, with psi 0. The
// arrays are zeroed over their length and filled for at most their length.
void Get_Psi_Scan_Angles(const Vec3_SP& z1, float alpha, float psi_first, float psi_last, int n,
                         const Setting_Limits& limits, std::span<float> psi, std::span<float> omega,
                         std::span<float> chi, std::span<float> phi, std::span<bool> accessible,
                         Mat3_SP* matrix = nullptr);

// The setting (psi, chi, phi, gamma, omega, nu) with the lattice axis [uvw] (turned to point
// along z1's side, and so written back) as rotation axis and the detector lifted: status 0, -1
// (degenerate axis or frame, or out of reach), 1 (|z1| not above 1e-4), 2 (sin(theta) above 1),
// -2 (elevation out of reach); all six outputs 0 on failure.
void Get_Crystal_Axis_Setting(float lambda, const Vec3_SP& z1, const Mat3_SP& ub, Vec3_SP& uvw, float& psi,
                              float& chi, float& phi, float& gamma, float& omega, float& nu, int& status);

}  // namespace halvane::sxtal
