// Degree trigonometry against numpy, the clamped inverses and the azimuth.
#include "halvane/base/trig.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace halvane::mathgen;

namespace {

// Checks the degree functions and the azimuth routine in double and single precision. Literal
// cases pin the clamped ends, the quadrants and the treatment of tiny arguments, then fixture
// records compare both variants of a function with one double reference. Double results get fixed
// or relative tolerances, while the fixture and azimuth checks of single results scale theirs with
// Ulp_SP of the expected value.
constexpr double Pi = 3.141592653589793;

// Units in the last place of a single-precision value of magnitude v.
double Ulp_SP(double v)
{
    // The absolute value makes nextafter step away from zero for either sign. For 90 the step is
    // 2^-17, about 7.6e-6; for 0 it is the smallest denormal.
    const float f = static_cast<float>(std::abs(v));
    return std::max<double>(std::nextafter(f, 1e30f) - f, std::numeric_limits<float>::denorm_min());
}

}  // namespace

TEST(Trig, ClampedInverses)
{
    // Arguments beyond 1 in magnitude must give the exact end angle, where std::acos would return
    // NaN. In-range arguments may carry rounding from the conversion to degrees, so most of them
    // get a tolerance.
    EXPECT_EQ(Acosd_DP(1.0000001), 0.0);
    EXPECT_EQ(Acosd_DP(-1.5), 180.0);
    EXPECT_NEAR(Acosd_DP(0.5), 60.0, 1e-13);
    EXPECT_EQ(Acosd_DP(1.0), 0.0);
    EXPECT_NEAR(Acosd_DP(-1.0), 180.0, 1e-13);
    EXPECT_NEAR(Asind_DP(1.0), 90.0, 1e-13);
    EXPECT_EQ(Asind_DP(-1.0000001), -90.0);
    EXPECT_EQ(Asind_SP(2.0f), 90.0f);
    EXPECT_EQ(Asind_SP(-2.0f), -90.0f);
    EXPECT_EQ(Acosd_SP(1.5f), 0.0f);
    EXPECT_EQ(Acosd_SP(-1.0000001f), 180.0f);
    EXPECT_FLOAT_EQ(Acosd_SP(-1.0f), 180.0f);
}

TEST(Trig, SpecialAngles)
{
    EXPECT_LT(std::abs(Cosd_SP(90.0f)), 1e-7f);
    EXPECT_EQ(Sind_SP(30.0f), 0.5f);
    EXPECT_NEAR(Atan2d_DP(1, 0), 90.0, 1e-13);
    EXPECT_NEAR(Atan2d_DP(0, -1), 180.0, 1e-13);
    // Both arguments negative must land in the third quadrant as -135, not as 225 or as the 45 a
    // plain quotient would give.
    EXPECT_NEAR(Atan2d_DP(-1, -1), -135.0, 1e-13);
    EXPECT_FLOAT_EQ(Atan2d_SP(-1, -1), -135.0f);
    EXPECT_FLOAT_EQ(Tand_SP(45.0f), 1.0f);
    EXPECT_NEAR(Tand_DP(-45.0), -1.0, 1e-15);
    EXPECT_FLOAT_EQ(Atand_SP(1.0f), 45.0f);
}

TEST(Trig, Azimuth)
{
    struct Case { double a, b; bool deg; double angle; };
    // Tiny arguments count as zero: (5e-6, 5e-6) gives 0 where atan2 gives Pi / 4, and (1, 5e-6)
    // gives Pi / 2 itself, 5e-6 away from atan2 and far outside the 1e-12 tolerance.
    const Case cases[] = {
        {1, 0, false, Pi / 2},      {1, 0, true, 90},         {0, -1, false, Pi},
        {-1, -1, true, -135},       {5e-6, 5e-6, false, 0},   {5e-6, 5e-6, true, 0},
        {1, 5e-6, false, Pi / 2},   {-1, 5e-6, true, -90},    {1, 1, true, 45},
        {1, -2, false, Pi - std::atan(0.5)}, {-3, 1, false, -(Pi / 2 - std::atan(1.0 / 3.0))},
        {0, 1, false, 0},           {0, -2, true, 180},
    };
    for (const Case& c : cases) {
        // 99 is none of the expected angles, so an output left unwritten fails.
        double d = 99;
        Get_Azimuth_DP(c.a, c.b, d, c.deg ? std::optional<std::string_view>("deg") : std::nullopt);
        EXPECT_NEAR(d, c.angle, 1e-12) << c.a << " " << c.b;
        float s = 99;
        Get_Azimuth_SP(static_cast<float>(c.a), static_cast<float>(c.b), s,
                       c.deg ? std::optional<std::string_view>("") : std::nullopt);
        EXPECT_NEAR(s, c.angle, 4 * Ulp_SP(c.angle) + 1e-30) << c.a << " " << c.b;
        if (std::abs(c.b) > 1e-3) {  // away from the small-value threshold it is atan2
            const double want = std::atan2(c.a, c.b) * (c.deg ? 180.0 / Pi : 1.0);
            EXPECT_NEAR(d, want, 1e-12);
        }
    }
}

TEST(Trig, AgainstNumpy)
{
    int count = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("trig.txt", 2459)) {
        std::istringstream s(line);
        std::string fn, a, b, c;
        s >> fn >> a >> b >> c;
        const float x = std::strtof(a.c_str(), nullptr);
        double ref, dp;
        float sp;
        // Single variants: argument reduction in double, so one rounding of the double result;
        // the inverse functions work in single, so a few units.
        double sp_units = 1.0;
        if (fn == "atan2d") {
            const float xx = std::strtof(b.c_str(), nullptr);
            ref = std::strtod(c.c_str(), nullptr);
            dp = Atan2d_DP(x, xx);
            sp = Atan2d_SP(x, xx);
            // Any value above 1 also switches on the absolute 2e-6 allowance in the single check,
            // since a unit in the last place shrinks to almost nothing for angles near zero.
            sp_units = 3.0;
        } else {
            ref = std::strtod(b.c_str(), nullptr);
            // An unknown name leaves the loop pass before dp and sp are read and before the record
            // is counted.
            if (fn == "sind") { dp = Sind_DP(x); sp = Sind_SP(x); }
            else if (fn == "cosd") { dp = Cosd_DP(x); sp = Cosd_SP(x); }
            else if (fn == "tand") { dp = Tand_DP(x); sp = Tand_SP(x); }
            else if (fn == "asind") { dp = Asind_DP(x); sp = Asind_SP(x); sp_units = 3.0; }
            else if (fn == "acosd") { dp = Acosd_DP(x); sp = Acosd_SP(x); sp_units = 3.0; }
            else if (fn == "atand") { dp = Atand_DP(x); sp = Atand_SP(x); sp_units = 3.0; }
            else { ADD_FAILURE() << fn; continue; }
        }
        ++count;
        // The double tolerance is relative: a reference of 60 allows 4.8e-14. For acosd and asind
        // the scale stays at 1 or more, so small angles keep an absolute allowance.
        const double scale = std::max(std::abs(ref), fn == "acosd" || fn == "asind" ? 1.0 : 1e-300);
        EXPECT_NEAR(dp, ref, 8e-16 * scale + 1e-300) << fn << " " << x;
        // Results near zero of sin and cos are as exact as the double reduction makes them.
        EXPECT_NEAR(sp, ref, sp_units * Ulp_SP(ref) + (sp_units > 1 ? 2e-6 : 0.0)) << fn << " " << x;
    }
    EXPECT_GT(count, 2000);
}
