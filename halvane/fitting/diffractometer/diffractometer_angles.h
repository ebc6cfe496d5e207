// The single-crystal geometry module, second share: scattering vectors and setting angles of
// the four-circle (bisecting and fixed-chi modes), normal-beam, lifting-detector and Laue
// geometries, and the passage between four-circle and normal-beam settings. Conventions as in
// ub_matrix.h. Status codes are per routine; no routine stops the program.
#pragma once

#include <array>
#include <optional>

#include "halvane/base/math3d.h"

namespace halvane::sxtal {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Vector chains.
void Get_Z3_From_Z1(const Vec3_SP& z1, float chi, float phi, Vec3_SP& z3);
void Get_Z1_From_Z3(const Vec3_SP& z3, float chi, float phi, Vec3_SP& z1);
void Get_Z4_From_Z3(const Vec3_SP& z3, float omega, Vec3_SP& z4);
void Get_Z3_From_Z4(const Vec3_SP& z4, float omega, Vec3_SP& z3);
void Get_Z4_From_Z1(const Vec3_SP& z1, float omega, float chi, float phi, Vec3_SP& z4);
void Get_Z1_From_Z4(const Vec3_SP& z4, float omega, float chi, float phi, Vec3_SP& z1);
// (sin gamma cos nu, cos gamma cos nu - 1, sin nu) / lambda.
void Get_Z4_From_Gamma_Nu(float lambda, float gamma, float nu, Vec3_SP& z4);
void Get_Z1_From_Gamma_Omega_Nu(float lambda, float gamma, float omega, float nu, Vec3_SP& z1);
void Get_Z1_From_Gamma_Omega_Chi_Phi(float lambda, float gamma, float omega, float chi, float phi, Vec3_SP& z1);
void Get_Z1_From_Chi_Phi_Gamma_Omega_Nu(float lambda, float chi, float phi, float gamma, float omega, float nu,
                                        Vec3_SP& z1);
void Get_Z1_From_Four_Circle_Angles(float lambda, float two_theta, float omega, float chi, float phi, Vec3_SP& z1);

// The angle brought into -180..180 by whole turns; both 180 and -180 stay. Infinities and NaN
// come back as they are.
float Reduce_Angle_180(float angle);

// Polar angles of v: phi the azimuth, chi the elevation (+-90 along the z axis).
void Get_Chi_Phi_Of_Vector(const Vec3_SP& v, float& chi, float& phi);

// Bisecting setting: status 0, 1 (|z1| not above 1e-4) or 2 (sin(theta) above 1).
void Get_Bisecting_Angles_From_Z1(float lambda, const Vec3_SP& z1, float& two_theta, float& omega, float& chi,
                                  float& phi, int& status);

// Setting of the reflection h: lambda, UB and mode when all three are given (2theta within
// 0..180, chi up to 200 in mode 2 and 170 otherwise), else the current wavelength, UB and
// instrument of the numor module (mode: the given one or the instrument's geometry code).
// Modes: 1 bisecting, 2 bisecting with phi + 180 and chi reflected about 90, 3 chi = -90,
// 4 chi = 90; any other writes 2theta and omega only. Status 1 (outputs not written) when h
// cannot diffract or 2theta lies outside its limits.
void Get_Reflection_Angles(const Vec3_SP& h, float& two_theta, float& omega, float& chi, float& phi, int& status,
                           std::optional<float> lambda = std::nullopt, const Mat3_SP* ub = nullptr,
                           std::optional<int> mode = std::nullopt);

// Normal-beam setting (gamma, omega, nu) of z1: status 1 (|z1| not above 1e-4), 2 (sin(theta)
// above 1), -1 (z1 along the omega axis), -2 (out of reach).
void Get_Normal_Beam_Angles_From_Z1(float lambda, const Vec3_SP& z1, float& gamma, float& omega, float& nu,
                                    int& status);
void Get_Normal_Beam_Angles_From_Z1_Chi_Phi(float lambda, const Vec3_SP& z1, float chi, float phi, float& gamma,
                                            float& omega, float& nu, int& status);

// (gamma, omega, nu, signed theta) of UB h on the branch of the sign (0 is taken, and written
// back, as 1; otherwise only its sign counts): status 4 (UB h below 1e-6), 1 (sin(theta) above
// 1), 2 (out of reach of nu, or UB h along the omega axis), 3 (gamma out of reach). Offsets
// are added to the first three; the factor scales the elevation.
void Get_Normal_Beam_Angles_Of_Reflection(float lambda, const Mat3_SP& ub, const Vec3_SP& h, int& branch,
                                          std::array<float, 4>& angles, int& status,
                                          const std::array<float, 3>* offsets = nullptr,
                                          std::optional<float> factor = std::nullopt);

// Four-circle setting (chi, phi, gamma, omega) with the detector lifted to nu: status 1, 2 as
// for the bisecting setting, -1 (nu of 90 without theta 45), -2 (gamma out of reach).
void Get_Lifting_Detector_Angles(float lambda, const Vec3_SP& z1, float nu, float& chi, float& phi, float& gamma,
                                 float& omega, int& status);

// Wavelength and detector angles at which the laboratory vector z diffracts; status 1 when it
// cannot (written only then).
void Get_Laue_Angles_From_Z(const Vec3_SP& z, float& lambda, float& gamma, float& nu, int& status);

// (2theta, omega, chi, phi) to (gamma, omega, nu): status 0, or 1 (nu), 2 (gamma), 3 (omega)
// out of reach, the slot of nu or gamma then holding the ratio that failed.
void Four_Circle_To_Normal_Beam(const std::array<float, 4>& four_circle, std::array<float, 3>& normal_beam,
                                int& status);

// (gamma, omega, nu) to the bisecting (2theta, omega, chi, phi); a result that would divide by
// zero is 0.
void Normal_Beam_To_Four_Circle(const std::array<float, 3>& normal_beam, std::array<float, 4>& four_circle);

}  // namespace halvane::sxtal
