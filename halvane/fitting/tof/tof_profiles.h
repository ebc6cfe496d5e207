// Time-of-flight peak shapes: erfc and its derivative, exp(z) E1(z) of complex z, and the
// back-to-back exponential and Ikeda-Carpenter profiles with their analytic derivatives.
//
// The profiles take and return floats and compute in double; x is the distance from the peak
// position. The derivative array is optional: without it no derivative work is done.
#pragma once

#include <complex>
#include <optional>
#include <span>

namespace halvane::tof {

// The two pseudo-Voigt profiles mix in their Lorentzian part only while this is true; the
// plotting program's fit sets it before it starts.
inline bool Use_Lorentzian = false;

// erfc by the nine-term rational approximation in t = 1 / (1 + |x|/2) (relative error below
// 1.2e-7); not std::erfc, so that values and derivatives stay those of one approximation.
double Erfc_Dp(double x);
float Erfc_Sp(float x);

// d erfc / dx = -(2 / sqrt(pi)) exp(-x^2), exact (not the derivative of the approximation).
double Erfc_Deriv_Dp(double x);
float Erfc_Deriv_Sp(float x);

// exp(u) erfc(x) and exp(u) d erfc/dx with the two exponents added before exponentiating, so
// that a large u times an erfc that is below the double range still gives the right product.
// With u = 0 they are Erfc_Dp and Erfc_Deriv_Dp bit for bit. x < 0 must come with u <= 0.
double Exp_Erfc_Dp(double u, double x);
double Exp_Erfc_Deriv_Dp(double u, double x);

// exp(z) E1(z), principal branch, to about 1e-13 relative: the series for |z| < 1/2, a Taylor
// expansion about the nearest node of grids over -104 <= Re z <= 304, |Im z| <= 8, else the
// continued fraction. On the negative real axis the value just above the cut (Im z = +0 or -0),
// just below it for a negative imaginary part. z = 0 gives 1e300.
std::complex<double> Exp_E1_Complex(std::complex<double> z);

// How the refinement's time-of-flight shapes call the profiles: the Lorentzian part per
// reflection, and a width that is not positive repaired to the floor (none: taken as given).
struct Shape_Mode {
    bool lorentzian = false;
    std::optional<double> width_floor;
};

// The one arithmetic of the profiles, the refinement's calls. An s2 of the Gaussian profile that
// is not positive becomes the variance of the floor width. alpha + beta = 0 (alpha = 0 for
// Ikeda-Carpenter) gives 0 with zero derivatives; a beta within 1e-6 of a pole of the
// Ikeda-Carpenter coefficients (0.95, 1 or 1.05 alpha) is moved 1e-6 below it.
void Back_To_Back_Exp_Gaussian(float x, float alpha, float beta, float s2, std::optional<double> width_floor,
                               float& value, std::optional<std::span<float, 5>> derivatives);
void Back_To_Back_Exp_PseudoVoigt(float x, float alpha, float beta, float H, float eta, const Shape_Mode& mode,
                                  float& value, std::optional<std::span<float, 6>> derivatives);
// The back-to-back pseudo-Voigt at count (at most 8) offsets x of one peak at once, the same
// values as point by point but for the order of operations: value[j] and, unless derivatives
// is null, derivatives[6 j .. 6 j + 5].
void Back_To_Back_Exp_PseudoVoigt_Points(const float* x, int count, float alpha, float beta, float H, float eta,
                                         const Shape_Mode& mode, float* value, float* derivatives);
void Ikeda_Carpenter_PseudoVoigt(float x, float f1, float alpha, float beta, float H, float eta, float kappa,
                                 float f2, const Shape_Mode& mode, float& value,
                                 std::optional<std::span<float, 7>> derivatives);

// The same with the Lorentzian part by Use_Lorentzian and the widths as given.
// Derivative entries: alpha, beta, x, s2, H (and eta, kappa) in that order.
void Back_To_Back_Exp_Gaussian(float x, float alpha, float beta, float s2, float& value,
                               std::optional<std::span<float, 5>> derivatives = std::nullopt);
void Back_To_Back_Exp_PseudoVoigt(float x, float alpha, float beta, float H, float eta, float& value,
                                  std::optional<std::span<float, 6>> derivatives = std::nullopt);
// lambda = f1 f2.
void Ikeda_Carpenter_PseudoVoigt(float x, float f1, float alpha, float beta, float H, float eta, float kappa,
                                 float f2, float& value,
                                 std::optional<std::span<float, 7>> derivatives = std::nullopt);

}  // namespace halvane::tof
