// Splines against scipy's CubicSpline (clamped, natural, chord ends) and the smoothing rules.
#include "halvane/base/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

// Checks spline and binomial smoothing routines on plain float vectors. A spline takes two steps:
// second derivatives are solved from the knots and end conditions, then y2 goes with the same x, y
// and n to the interpolation or slope routine. One test compares both steps with stored reference
// arrays; the others use small inputs made by hand. Errors show in the shared Math_Error, which
// must be cleared before a call whose outcome is read from it.
TEST(Spline, AgainstCubicSpline)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_spline.txt", 4)) {
        SCOPED_TRACE(c.label);
        const std::vector<float> x = c["x"].floats();
        const std::vector<float> y = c["y"].floats();
        const std::vector<float> t = c["t"].floats();
        const int n = static_cast<int>(x.size());
        const float yp1 = static_cast<float>(c["yp"][0]);
        const float ypn = static_cast<float>(c["yp"][1]);
        struct End { const char* name; float yp1, ypn; bool chord; };
        // Natural ends are requested through slopes above 1e30, too large to be real ones. The
        // chord routine takes no slopes, so the two zeros in its row are not used.
        const End ends[] = {{"clamped", yp1, ypn, false}, {"natural", 2e30f, 3e30f, false}, {"chord", 0, 0, true}};
        for (const End& e : ends) {
            SCOPED_TRACE(e.name);
            std::vector<float> y2(n);
            if (e.chord)
                Spline_Second_Derivatives_Chord(x, y, n, y2);
            else
                Spline_Second_Derivatives(x, y, n, e.yp1, e.ypn, y2);
            const auto& ref_y2 = c[std::string(e.name) + "_y2"];
            // The factor 1 + |ref| makes the tolerance absolute near zero and relative for large
            // values: 2e-4 at 0, 2e-2 at 99.
            for (int i = 0; i < n; ++i) EXPECT_NEAR(y2[i], ref_y2[i], 2e-4 * (1 + std::fabs(ref_y2[i])));
            const auto& ref = c[std::string(e.name) + "_values"];
            for (std::size_t k = 0; k < t.size(); ++k) {
                float v = 0;
                Spline_Interpolate(x, y, y2, n, t[k], v);
                EXPECT_NEAR(v, ref[static_cast<int>(k)], 2e-5 * (1 + std::fabs(ref[static_cast<int>(k)])));
            }
            if (std::string(e.name) == "natural") {
                std::vector<float> d(n);
                Spline_First_Derivative(x, y, n, y2, d);
                const auto& slopes = c["natural_slopes"];
                for (int i = 0; i < n; ++i) EXPECT_NEAR(d[i], slopes[i], 2e-3 * (1 + std::fabs(slopes[i])));
            }
        }
    }
}

TEST(Spline, SmallExactCases)
{
    const std::vector<float> x = {0, 1, 2, 3};
    const std::vector<float> sq = {0, 1, 4, 9};
    std::vector<float> y2(4);
    // The slopes of x * x at the ends are 0 and 6. With them the spline is the parabola itself, so
    // y2 is 2 at each knot.
    Spline_Second_Derivatives(x, sq, 4, 0.0f, 6.0f, y2);
    for (float v : y2) EXPECT_NEAR(v, 2.0f, 1e-5f);
    float v = 0;
    Spline_Interpolate(x, sq, y2, 4, 1.5f, v);
    EXPECT_NEAR(v, 2.25f, 1e-5f);
    Spline_Interpolate(x, sq, y2, 4, 2.0f, v);
    EXPECT_FLOAT_EQ(v, 4.0f);

    std::vector<float> d(4);
    Spline_First_Derivative(x, sq, 4, std::vector<float>{2, 2, 2, 2}, d);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(d[i], 2.0f * i, 1e-5f);
    const std::vector<float> line = {1, 3, 5, 7};
    Spline_First_Derivative(x, line, 4, std::vector<float>(4, 0.0f), d);
    for (float s : d) EXPECT_NEAR(s, 2.0f, 1e-6f);
    Spline_Second_Derivatives_Chord(x, line, 4, y2);
    for (float s : y2) EXPECT_NEAR(s, 0.0f, 1e-6f);
}

TEST(Spline, NaturalThresholdIsStrict)
{
    const std::vector<float> x = {0, 1, 2, 3};
    const std::vector<float> y = {0, 1, 0, 1};
    std::vector<float> y2(4);
    Spline_Second_Derivatives(x, y, 4, 2e30f, 2e30f, y2);
    EXPECT_EQ(y2[0], 0.0f);
    EXPECT_EQ(y2[3], 0.0f);
    // Exactly 1e30 still counts as a slope, so the end value is no longer forced to zero.
    Spline_Second_Derivatives(x, y, 4, 1e30f, 1e30f, y2);
    EXPECT_NE(y2[0], 0.0f);
}

TEST(Spline, ShortArraysAreReported)
{
    Clear_Math_Error();
    // y2 has room for two values while n is 3; the -1 fill shows that the failing call leaves the
    // output untouched.
    std::vector<float> x = {0, 1, 2}, y = {0, 1, 2}, y2(2, -1.0f);
    Spline_Second_Derivatives(x, y, 3, 0, 0, y2);
    EXPECT_TRUE(Math_Error);
    EXPECT_EQ(y2, (std::vector<float>{-1.0f, -1.0f}));
}

TEST(Smoothing, BinomialWeights)
{
    std::vector<float> c(10, 4.0f);
    Smooth_Binomial(c, 10, 1);
    for (float v : c) EXPECT_NEAR(v, 4.0f, 1e-6f);

    std::vector<float> y(12, 0.0f);
    y[5] = 32.0f;
    Smooth_Binomial(y, 12, 1);
    // The weights are 1, 5, 10, 0, 10, 5, 1, so the spike vanishes from its own index. Index 2
    // lacks its third left neighbour, whose weight leaves the divisor: 32 * 1 / 31. Index 8 has
    // all six and gives 32 / 32 = 1.
    const std::vector<float> expect = {0, 0, 32.0f / 31.0f, 5, 10, 0, 10, 5, 1, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(y[i], expect[i], 1e-5f) << i;
}

TEST(Smoothing, SeparateOutputAndPasses)
{
    std::vector<float> y = {1, 5, 2, 8, 3, 9, 4, 7, 1, 6};
    const std::vector<float> original = y;
    std::vector<float> ys(10, 0.0f);
    Smooth_Binomial(y, 10, 2, std::span<float>(ys));
    EXPECT_EQ(y, original);
    std::vector<float> inplace = y;
    Smooth_Binomial(inplace, 10, 2);
    EXPECT_EQ(ys, inplace);
    std::vector<float> same = y;
    Smooth_Binomial(same, 10, 0);
    EXPECT_EQ(same, original);
    // Fewer than six points: the weights of the missing neighbours are dropped.
    std::vector<float> three = {0, 3, 0};
    Smooth_Binomial(three, 3, 1);
    // Only the neighbours weighted 10 and 5 exist here, so the result is 30 / 15 = 2.
    EXPECT_NEAR(three[0], 10.0f * 3 / 15, 1e-6f);
    EXPECT_NEAR(three[1], 0.0f, 1e-6f);
}
