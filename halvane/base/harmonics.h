// Spherical harmonics and radial transforms: Legendre functions, real, cubic and density-normalised
// harmonics, the cubic harmonics each cubic point group allows, Slater-Bessel transforms and
// spherical Bessel functions, for the form factors of non-spherical atoms.
//
// Conventions: P_l^m carries the Condon-Shortley phase (-1)^m; the real harmonic of type p
// (p >= 1 cosine, p <= 0 sine) is N_lm P_l^m(cos theta) cos/sin(m phi), orthonormal over the
// sphere. Angles are in degrees, theta from z, phi from x towards y. Harmonics are computed in
// single precision with their normalisation in double; the Bessel functions in double.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::harmonics {

inline bool Harmonics_Error = false;
inline Error_Message Harmonics_Error_Message;

inline void Clear_Harmonics_Error() { Clear_Error(Harmonics_Error, Harmonics_Error_Message); }

// Density normalisation factors L_lm, [type block - 1][m][l] (block 1 cosine, 2 sine), so that
// L_lm y_lm integrates in absolute value to 2 over the sphere (l >= 1); 0 for m > l and for the
// sine block's m = 0.
extern const double Density_Normalisation_Table[2][11][11];

// P_l^m(x); 0 for m < 0, l < m or |x| > 1.
float Associated_Legendre(int l, int m, float x);

// y_lm of a direction (normalised here unless its squared length is within 2e-5 of 1); 0 for a
// null vector, m < 0 or m > l; y_00 = 0.28209478 for any vector and type.
float Real_Spherical_Harmonic(int l, int m, int p, const std::array<float, 3>& v);

// y_lm at polar angles in degrees (no pole rule; the sine type of l = m = 0 is 0).
float Real_Spherical_Harmonic_Angles(int l, int m, int p, float theta, float phi);

// Cubic harmonic K_lj of a direction: j = 1 the first harmonic of the order, any other j the
// second; 0 for orders without one (l < 0, 1, 2, 5, odd l above 9, l > 20).
float Cubic_Harmonic(int l, int j, const std::array<float, 3>& v);

// The same at polar angles for l up to 10 (0 above).
float Cubic_Harmonic_Angles(int l, int j, float theta, float phi);

// L_lm y_lm; 0 for l or m above 10, m > l or m < 0. p >= 1 takes the cosine block.
float Density_Spherical_Harmonic(int l, int m, int p, const std::array<float, 3>& v);

// The (l, j) pairs of the cubic harmonics that the point group "23", "m3", "432", "-43m" or
// "m3m" allows: lj[k-1] = {l, j} for k = 1..n. With unit present and > 0 the list is also
// written there. Clears the error pair first; another group text (exact, case-sensitive,
// trailing blanks ignored) or a list shorter than the group's count sets it and changes nothing.
void pikout_lj_cubic(std::string_view group, std::span<std::array<int, 2>> lj, int& n,
                     std::optional<int> unit = std::nullopt);

// Integral over r of r^(n+2) exp(-zeta r) j_l(s r); 0 for n < -1, l > n+1 or l < 0.
float Slater_Bessel_Transform(int n, int l, float zeta, float s);

// j_k(x) in sj(k) and j_k'(x) in dj(k) for k = 0..nm, nm = n unless the functions fall below
// about 1e-200 before order n (orders above nm are then left as they are). Index 1 is also
// written for n = 0 when the arrays hold it. Arrays shorter than n + 1 are refused through
// the error pair, with nm = -1 and nothing written.
void Spherical_Bessel_J(int n, double x, int& nm, std::span<double> sj, std::span<double> dj);

// 0.5 log10(6.28 n) - n log10(1.36 x / n): the decimal exponent of 1/|J_n(x)| for n >> x.
double Bessel_Envelope(int n, double x);

// The order at which |J_n(x)| is about 10^-mp.
int Bessel_Start_Magnitude(double x, int mp);

// The order to start a backward recurrence that gives every J_k(x), k <= n, to mp digits.
int Bessel_Start_Precision(double x, int n, int mp);

}  // namespace halvane::harmonics
