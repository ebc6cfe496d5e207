// Continuous random deviates: normal, multivariate normal, exponential, Weibull, gamma,
// chi-square, beta, Student t, Cauchy, generalised inverse Gaussian and von Mises.
//
// All in single precision. Routines with a `first` flag keep set-up values for their method
// (gamma values are shared by Random_Gamma, Random_Gamma_Large and Random_Chi_Square); pass
// first true whenever the parameters change. A check that fails sets Random_Error and returns
// without a deviate.
#pragma once

#include <span>

namespace halvane::random {

// Kinderman and Monahan's ratio of uniforms with Leva's quadratic bounds.
void Random_Normal(float& z);

// Method 2: Box-Muller; method 3: the plain ratio of uniforms; any other method draws nothing
// and leaves z as it is.
void Random_Normal_Method(int method, float& z);

// A normal vector x(n) of mean h(n) and variance d, the upper triangle stored by columns
// (element (i, j), i <= j, at 1-based position j(j-1)/2 + i). f (n(n+1)/2) receives, with
// first true, the lower Cholesky factor by columns (element (i, j), j <= i, at 1-based position
// (j-1)(2n-j)/2 + i) and is used as it is with first false. ier = 1 when d is not positive
// definite (x is then not computed), else 0. Arrays shorter than n or n(n+1)/2 are refused.
void Random_Multinormal(int n, std::span<const float> h, std::span<const float> d, std::span<float> f,
                        bool first, std::span<float> x, int& ier);

void Random_Exponential(float& x);

// (-ln u)^(1/a); the shape a is not tested.
void Random_Weibull(float a, float& x);

// Gamma deviate of shape s > 0 (s = 1 gives an exponential deviate without touching the set-up).
void Random_Gamma(float s, bool first, float& x);
// Best's algorithm XG, shape s > 1.
void Random_Gamma_Large(float s, bool first, float& x);
// Switching method, shape 0 < s < 1.
void Random_Gamma_Small(float s, bool first, float& x);

// Chi-square deviate with ndf degrees of freedom: twice a gamma deviate of shape ndf/2.
void Random_Chi_Square(int ndf, bool first, float& x);

// Beta deviate with shapes aa, bb > 0, by the log-logistic rejection method.
void Random_Beta(float aa, float bb, bool first, float& x);

// Student t deviate with m >= 1 degrees of freedom; the set-up is rebuilt whenever m changes.
void Random_Student_T(int m, float& x);

void Random_Cauchy(float& x);

// Generalised inverse Gaussian, density proportional to x^(h-1) exp(-(b/2)(x + 1/x)), h >= 0, b > 0.
void Random_Inverse_Gaussian(float h, float b, bool first, float& x);

// Von Mises deviate on [-pi, pi] with concentration 0 <= k < 10 (Dagpunar's algorithm VMD).
void random_von_Mises(float k, bool first, float& x);

// Integral of exp(k cos t) over [a, b] by six-point Gauss-Legendre quadrature.
void Von_Mises_Band_Integral(float a, float b, float& result, double k);

}  // namespace halvane::random
