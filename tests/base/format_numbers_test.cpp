// The F and I fields: Put_Real's short route against the exact-digit route, and Iw.m against printf.
#include "halvane/base/format_numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace detail = halvane::io::detail;

namespace {

using detail::Rounding;
using detail::Sign_Mode;

constexpr Rounding Roundings[] = {Rounding::Compatible, Rounding::Nearest_Even};
constexpr Sign_Mode Signs[] = {Sign_Mode::Processor, Sign_Mode::Plus, Sign_Mode::Suppress};

struct F_Check {
    std::string fast, exact;
    long calls = 0;
    long mismatches = 0;

    // Both routes for one field; the first few differences are reported with the field.
    void Run(double x, int w, int d, int scale, Sign_Mode sign, Rounding rm)
    {
        detail::Real_Edit ed;
        ed.kind = 'F';
        ed.w = w;
        ed.d = d;
        ed.scale = scale;
        ed.sign = sign;
        ed.round = rm;
        fast.assign("<");
        exact.assign("<");
        const bool a = detail::Put_Real(fast, x, ed);
        const bool b = detail::Put_F_Exact(exact, x, w, d, scale, sign, rm);
        ++calls;
        if (a != b || fast != exact) {
            if (++mismatches <= 10)
                ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") " << scale << "PF" << w
                              << "." << d << " sign " << static_cast<int>(sign) << " round "
                              << static_cast<int>(rm) << ": short [" << fast << "] " << a << ", exact [" << exact
                              << "] " << b;
        }
    }
};

// Values whose rounding is hardest: halves at each count of decimals (odd multiples of
// 2^-(k+1)) and their neighbours, the doubles nearest decimal halves, powers of ten, the
// edges of the 64-bit integer range, zeros, subnormals, the largest finite values.
std::vector<double> Hard_Values()
{
    std::vector<double> v;
    auto with_neighbours = [&](double x) {
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)})
            if (std::isfinite(y)) v.push_back(y);  // Put_Real writes Inf and NaN by a route of their own
    };
    for (int k = 0; k <= 22; ++k) {
        const double unit = std::ldexp(1.0, -(k + 1));
        for (double odd : {1.0, 3.0, 5.0, 7.0, 9.0, 11.0, 19.0, 21.0, 99.0, 101.0, 12345.0, 999999.0})
            with_neighbours(odd * unit);
        with_neighbours(1.0 + unit);
        with_neighbours(1000.0 + unit);
        with_neighbours(123456789.0 + unit);
    }
    for (int d = 0; d <= 20; ++d) {
        const double p = std::pow(10.0, d);
        for (double n : {0.0, 1.0, 2.0, 4.0, 12.0, 99.0, 314.0, 1000.0, 12344.0, 99999.0})
            with_neighbours((2 * n + 1) / (2 * p));  // nearest doubles to n.5 10^-d
        with_neighbours(1 - 0.5 / p);                // rounds up to 1 at d decimals: a carry
        with_neighbours(9.5 - 0.5 / p);
        with_neighbours(999.5 - 0.5 / p);
    }
    for (int k = -25; k <= 25; ++k) with_neighbours(std::pow(10.0, k));
    for (int k = 50; k <= 70; ++k) with_neighbours(std::ldexp(1.0, k));
    for (double x : {1.005, 2.675, 0.045, 0.125, 0.375, 1.25, 2.5, 3.5, 0.1, 0.2, 0.3, 0.7, 1.0 / 3, 2.0 / 3,
                     18446744073709551615.0, 9223372036854775807.0, 1.8446744073709552e19 / 1e3,
                     1.8446744073709552e19 / 1e7, 9007199254740993.0, 4503599627370497.5})
        with_neighbours(x);
    for (double x : {0.0, DBL_MIN, DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, DBL_MAX, 1e300, 1e-300, 5e-20, 4.9e-20})
        with_neighbours(x);
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);  // -0.0 among them
    return v;
}

TEST(Format_Numbers, F_Short_Route_Matches_Exact_Digits_On_Hard_Values)
{
    F_Check c;
    const std::vector<double> values = Hard_Values();
    int turn = 0;
    for (double x : values) {
        for (int d = 0; d <= 20; ++d) {
            for (Rounding rm : Roundings) {
                // The widths and scales go round in turns: every one meets every kind of value.
                const int w = std::array{0, d + 1, d + 2, d + 3, 12, 24, 64}[turn % 7];
                c.Run(x, w, d, 0, Signs[turn % 3], rm);
                // kP moves the point: p = d + k spans the short route's edges 0 and 19.
                const int k = std::array{-2, 1, 3, -d, 19 - d, 20 - d, -d - 1, 0}[turn % 8];
                const int wk = std::array{0, d + 2, 12, 30, 64}[turn % 5];
                c.Run(x, wk, d, k, Signs[(turn + 1) % 3], rm);
                ++turn;
            }
        }
    }
    // Fields beyond the short route's buffer: wide, many decimals.
    for (double x : {0.5, -1.25, 123.456, 1e19, -0.0})
        for (int w : {0, 65, 70})
            for (int d : {40, 41, 60}) c.Run(x, w, d, 0, Sign_Mode::Processor, Rounding::Compatible);
    EXPECT_EQ(c.mismatches, 0) << "of " << c.calls << " fields";
}

TEST(Format_Numbers, F_Short_Route_Matches_Exact_Digits_On_Random_Values)
{
    std::mt19937_64 gen(20261229);
    std::uniform_int_distribution<int> pick_d(0, 12), pick_pad(-1, 8), pick_scale(-3, 3), pick_kind(0, 5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    F_Check c;
    for (int i = 0; i < 300000; ++i) {
        const int d = pick_d(gen);
        double x = 0;
        switch (pick_kind(gen)) {
        case 0: x = unit(gen) * 1000; break;  // the listing's range
        case 1: x = std::ldexp(unit(gen), static_cast<int>(gen() % 80) - 40); break;
        case 2: x = std::bit_cast<double>(gen()); break;  // any bits (NaN and Inf are skipped)
        case 3: {
            // The double nearest a decimal half at d places, or at one place more or fewer.
            const int dd = std::max(0, d + static_cast<int>(gen() % 3) - 1);
            x = (2.0 * static_cast<double>(gen() % 2000000) + 1) / (2 * std::pow(10.0, dd));
            if (gen() & 1) x = -x;
            break;
        }
        case 4: x = std::ldexp(static_cast<double>(gen() % 100000 * 2 + 1), -(d + 1 + static_cast<int>(gen() % 4)));
            break;  // exact halves
        default: x = std::round(unit(gen) * 1e6) / std::pow(10.0, static_cast<int>(gen() % 8)); break;
        }
        if (!std::isfinite(x)) continue;
        const int pad = pick_pad(gen);
        const int w = pad < 0 ? 0 : d + 1 + pad + static_cast<int>(gen() % 8);
        c.Run(x, w, d, (i & 3) == 0 ? pick_scale(gen) : 0, Signs[i % 3], Roundings[(i >> 2) & 1]);
    }
    EXPECT_EQ(c.mismatches, 0) << "of " << c.calls << " fields";
}

// Iw.m as printf writes the digits: at least m of them (none for 0 with m = 0), the sign
// before, right-justified in w, asterisks when longer.
std::string Integer_Reference(std::int64_t v, int w, int m, Sign_Mode sign)
{
    const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const char* s = v < 0 ? "-" : (sign == Sign_Mode::Plus ? "+" : "");
    char buf[200];
    const int n = std::snprintf(buf, sizeof buf, "%s%.*llu", s, m < 0 ? 1 : m, static_cast<unsigned long long>(a));
    std::string f(buf, static_cast<std::size_t>(n));
    if (w == 0) return f.empty() ? " " : f;
    if (n > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w - n), ' ') + f;
}

TEST(Format_Numbers, Integer_Fields_Match_Printf)
{
    std::vector<std::int64_t> values = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -12345, 2147483647, -2147483647 - 1,
                                        INT64_MAX, INT64_MIN, 999999999999999999, -1000000000000000000};
    std::mt19937_64 gen(7);
    for (int i = 0; i < 200; ++i) values.push_back(static_cast<std::int64_t>(gen()) >> (gen() % 64));
    long bad = 0;
    for (std::int64_t v : values)
        for (int w : {0, 1, 2, 3, 4, 6, 12, 20, 21, 40, 64, 65, 80})
            for (int m : {-1, 0, 1, 3, 5, 19, 20, 40, 63, 64, 70})
                for (Sign_Mode sign : Signs) {
                    std::string got = "<";
                    detail::Put_Integer(got, v, w, m, sign);
                    const std::string want = "<" + Integer_Reference(v, w, m, sign);
                    if (got != want && ++bad <= 10)
                        ADD_FAILURE() << v << " I" << w << "." << m << " sign " << static_cast<int>(sign) << ": ["
                                      << got << "] want [" << want << "]";
                }
    EXPECT_EQ(bad, 0);
}

}  // namespace
