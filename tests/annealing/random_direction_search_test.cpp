// The random-direction descent: convergence on a weighted quadratic, the exact cost of a start
// at the minimum, fixed and pinned parameters, periodic limits.
#include "halvane/annealing/search/random_direction_search.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/annealing/search/state_vectors.h"

namespace {

namespace sa = halvane::annealing;

constexpr std::array<float, 4> Centre{0.75f, -1.25f, 2.0f, 0.3f};
constexpr std::array<float, 4> Weight{1.0f, 4.0f, 0.5f, 9.0f};

struct Quadratic {
    int calls = 0;
    std::vector<std::vector<float>> seen;
    void operator()(std::span<const float> v, float& cost)
    {
        ++calls;
        seen.emplace_back(v.begin(), v.end());
        cost = 0.0f;
        for (std::size_t k = 0; k < Centre.size(); ++k) cost += Weight[k] * (v[k] - Centre[k]) * (v[k] - Centre[k]);
    }
};

struct Limits {
    std::vector<float> low = std::vector<float>(4, -5.0f), high = std::vector<float>(4, 5.0f);
    std::vector<std::int32_t> bcond = std::vector<std::int32_t>(4, 0), codes = std::vector<std::int32_t>(4, 1);
};

float Distance(std::span<const float> v)
{
    float d = 0.0f;
    for (std::size_t k = 0; k < Centre.size(); ++k) d += (v[k] - Centre[k]) * (v[k] - Centre[k]);
    return std::sqrt(d);
}

void Seed(std::int32_t s)
{
    const std::array<std::int32_t, 1> seed{s};
    sa::Set_SimAnn_Seed(seed);
}

TEST(AnnealingRandomDirections, FindsTheMinimumOfAWeightedQuadratic)
{
    for (std::int32_t s : {1, 2, 3, 4, 5}) {
        Seed(s);
        Quadratic q;
        Limits l;
        std::vector<float> v(4, 0.0f);
        float cost = -1.0f;
        sa::Random_Direction_Search(q, 4, v, cost, l.low, l.high, l.bcond, l.codes);
        EXPECT_LT(Distance(v), 1.0e-3f) << "seed " << s;
        float again = 0.0f;
        Quadratic check;
        check(v, again);
        EXPECT_EQ(cost, again);  // the cost returned is the cost of v
        EXPECT_LE(q.calls, 10001 + 200);
    }
}

// At the minimum every probe fails: 7 halvings of 0.001, 14 directions, 28 probes and the first call.
TEST(AnnealingRandomDirections, StartAtTheMinimumCostsTwentyNineCalls)
{
    Seed(11);
    Quadratic q;
    Limits l;
    std::vector<float> v(Centre.begin(), Centre.end());
    float cost = -1.0f;
    sa::Random_Direction_Search(q, 4, v, cost, l.low, l.high, l.bcond, l.codes);
    EXPECT_EQ(q.calls, 29);
    EXPECT_EQ(cost, 0.0f);
    EXPECT_EQ(v, std::vector<float>(Centre.begin(), Centre.end()));
}

TEST(AnnealingRandomDirections, FixedAndPinnedParametersStay)
{
    Seed(3);
    Quadratic q;
    Limits l;
    l.codes[1] = 0;                 // fixed by its code
    l.low[2] = l.high[2] = 2.0f;    // pinned by equal hard limits
    l.bcond[3] = 1;                 // periodic with equal limits: only its code holds it
    l.low[3] = l.high[3] = 0.3f;
    l.codes[3] = 0;
    // The others at their centres, so that the gain of the free one stays large.
    std::vector<float> v{0.0f, Centre[1], 2.0f, 0.3f};
    float cost = 0.0f;
    sa::Random_Direction_Search(q, 4, v, cost, l.low, l.high, l.bcond, l.codes);
    for (const auto& p : q.seen) {
        EXPECT_EQ(p[1], Centre[1]);
        EXPECT_EQ(p[2], 2.0f);
        EXPECT_EQ(p[3], 0.3f);
    }
    EXPECT_NEAR(v[0], Centre[0], 1.0e-3f);

    // Nothing free: one evaluation and no endless search for a direction.
    Quadratic none;
    std::vector<std::int32_t> all_fixed(4, 0);
    sa::Random_Direction_Search(none, 4, v, cost, l.low, l.high, l.bcond, all_fixed);
    EXPECT_EQ(none.calls, 1);
}

TEST(AnnealingRandomDirections, PeriodicLimitsWrapTheProbes)
{
    Seed(5);
    // 1 - cos(x - 10 deg) on 0..360 from 355: the way down crosses 360.
    int calls = 0;
    auto cost_function = [&calls](std::span<const float> v, float& cost) {
        ++calls;
        cost = 1.0f - std::cos((v[0] - 10.0f) * 3.14159265f / 180.0f);
    };
    std::vector<float> v{355.0f}, low{0.0f}, high{360.0f};
    std::vector<std::int32_t> bcond{1}, codes{1};
    float cost = 0.0f;
    sa::Random_Direction_Search(cost_function, 1, v, cost, low, high, bcond, codes);
    EXPECT_NEAR(v[0], 10.0f, 0.05f);
    EXPECT_GE(v[0], 0.0f);
    EXPECT_LE(v[0], 360.0f);
}

}  // namespace
