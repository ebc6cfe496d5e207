// The polynomial background at every point (the points in lanes and the last ones apart), against
// its twelve terms evaluated in double.
#include "refinement/engine/cycle/background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/cw_job.h"

using namespace bremtok::engine;

TEST(PolynomialBackground, EveryPointIsItsTermsInDouble)
{
    bremtok_test::CW_Description s;
    s.atoms = bremtok_test::Anglesite_Atoms();
    s.thmin = 20.0f;
    s.step = 0.02f;
    s.thmax = 70.0f;  // 2501 points: 312 lanes of eight and five more
    s.bkpos = 45.0f;
    const double c[12] = {40.0, 4.0, -2.0, 0.5, 0.25, -0.125, 0.0625, 0.03, -0.01, 300.0, 2000.0, 20000.0};
    for (int k = 0; k < 12; ++k) s.globals.push_back({14 + k, static_cast<float>(c[k])});
    Job_Model& m = bremtok_test::Build_CW_Job(s);
    const Integer npts = m.Patterns.NPTS(1);
    ASSERT_EQ(npts % 8, 5);
    // Abscissae at and below the 0.1 floor of the inverse powers, in the first lanes.
    const float low[] = {-1.0f, 0.0f, 0.05f, 0.1f, 0.15f, 1.0f};
    for (int i = 0; i < 6; ++i) m.Points.TXV(i + 1, 1) = low[i];
    Fill_Background(1);
    for (Integer i = 1; i <= npts; ++i) {
        const double xp = std::max(0.1, static_cast<double>(m.Points.TXV(i, 1)));
        const double t = xp / 45.0 - 1.0;
        double v = 0.0, scale = 0.0, tp = 1.0;
        for (int k = 0; k <= 8; ++k, tp *= t) {
            v += c[k] * tp;
            scale += std::abs(c[k] * tp);
        }
        for (int k = 9; k <= 11; ++k) {
            const double term = c[k] / std::pow(xp, k - 8);
            v += term;
            scale += std::abs(term);
        }
        EXPECT_NEAR(m.Points.BK(i, 1), v, 2e-6 * scale) << "point " << i;
    }
}
