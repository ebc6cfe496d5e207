// The vector exponential against the C library's double exp at every float of both callers'
// ranges, g in [-87, 104]: within 1 ulp up to 87, held or cut to 0 beyond (the cut form, for
// g >= 0, the held one below 87 bit for bit), a float and a lane alike.
#include "halvane/base/vector_exp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace {

namespace ve = halvane::vector_exp;

struct Sweep {
    double worst = 0.0;          // in units of the last place of exp(-g)
    float worst_at = 0.0f;
    std::uint64_t mismatched = 0;  // a lane apart from its float, Zero apart from Held, or a bound missed
};

// Every float from the bit pattern lo up to hi (of one sign), eight at a time.
Sweep Sweep_Floats(std::uint32_t lo, std::uint32_t hi)
{
    Sweep s;
    const float held_low = ve::Exp_Minus(87.0f);
    for (std::uint32_t b0 = lo; b0 <= hi; b0 += 8) {
        ve::V8 g;
        for (int l = 0; l < 8; ++l) g[l] = std::bit_cast<float>(std::min(b0 + static_cast<std::uint32_t>(l), hi));
        const ve::V8 held = ve::Exp_Minus(g), zero = ve::Exp_Minus<ve::Beyond::Zero>(g);
        for (int l = 0; l < 8; ++l) {
            const float x = g[l], v = held[l];
            const bool beyond = !(x < 87.0f);
            if (std::bit_cast<std::uint32_t>(ve::Exp_Minus(x)) != std::bit_cast<std::uint32_t>(v)) ++s.mismatched;
            const bool zero_range = !std::signbit(x);  // Zero serves g >= 0
            if (zero_range &&
                (beyond ? zero[l] != 0.0f : std::bit_cast<std::uint32_t>(zero[l]) != std::bit_cast<std::uint32_t>(v)))
                ++s.mismatched;
            if (x > 87.0f) {
                if (v != held_low) ++s.mismatched;
                continue;
            }
            const double ref = std::exp(-static_cast<double>(x));
            // The spacing of floats in the binade of ref: its exponent field less 23.
            const double ulp = std::bit_cast<double>((std::bit_cast<std::uint64_t>(ref) >> 52 << 52) - (23ull << 52));
            const double e = std::abs(v - ref) / ulp;
            if (e > s.worst) {
                s.worst = e;
                s.worst_at = x;
            }
        }
    }
    return s;
}

TEST(VectorExp, EveryFloatOfBothRangesWithinOneUlp)
{
    // The positive floats up to 104 and the negative ones down to -87, in slices over the cores.
    const std::uint32_t top = std::bit_cast<std::uint32_t>(104.0f), bottom = std::bit_cast<std::uint32_t>(-87.0f);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    constexpr std::uint32_t Slices = 16;
    for (std::uint32_t i = 0; i < Slices; ++i) {
        ranges.push_back({top / Slices * i, i + 1 == Slices ? top : top / Slices * (i + 1) - 1});
        const std::uint32_t n = bottom - 0x80000000u;
        ranges.push_back({0x80000000u + n / Slices * i, i + 1 == Slices ? bottom : 0x80000000u + n / Slices * (i + 1) - 1});
    }
    std::vector<Sweep> results(ranges.size());
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&, w] {
            for (std::size_t i = w; i < ranges.size(); i += workers) results[i] = Sweep_Floats(ranges[i].first, ranges[i].second);
        });
    for (std::thread& t : pool) t.join();
    Sweep all;
    for (const Sweep& s : results) {
        all.mismatched += s.mismatched;
        if (s.worst > all.worst) {
            all.worst = s.worst;
            all.worst_at = s.worst_at;
        }
    }
    EXPECT_EQ(all.mismatched, 0u);
    EXPECT_LE(all.worst, 1.0) << "at g = " << all.worst_at;
}

TEST(VectorExp, BoundsAndExactValues)
{
    EXPECT_EQ(ve::Exp_Minus(0.0f), 1.0f);
    EXPECT_EQ(ve::Exp_Minus(-0.0f), 1.0f);
    // Held at the bounds on either side; Zero cut above.
    EXPECT_EQ(ve::Exp_Minus(-1.0e30f), ve::Exp_Minus(-87.0f));
    EXPECT_EQ(ve::Exp_Minus(1.0e30f), ve::Exp_Minus(87.0f));
    EXPECT_EQ(ve::Exp_Minus<ve::Beyond::Zero>(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(ve::Exp_Minus<ve::Beyond::Zero>(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(ve::Exp_Minus<ve::Beyond::Zero>(-std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_TRUE(std::isfinite(ve::Exp_Minus(-87.0f)));
    EXPECT_GE(ve::Exp_Minus(87.0f), std::numeric_limits<float>::min());
}

}  // namespace
