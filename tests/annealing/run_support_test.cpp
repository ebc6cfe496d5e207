// The moves the annealing runs share, on a fixed deviate source: the trial value under periodic
// and hard limits (redrawn for this area's runs, clamped for the refinement's search), the
// Metropolis rule and Corana's step update, by hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "halvane/annealing/search/run_support.h"

namespace run = halvane::annealing::run;

namespace {

std::vector<float> deviates;
std::size_t drawn = 0;

float Fixed() { return deviates.at(drawn++); }

void Source(std::vector<float> d)
{
    deviates = std::move(d);
    drawn = 0;
}

TEST(AnnealingMoves, TrialValueAtTheLimits)
{
    using Mode = run::Outside_Hard_Limits;
    struct Case {
        float current, step;
        int bcond;
        Mode outside;
        std::vector<float> draws;
        float want;
        std::size_t used;
    };
    // [0, 1]: a first deviate of 0.25 moves 0.95 by -0.06; of 1 (the top of the range) by +step.
    const Case cases[] = {
        {0.95f, 0.12f, 1, Mode::Clamp, {0.25f}, 0.89f, 1},
        {0.95f, 0.12f, 1, Mode::Clamp, {1.0f}, 0.07f, 1},             // periodic: 1.07 re-enters at 0.07
        {0.95f, 0.12f, 1, Mode::Redraw, {1.0f}, 0.07f, 1},
        {0.05f, 0.12f, 1, Mode::Redraw, {0.0f}, 0.93f, 1},            // -0.07 re-enters at 0.93
        {0.95f, 0.12f, 0, Mode::Clamp, {1.0f}, 1.0f, 1},              // hard, clamped: stays at 1
        {0.05f, 0.12f, 0, Mode::Clamp, {0.0f}, 0.0f, 1},
        {0.95f, 0.12f, 0, Mode::Redraw, {1.0f, 0.25f}, 0.25f, 2},     // hard, redrawn between the limits
        {0.95f, 0.12f, 0, Mode::Redraw, {0.25f}, 0.89f, 1},           // inside: no second draw
    };
    for (const Case& c : cases) {
        Source(c.draws);
        const float t = run::Trial_Value(c.current, c.step, 0.0f, 1.0f, c.bcond, c.outside, Fixed);
        EXPECT_NEAR(t, c.want, 1e-6f) << c.current << " bcond " << c.bcond;
        EXPECT_EQ(drawn, c.used);
    }
}

TEST(AnnealingMoves, MetropolisRule)
{
    // Downhill and level moves are taken without a draw.
    Source({});
    EXPECT_TRUE(run::Accepts(-1.0f, 2.0f, Fixed));
    EXPECT_TRUE(run::Accepts(0.0f, 2.0f, Fixed));
    EXPECT_EQ(drawn, 0u);
    // d/T = ln 2: probability 1/2.
    const float d = 2.0f * std::log(2.0f);
    Source({0.49f, 0.51f});
    EXPECT_TRUE(run::Accepts(d, 2.0f, Fixed));
    EXPECT_FALSE(run::Accepts(d, 2.0f, Fixed));
    // Beyond d/T = 88.7228 the probability is 0: even a draw of 0 is refused.
    Source({0.0f});
    EXPECT_FALSE(run::Accepts(89.0f, 1.0f, Fixed));
}

TEST(AnnealingMoves, CoranaStep)
{
    // Factor 2: a ratio of 0.8 grows the step by 1 + 2 (0.2 / 0.4) = 2, of 0.2 shrinks it by 2,
    // 0.5 keeps it; the range bounds it.
    EXPECT_FLOAT_EQ(run::Corana_Step(0.1f, 2.0f, 0.8f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(run::Corana_Step(0.1f, 2.0f, 0.2f, 1.0f), 0.05f);
    EXPECT_FLOAT_EQ(run::Corana_Step(0.1f, 2.0f, 0.5f, 1.0f), 0.1f);
    EXPECT_FLOAT_EQ(run::Corana_Step(0.8f, 2.0f, 1.0f, 1.0f), 1.0f);
}

}  // namespace
