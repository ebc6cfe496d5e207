// The vector sine and cosine against long double sinl and cosl over the reduced range and far
// beyond: within 1 ulp up to 2^20, the library's own values past it, a double and a lane alike.
#include "halvane/base/vector_sincos.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

namespace vs = halvane::vector_sincos;

// The error of v in units of the last place of the double nearest ref.
double Ulps(double v, long double ref)
{
    const double r = static_cast<double>(ref);
    const double ulp = r == 0.0 ? std::numeric_limits<double>::denorm_min() : std::nextafter(std::fabs(r), INFINITY) - std::fabs(r);
    return static_cast<double>(std::fabs(static_cast<long double>(v) - ref) / ulp);
}

TEST(VectorSinCos, WithinOneUlpUpToTheLimitAndALaneIsADouble)
{
    // Evenly spread points with an irrational step, so every quadrant and fraction is met.
    for (const double range : {1.0, 7.0, 100.0, 1048576.0}) {
        double worst = 0.0;
        long mismatched = 0;
        const int n = 1 << 18;
        for (int i = 0; i < n; i += 4) {
            vs::V4 x;
            for (int l = 0; l < 4; ++l) x[l] = range * (2.0 * std::fmod((i + l) * 0.6180339887498949, 1.0) - 1.0);
            vs::V4 s, c;
            vs::Sin_Cos(x, s, c);
            for (int l = 0; l < 4; ++l) {
                double ss = 0, cc = 0;
                vs::Sin_Cos(x[l], ss, cc);
                if (std::bit_cast<std::uint64_t>(ss) != std::bit_cast<std::uint64_t>(s[l]) ||
                    std::bit_cast<std::uint64_t>(cc) != std::bit_cast<std::uint64_t>(c[l]))
                    ++mismatched;
                const long double xl = x[l];
                worst = std::max({worst, Ulps(ss, std::sin(xl)), Ulps(cc, std::cos(xl))});
            }
        }
        EXPECT_LE(worst, 1.0) << range;
        EXPECT_EQ(mismatched, 0) << range;
    }
}

TEST(VectorSinCos, ZerosLimitsAndBeyond)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> xs = {0.0, -0.0, 1e-300, -1e-20, 1048576.0, -1048576.0, 1048577.5, -3e7, 1e300, inf, -inf, nan};
    for (const double x : xs) {
        double s = 0, c = 0;
        vs::Sin_Cos(x, s, c);
        vs::V4 sv, cv;
        vs::Sin_Cos(vs::V4{x, 0.5, x, -x}, sv, cv);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sv[0]), std::bit_cast<std::uint64_t>(s)) << x;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cv[2]), std::bit_cast<std::uint64_t>(c)) << x;
        if (!(std::fabs(x) <= 1048576.0)) {
            // Past the limit the library's values, NaN for infinities and NaN.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(s), std::bit_cast<std::uint64_t>(std::sin(x))) << x;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(std::cos(x))) << x;
        } else if (std::fabs(x) < 1e-8) {
            // sin x = x to the last bit (its sign too), cos x = 1.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(s), std::bit_cast<std::uint64_t>(x)) << x;
            EXPECT_EQ(c, 1.0) << x;
        }
    }
    // Near the multiples of pi/2 the reduction keeps the small values' digits.
    for (const double x : {3.141592653589793, 1.5707963267948966, 6.283185307179586, 314159.2653589793}) {
        double s = 0, c = 0;
        vs::Sin_Cos(x, s, c);
        EXPECT_LE(Ulps(s, std::sin(static_cast<long double>(x))), 1.0) << x;
        EXPECT_LE(Ulps(c, std::cos(static_cast<long double>(x))), 1.0) << x;
    }
}

}  // namespace
