// erfc, its derivative and exp(z) E1(z) against scipy and mpmath references, with the edge cases.
#include "refinement/engine/peak_shapes/complex_special_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "engine/profile_checks.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Rows;

TEST(ComplexSpecialFunctions, ErfcAgainstScipy)
{
    for (const auto& r : Fixture_Rows("erfc.txt")) {
        const double x = r[0], ref = r[1];
        // The rational approximation is good to 1.2e-7 relative, also deep in the tail.
        EXPECT_NEAR(Erfc_Dp(x), ref, 1.2e-7 * ref) << x;
        // Single precision: the float exponent -x^2 - 1.27 + P carries an absolute rounding
        // error of about x^2 ulp(1), which the exponential turns into a relative one.
        const float xf = static_cast<float>(x);
        if (ref > 1e-37) {
            EXPECT_NEAR(Erfc(xf), ref, (4e-7 + 1.2e-7 * x * x) * ref) << x;
        }
    }
}

TEST(ComplexSpecialFunctions, ErfcEdgeCases)
{
    EXPECT_NEAR(Erfc_Dp(0.0), 1.00000003, 5e-9);  // the coefficients sum to 1.26551226
    EXPECT_NEAR(Erfc_Dp(1.0), 0.1572992122, 1e-10);
    EXPECT_NEAR(Erfc_Dp(2.0), 0.0046777350, 1e-10);
    EXPECT_NEAR(Erfc_Dp(-1.0), 1.8427007878, 1e-10);
    for (double x : {0.3, 1.7, 4.0, 11.0}) EXPECT_EQ(Erfc_Dp(-x), 2.0 - Erfc_Dp(x)) << x;
    EXPECT_EQ(Erfc_Dp(40.0), 0.0);
    EXPECT_EQ(Erfc_Dp(-40.0), 2.0);
    EXPECT_EQ(Erfc(30.0f), 0.0f);
    EXPECT_EQ(Erfc(-30.0f), 2.0f);
    EXPECT_EQ(Erfc_Dp(INFINITY), 0.0);
    EXPECT_EQ(Erfc_Dp(-INFINITY), 2.0);
}

TEST(ComplexSpecialFunctions, ErfcDerivativeAndProducts)
{
    // Away from 0, where the approximation jumps by 6e-8 (1.00000003 against 0.99999997), the
    // exact derivative is that of the approximation to 3e-6.
    for (double x : {-3.0, -0.5, 0.02, 0.25, 1.0, 2.5, 6.0}) {
        const double h = 1e-5;
        const double num = (Erfc_Dp(x + h) - Erfc_Dp(x - h)) / (2 * h);
        EXPECT_NEAR(Erfc_Deriv_Dp(x), num, 3e-6 * std::abs(num) + 1e-12) << x;
        EXPECT_NEAR(Erfc_Deriv_Dp(x), -2.0 / std::sqrt(M_PI) * std::exp(-x * x), 1e-12) << x;
        EXPECT_NEAR(Erfc_Deriv(static_cast<float>(x)), Erfc_Deriv_Dp(x), 2e-7 * std::abs(Erfc_Deriv_Dp(x)) + 1e-30)
            << x;
        EXPECT_EQ(Exp_Erfc_Dp(0.0, x), Erfc_Dp(x)) << x;
        EXPECT_EQ(Exp_Erfc_Deriv_Dp(0.0, x), Erfc_Deriv_Dp(x)) << x;
    }
    // exp(u) erfc(y) where erfc(y) itself is far below the double range: the product is the
    // Gaussian factor over y sqrt(pi) (erfc(y) ~ exp(-y^2) / (y sqrt(pi)) (1 - 1/(2y^2))).
    for (double y : {26.0, 30.0, 100.0, 1e4}) {
        const double u = y * y - 0.5;
        const double ref = std::exp(-0.5) / (y * std::sqrt(M_PI)) * (1 - 1 / (2 * y * y) + 3 / (4 * y * y * y * y));
        EXPECT_NEAR(Exp_Erfc_Dp(u, y), ref, 1.2e-7 * ref) << y;
        EXPECT_NEAR(Exp_Erfc_Deriv_Dp(u, y), -2.0 / std::sqrt(M_PI) * std::exp(-0.5), 1e-12) << y;
    }
}

TEST(ComplexSpecialFunctions, ExpE1AgainstMpmath)
{
    for (const auto& r : Fixture_Rows("exp_e1.txt")) {
        const std::complex<double> z(r[0], r[1]), ref(r[2], r[3]);
        const std::complex<double> v = Complex_Exp_E1(z);
        ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag())) << z;
        // Worst (1.2e-7) by the continued fraction just beyond |z| = 20 next to the negative
        // real axis, 1.7e-8 by the series at |z| = 10 on the positive axis; else below 1e-11.
        EXPECT_LE(std::abs(v - ref), 2e-7 * std::abs(ref)) << z << " " << v << " " << ref;
    }
}

TEST(ComplexSpecialFunctions, ExpE1EdgeCases)
{
    EXPECT_EQ(Complex_Exp_E1({0.0, 0.0}), std::complex<double>(1e300, 0.0));
    // On the negative real axis the imaginary part is -pi exp(z) (upper side), by the series
    // below |z| = 20 and by the continued fraction with its correction beyond.
    for (double a : {-15.0, -25.0}) {
        const std::complex<double> v = Complex_Exp_E1({a, 0.0});
        EXPECT_NEAR(v.imag(), -M_PI * std::exp(a), 1e-12 * std::exp(a)) << a;
        EXPECT_EQ(Complex_Exp_E1({a, -0.0}), v) << a;
        // Just below the cut the jump changes sign (the slope along the axis adds 0.4% at -25).
        EXPECT_NEAR(Complex_Exp_E1({a, -1e-10}).imag(), M_PI * std::exp(a), 1e-2 * M_PI * std::exp(a)) << a;
    }
    // Large arguments: the asymptotic series 1/z - 1/z^2 + 2/z^3 - 6/z^4, with no overflow.
    for (const std::complex<double> z : {std::complex<double>(1e8, 0), {-1e8, 3.0}, {0.0, 1e9}, {-800.0, 1e-3},
                                         {3e5, -4e5}}) {
        const std::complex<double> v = Complex_Exp_E1(z), w = 1.0 / z;
        EXPECT_LE(std::abs(v - (w - w * w + 2.0 * w * w * w - 6.0 * w * w * w * w)), 1e-10 * std::abs(w)) << z;
    }
}
