// Complementary error function and exp(z) E1(z) of complex z, for the time-of-flight peak shapes.
#include "refinement/engine/peak_shapes/complex_special_functions.h"

#include <cmath>

namespace bremtok::engine {

namespace {

// The exponent of erfc(|x|) beyond -x^2: -1.26551223 + P(t).
double Erfc_Poly_Dp(double t)
{
    return t * (1.00002368 +
           t * (0.37409196 +
           t * (0.09678418 +
           t * (-0.18628806 +
           t * (0.27886807 +
           t * (-1.13520398 +
           t * (1.48851587 +
           t * (-0.82215223 +
           t * 0.17087277))))))));
}

}  // namespace

double Exp_Erfc_Dp(double u, double x)
{
    const double t = 1.0 / (1.0 + 0.5 * std::abs(x));
    const double p = Erfc_Poly_Dp(t);
    if (x >= 0.0) return t * std::exp(u - x * x - 1.26551223 + p);
    // x < 0 only meets u <= 0 in the peak shapes, where exp(u) cannot overflow.
    return std::exp(u) * (2.0 - t * std::exp(-x * x - 1.26551223 + p));
}

double Exp_Erfc_Deriv_Dp(double u, double x) { return -1.128379167096 * std::exp(u - x * x); }

double Erfc_Dp(double x) { return Exp_Erfc_Dp(0.0, x); }

double Erfc_Deriv_Dp(double x) { return Exp_Erfc_Deriv_Dp(0.0, x); }

float Erfc(float x)
{
    const float t = 1.0f / (1.0f + 0.5f * std::abs(x));
    const float p = t * (1.00002368f +
                    t * (0.37409196f +
                    t * (0.09678418f +
                    t * (-0.18628806f +
                    t * (0.27886807f +
                    t * (-1.13520398f +
                    t * (1.48851587f +
                    t * (-0.82215223f +
                    t * 0.17087277f))))))));
    const float r = t * std::exp(-x * x - 1.26551223f + p);
    return x >= 0.0f ? r : 2.0f - r;
}

float Erfc_Deriv(float x) { return -1.1283792f * std::exp(-x * x); }

std::complex<double> Complex_Exp_E1(std::complex<double> z)
{
    constexpr double pi = 3.141592653589793;
    const double a = z.real();
    const double b = z.imag() == 0.0 ? 0.0 : z.imag();  // -0 reads as the upper side, as +0
    z = {a, b};
    // |z| and the terms' sizes compared squared: no square root in the loops.
    const double r2 = a * a + b * b;
    if (r2 == 0.0) return {1e300, 0.0};
    if (r2 <= 100.0 || (a <= 0.0 && r2 < 400.0)) {
        std::complex<double> s = 1.0, c = 1.0;
        for (int k = 1; k <= 150; ++k) {
            const double k1 = k + 1.0;
            c = -c * static_cast<double>(k) * z / (k1 * k1);
            s += c;
            if (std::norm(c) <= 1e-30 * std::norm(s)) break;
        }
        const std::complex<double> e1 = -0.5772156649015328 - std::log(z) + z * s;
        return std::exp(z) * e1;
    }
    // e^z E1(z) = 1/(z + 1 - 1/(z + 3 - 4/(z + 5 - ...))), evaluated forwards (modified Lentz)
    // until a step changes it by less than the double precision: a few tens of steps here.
    constexpr double tiny = 1e-300;
    std::complex<double> bk = z + 1.0, c = 1.0 / tiny, d = 1.0 / bk, w = d;
    for (int k = 1; k <= 200; ++k) {
        const double an = -static_cast<double>(k) * static_cast<double>(k);
        bk += 2.0;
        d = an * d + bk;
        if (d == 0.0) d = tiny;
        d = 1.0 / d;
        c = bk + an / c;
        if (c == 0.0) c = tiny;
        const std::complex<double> step = c * d;
        w *= step;
        if (std::norm(step - 1.0) < 1e-32) break;
    }
    // The continued fraction gives the mean of the two sides of the cut; add the jump of the
    // side that the sign of Im z names (the upper side for Im z = 0).
    if (a <= 0.0 && std::abs(b) <= 1e-9) {
        const std::complex<double> jump = std::complex<double>(0.0, pi) * std::exp(z);
        w = b < 0.0 ? w + jump : w - jump;
    }
    return w;
}

}  // namespace bremtok::engine
