// Complementary error function and exp(z) E1(z) of complex z, for the time-of-flight peak shapes.
#pragma once

#include <complex>

namespace bremtok::engine {

// erfc by the nine-term rational approximation in t = 1 / (1 + |x|/2) (relative error below
// 1.2e-7); the double form for the peak shapes, the single form for the smooth switches.
double Erfc_Dp(double x);
float Erfc(float x);

// d erfc / dx = -(2 / sqrt(pi)) exp(-x^2).
double Erfc_Deriv_Dp(double x);
float Erfc_Deriv(float x);

// exp(u) erfc(x) and exp(u) d erfc/dx with the two exponents added before exponentiating, so
// that a large u times an erfc that is below the double range still gives the right product.
// With u = 0 they are Erfc_Dp and Erfc_Deriv_Dp bit for bit.
double Exp_Erfc_Dp(double u, double x);
double Exp_Erfc_Deriv_Dp(double u, double x);

// exp(z) E1(z), principal branch; on the negative real axis (|Im z| <= 1e-9) the value just
// above the cut, and just below it for a negative imaginary part. z = 0 gives 1e300.
std::complex<double> Complex_Exp_E1(std::complex<double> z);

}  // namespace bremtok::engine
