// Bessel functions and the error function against scipy references and their edge cases.
#include "halvane/base/special_functions.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace halvane::mathgen;

namespace {

struct Row {
    int n = 0;
    float x = 0;
    double ref = 0;
};

std::vector<Row> Read_Rows(const std::string& name, std::size_t expected, bool with_order)
{
    std::vector<Row> rows;
    for (const std::string& line : bremtok_test::Fixture_Lines(name, expected)) {
        std::istringstream s(line);
        Row r;
        std::string x, ref;
        if (with_order) s >> r.n;
        s >> x >> ref;
        r.x = std::strtof(x.c_str(), nullptr);
        r.ref = std::strtod(ref.c_str(), nullptr);
        rows.push_back(r);
    }
    return rows;
}

// Single-precision accuracy of a Bessel value: absolute near the zeros, relative elsewhere.
// For |x| >= 8 the phase x - pi/4 is formed in single, so the bound grows with the spacing of
// floats near x (times the amplitude sqrt(2 / (pi x))).
double Bessel_Bound(float x, double ref)
{
    const double ax = std::abs(x);
    double bound = 5e-7 * std::abs(ref) + 2e-7;
    if (ax >= 8.0) {
        const float fx = static_cast<float>(ax);
        bound += std::sqrt(2.0 / (3.141592653589793 * ax)) * (std::nextafter(fx, 1e30f) - fx);
    }
    return bound;
}

}  // namespace

TEST(SpecialFunctions, BesselEdgeCases)
{
    EXPECT_EQ(Bessel_J0(0.0f), 1.0f);
    EXPECT_EQ(Bessel_J0(1e-6f), 1.0f);
    EXPECT_EQ(Bessel_J0(-9e-6f), 1.0f);
    EXPECT_EQ(Bessel_J1(0.0f), 0.0f);
    EXPECT_EQ(Bessel_J1(-9e-6f), -4.5e-6f);  // x / 2, not a flat 0
    for (float x : {0.3f, 5.0f, 7.99f, 8.0f, 8.01f, 30.0f, 123.4f}) {
        EXPECT_EQ(Bessel_J1(-x), -Bessel_J1(x)) << x;
        EXPECT_EQ(Bessel_J0(-x), Bessel_J0(x)) << x;
        EXPECT_EQ(Bessel_Jn(0, x), Bessel_J0(x)) << x;
        EXPECT_EQ(Bessel_Jn(1, x), Bessel_J1(x)) << x;
        EXPECT_EQ(Bessel_Jn(1, -x), Bessel_J1(-x)) << x;
        EXPECT_EQ(Bessel_Jn(2, -x), Bessel_Jn(2, x)) << x;
    }
    EXPECT_EQ(Bessel_Jn(2, 0.0f), 0.0f);
    EXPECT_EQ(Bessel_Jn(3, -5.0f), -Bessel_Jn(3, 5.0f));  // upward recurrence
    EXPECT_EQ(Bessel_Jn(3, -1.0f), -Bessel_Jn(3, 1.0f));  // downward recurrence
    // A negative order by J_{-n} = (-1)^n J_n.
    EXPECT_EQ(Bessel_Jn(-3, 2.5f), -Bessel_Jn(3, 2.5f));
    EXPECT_EQ(Bessel_Jn(-2, 2.5f), Bessel_Jn(2, 2.5f));
    EXPECT_EQ(Bessel_Jn(-1, 2.5f), -Bessel_J1(2.5f));
    EXPECT_EQ(Bessel_Jn(-2147483647 - 1, 0.5f), 0.0f);  // far below the single range
    EXPECT_EQ(Bessel_Jn(2147483647, 100.0f), 0.0f);
}

TEST(SpecialFunctions, BesselAgainstScipy)
{
    const std::vector<Row> rows = Read_Rows("bessel.txt", 4461, true);
    ASSERT_GT(rows.size(), 4000u);
    for (const Row& r : rows) {
        const float v = r.n == 0 ? Bessel_J0(r.x) : r.n == 1 ? Bessel_J1(r.x) : Bessel_Jn(r.n, r.x);
        const double err = std::abs(v - r.ref);
        // The recurrences of J_n carry the errors of J0 and J1 a few units further.
        const double bound = (r.n >= 2 ? 2.0 : 1.0) * Bessel_Bound(r.x, r.ref);
        EXPECT_LE(err, bound) << "n=" << r.n << " x=" << r.x << " ref=" << r.ref << " got=" << v;
    }
}

TEST(SpecialFunctions, ErfEdgeCases)
{
    EXPECT_EQ(Erf_SP(0.0f), 0.0f);
    EXPECT_EQ(Erf_SP(6.0f), 1.0f);
    EXPECT_EQ(Erf_SP(-6.0f), -1.0f);
    EXPECT_EQ(Erf_SP(5.8f), 1.0f);
    EXPECT_TRUE(std::isnan(Erf_SP(std::nanf(""))));
    // Continuity across the boundaries of the rational forms.
    for (float b : {0.5f, 4.0f, 5.8f}) {
        const float below = std::nextafter(b, 0.0f);
        const float above = std::nextafter(b, 10.0f);
        EXPECT_NEAR(Erf_SP(below), Erf_SP(b), 2e-7f) << b;
        EXPECT_NEAR(Erf_SP(above), Erf_SP(b), 2e-7f) << b;
        EXPECT_EQ(Erf_SP(-b), -Erf_SP(b)) << b;
    }
}

TEST(SpecialFunctions, ErfAgainstScipy)
{
    const std::vector<Row> rows = Read_Rows("erf.txt", 1024, false);
    ASSERT_GT(rows.size(), 1000u);
    for (const Row& r : rows) {
        const float v = Erf_SP(r.x);
        const double err = std::abs(v - r.ref);
        const double bound = 2.4e-7 * std::abs(r.ref) + 1e-30;  // two units in the last place
        EXPECT_LE(err, bound) << "x=" << r.x << " ref=" << r.ref << " got=" << v;
    }
}
