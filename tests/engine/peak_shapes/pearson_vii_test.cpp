// Pearson VII constants against the exact normalisation (scipy), and the asymmetry functions.
#include "refinement/engine/peak_shapes/pearson_vii.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/profile_checks.h"
#include "refinement/engine/peak_shapes/profile_state.h"

using namespace bremtok::engine;
using bremtok_test::Central_Difference;
using bremtok_test::Fixture_Rows;

namespace {

Pearson_VII_Constants Constants(float m)
{
    Pearson_VII_Constants c;
    EXPECT_TRUE(Set_Pearson_VII(m, c)) << m;
    return c;
}

// ln of the unit-FWHM profile at x = (delta/H)^2.
double Ln_Profile(float m, float x)
{
    const Pearson_VII_Constants c = Constants(m);
    return std::log(static_cast<double>(c.PVII_NORM)) - m * std::log1p(static_cast<double>(c.PVII_4W2) * x);
}

// Error bound of PVII_DLNC (d ln norm/dm), set by the tables: R'(f)/R(f) at the fractional
// part f in [0.6, 1.6) carries the 4-digit rounding of R' and the interpolation between the
// nodes, largest where R(f) is small and steep (f near 0.6), and the recurrence adds exact terms only.
double Dlnc_Bound(float m)
{
    const float f = m - static_cast<float>(static_cast<int>(m - 0.6f));
    return f < 0.65f ? 1.5e-2 : (f < 1.0f ? 2e-3 : 3e-4);
}

}  // namespace

TEST(PearsonVII, EdgeCases)
{
    const Pearson_VII_Constants one = Constants(1.0f);  // the Lorentzian
    EXPECT_FLOAT_EQ(one.PVII_ROOT, 1.0f);
    EXPECT_FLOAT_EQ(one.PVII_4W2, 4.0f);
    EXPECT_FLOAT_EQ(one.PVII_4MW2, 4.0f);
    EXPECT_NEAR(one.PVII_NORM, 0.63662f, 2e-6f);
    struct Case {
        float m, ratio;  // Gamma(m) / Gamma(m - 1/2) as the table and recurrence give it
    };
    const Case cases[] = {{0.6f, 0.156535f}, {1.6f, 0.156535f * 0.6f / 0.1f}, {1.0f, 0.564190f}};
    for (const Case& c : cases) {
        const Pearson_VII_Constants k = Constants(c.m);
        const float w = std::sqrt(std::exp2(1.0f / c.m) - 1.0f);
        EXPECT_NEAR(k.PVII_NORM, 2.0f * w * c.ratio / 1.7724538f, 2e-6f) << c.m;
    }
}

TEST(PearsonVII, RefusedExponents)
{
    Pearson_VII_Constants c;
    c.PVII_NORM = -9.0f;
    for (float m : {0.59f, 0.0f, -3.0f, NAN, INFINITY, 2e6f}) {
        EXPECT_FALSE(Set_Pearson_VII(m, c)) << m;
        EXPECT_TRUE(Profile_Error);
        EXPECT_EQ(Profile_Error_Message.str().substr(0, Pearson_VII_Stop_Text.size()), Pearson_VII_Stop_Text);
        EXPECT_EQ(c.PVII_NORM, -9.0f);  // untouched
    }
    EXPECT_TRUE(Set_Pearson_VII(0.6f, c));
    EXPECT_FALSE(Profile_Error);
}

TEST(PearsonVII, NormalisationAndFwhmAgainstScipy)
{
    for (const auto& r : Fixture_Rows("pearson_vii.txt")) {
        const float m = static_cast<float>(r[0]);
        const Pearson_VII_Constants c = Constants(m);
        // Unit area: the tabulated gamma ratio (6 digits, a cubic between nodes 0.02 apart on the
        // ratios and their 4-digit derivatives) is worst between the first two nodes, which also
        // serve m = 1.6 to 1.62, 2.6 ...
        EXPECT_NEAR(c.PVII_NORM, r[1], 1e-3 * r[1]) << m;
        EXPECT_NEAR(c.PVII_DLNC, r[2], Dlnc_Bound(m)) << m;
        // Half height at delta = H/2.
        EXPECT_NEAR(std::pow(1.0 + c.PVII_4W2 * 0.25, -static_cast<double>(m)), 0.5, 1e-5) << m;
        EXPECT_FLOAT_EQ(c.PVII_4MW2, m * c.PVII_4W2);
        EXPECT_FLOAT_EQ(c.PVII_ROOT * c.PVII_ROOT * 4.0f, c.PVII_4W2);
    }
}

TEST(PearsonVII, DerivativesAgainstCentralDifferences)
{
    // exponents between table nodes, so that m +- 0.005 stays in one interpolation interval
    for (float m : {0.77f, 1.31f, 2.47f, 7.09f})
        for (float x : {0.0f, 0.2f, 1.0f, 6.0f}) {
            const Pearson_VII_Constants c = Constants(m);
            const float w = 1.0f + c.PVII_4W2 * x;
            // by m: PVII_DLNC - ln(1 + 4w^2 x) + PVII_DMCOEF x / (1 + 4w^2 x)
            const double dm = c.PVII_DLNC - std::log(w) + c.PVII_DMCOEF * x / w;
            const double nm = Central_Difference([&](float v) { return Ln_Profile(v, x); }, m, 0.005f);
            // the interpolated ratio has the interpolated derivative as its own slope
            EXPECT_NEAR(dm, nm, 2e-3 * std::abs(nm) + 2e-4) << m << " " << x;
            // by x: -PVII_4MW2 / (1 + 4w^2 x)
            const double nx = Central_Difference([&](float v) { return Ln_Profile(m, v); }, x, 1e-3f);
            EXPECT_NEAR(-c.PVII_4MW2 / w, nx, 1e-3 * std::abs(nx) + 1e-4) << m << " " << x;
        }
}

TEST(PearsonVII, AsymmetryFunctions)
{
    float fa = -1, fb = -1;
    Asymmetry_Fa_Fb(0.0f, fa, fb);
    EXPECT_EQ(fa, 0.0f);
    EXPECT_EQ(fb, 0.0f);
    Asymmetry_Fa_Fb(1.0f, fa, fb);
    EXPECT_NEAR(fa, 0.735759f, 1e-6f);
    EXPECT_FLOAT_EQ(fb, fa);
    for (float z : {-2.0f, -0.4f, 0.7f, 3.0f}) {
        Asymmetry_Fa_Fb(z, fa, fb);
        const double a = 2.0 * z * std::exp(-static_cast<double>(z) * z);
        EXPECT_NEAR(fa, a, 3e-7 * std::abs(a)) << z;
        EXPECT_NEAR(fb, (4.0 * z * z - 3.0) * a, 1e-6 * std::abs((4.0 * z * z - 3.0) * a)) << z;
        float fa2 = 0, fb2 = 0;
        Asymmetry_Fa_Fb(-z, fa2, fb2);
        EXPECT_EQ(fa2, -fa);  // both odd in z
        EXPECT_EQ(fb2, -fb);
    }
}
