// The normal-beam scattering vector: its length against Bragg's law with cos 2theta =
// cos gamma cos nu, and its turn with omega.
#include "tools/normix/scattering_vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bremtok::normix::Scattering_Vector_NB;

// Four beam settings cover both signs of gamma and nu and the in-plane case nu = 0.
TEST(ScatteringVectorNB, LengthIsTwoSinThetaOverLambda)
{
    struct Case {
        float lambda, gamma, omega, nu;
    };
    for (const Case c : {Case{0.84f, 30.0f, 12.0f, 5.0f}, Case{1.2f, -65.0f, 140.0f, 20.0f}, Case{2.4f, 100.0f, -33.0f, -12.5f},
                         Case{0.5f, 5.0f, 0.0f, 0.0f}}) {
        const auto z = Scattering_Vector_NB(c.lambda, c.gamma, c.omega, c.nu);
        const double d2r = std::acos(-1.0) / 180.0;
        // With gamma 5 and nu 0, two_theta is 5 degrees, and lambda 0.5 gives a length of 2
        // sin(2.5 deg) / 0.5 = 0.1745.
        const double two_theta = std::acos(std::cos(c.gamma * d2r) * std::cos(c.nu * d2r));
        const double expected = 2.0 * std::sin(two_theta / 2.0) / c.lambda;
        EXPECT_NEAR(std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]), expected, 2e-6) << c.gamma;
        // The vertical component depends on nu and lambda alone, so gamma and omega must leave it
        // unchanged.
        EXPECT_NEAR(z[2], std::sin(c.nu * d2r) / c.lambda, 2e-6);
    }
}

TEST(ScatteringVectorNB, OmegaTurnsAboutTheVerticalAxis)
{
    // At gamma = nu = 0 the diffracted beam is the direct one, so the vector is exactly zero at
    // whatever omega.
    const auto zero = Scattering_Vector_NB(1.0f, 0.0f, 47.0f, 0.0f);
    for (float c : zero) EXPECT_EQ(c, 0.0f);
    const auto l = Scattering_Vector_NB(1.5f, 40.0f, 0.0f, 10.0f);
    const auto t = Scattering_Vector_NB(1.5f, 40.0f, 90.0f, 10.0f);
    // A quarter turn takes (x, y) to (-y, x).
    EXPECT_NEAR(t[0], -l[1], 1e-6);
    EXPECT_NEAR(t[1], l[0], 1e-6);
    EXPECT_EQ(Scattering_Vector_NB(1.5f, 40.0f, 33.0f, 0.0f)[2], 0.0f);
}

}  // namespace
