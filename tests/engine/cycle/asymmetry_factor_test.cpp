// The asymmetry factor alone: the factor of the whole asymmetry terms, bit for bit, whether the
// asymmetry is off, on with its four coefficients 0 (the factor 1 without the exponential), or
// on with coefficients that floor it.
#include <gtest/gtest.h>

#include <algorithm>

#include "refinement/engine/cycle/cw_peak_shape.h"

namespace {

using namespace bremtok::engine;

TEST(AsymmetryFactor, IsTheFactorOfTheWholeTerms)
{
    struct Case {
        bool on;
        Real asym[4];
    };
    const Case cases[] = {
        {false, {0.1f, 0.0f, 0.0f, 0.0f}}, {true, {0.0f, 0.0f, 0.0f, 0.0f}}, {true, {0.0f, -0.0f, 0.0f, -0.0f}},
        {true, {0.12f, -0.03f, 0.0f, 0.0f}}, {true, {0.0f, 0.0f, 0.4f, 0.05f}}, {true, {40.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        CW_Peak_Shape s;
        s.H = 0.08f;
        s.tan_theta = 0.21f;
        s.tan_2theta = 0.45f;
        s.asym_on = c.on;
        std::copy(std::begin(c.asym), std::end(c.asym), s.asym);
        for (Real delta : {-1.0f, -0.1f, -0.013f, 0.0f, 0.02f, 0.3f, 2.5f})
            EXPECT_EQ(CW_Asymmetry_Factor(s, delta), CW_Asymmetry(s, delta).a) << c.asym[0] << " at " << delta;
    }
}

}  // namespace
