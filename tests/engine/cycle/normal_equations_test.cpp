// Normal equations: rank updates, solution and covariance of a known system, damping, the
// singular-matrix reports, divergence and convergence tests.
#include "refinement/engine/cycle/normal_equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "halvane/base/program.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Small_Job;

namespace {

// Observations of y = c0 + c1 x + c2 x^2 at x = 0..5 (weights 1 + x/2), from zero parameters.
void Add_Quadratic(const double c[3])
{
    Refined_Parameters& r = Job().Refined;
    for (int i = 0; i <= 5; ++i) {
        const double x = i;
        r.DERIV(1) = 1.0f;
        r.DERIV(2) = static_cast<float>(x);
        r.DERIV(3) = static_cast<float>(x * x);
        EXPECT_TRUE(Add_Observation(static_cast<float>(c[0] + c[1] * x + c[2] * x * x), static_cast<float>(1.0 + x / 2)));
    }
}

}  // namespace

TEST(NormalEquations, KnownSystemSolutionCovarianceAndCondition)
{
    Job_Model& m = Small_Job(4, 4, 3);
    Clear_Normal_Equations(3);
    const double c[3] = {2.0, 3.0, 0.5};
    Add_Quadratic(c);
    // The normal matrix built here independently, in double.
    double a[3][3] = {}, norm = 0;
    for (int i = 0; i <= 5; ++i) {
        const double d[3] = {1.0, double(i), double(i * i)}, w = 1.0 + i / 2.0;
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l) a[k][l] += w * d[k] * d[l];
    }
    for (int k = 0; k < 3; ++k)
        for (int l = k; l < 3; ++l) EXPECT_NEAR(m.Refined.RJAC(k + 1, l + 1), a[k][l], 1e-4 * a[k][l]);
    EXPECT_EQ(m.Refined.RJAC(2, 1), 0.0f);  // only the upper triangle is accumulated
    std::vector<Real> previous(3, 0.0f);
    ASSERT_EQ(Solve_Normal_Equations(0.5f, previous, false), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.Refined.VX(k + 1), c[k], 2e-4) << k;
    // RJAC holds the inverse (chi2 below 1 leaves it unscaled).
    for (int i = 0; i < 3; ++i) {
        double row = 0;
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m.Refined.RJAC(i + 1, k + 1) * a[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-4);
            row += std::abs(a[i][j]);
        }
        norm = std::max(norm, row);
    }
    double inv_norm = 0;
    for (int i = 0; i < 3; ++i) {
        double row = 0;
        for (int j = 0; j < 3; ++j) row += std::abs(m.Refined.RJAC(i + 1, j + 1));
        inv_norm = std::max(inv_norm, row);
    }
    EXPECT_NEAR(m.Flags.Cond_Number, norm * inv_norm, 1e-3 * norm * inv_norm);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(previous[static_cast<std::size_t>(k)], m.Refined.VX(k + 1));

    // The same system with chi2 4: the covariance is the inverse times 4.
    const float v11 = m.Refined.RJAC(1, 1);
    Clear_Normal_Equations(3);
    Add_Quadratic(c);
    std::fill(previous.begin(), previous.end(), 0.0f);
    ASSERT_EQ(Solve_Normal_Equations(4.0f, previous, false), 0);
    EXPECT_NEAR(m.Refined.RJAC(1, 1), 4.0f * v11, 1e-5f * v11);
}

TEST(NormalEquations, OscillatingShiftsAreDamped)
{
    Job_Model& m = Small_Job(4, 4, 3);
    const double c[3] = {2.0, -3.0, 0.5};
    struct Case {
        const char* what;
        float previous, expected_factor;
    };
    // The shift of parameter 2 is -3. Only a reversal of an accepted shift at least 0.75 of its
    // size is halved; the record then holds the shift applied, halved or not.
    const Case cases[] = {{"no shift before: nothing to reverse", 0.0f, 1.0f},
                          {"the same direction as before", -1.0f, 1.0f},
                          {"reverses a smaller shift", 1.0f, 0.5f},
                          {"reverses a shift much larger than itself", 5.0f, 1.0f}};
    for (const Case& k : cases) {
        Clear_Normal_Equations(3);
        Add_Quadratic(c);
        std::vector<Real> previous = {1.0f, k.previous, 1.0f};
        ASSERT_EQ(Solve_Normal_Equations(0.0f, previous, false), 0);
        EXPECT_NEAR(m.Refined.VX(2), -3.0f * k.expected_factor, 1e-3f) << k.what;
        EXPECT_EQ(previous[1], m.Refined.VX(2)) << k.what;
    }
}

// A shift that goes on down after it was once halved is compared with the halved shift, not
// with the shift it reversed: it is halved once, not at every cycle.
TEST(NormalEquations, AHalvedShiftIsTheOneRecorded)
{
    Job_Model& m = Small_Job(4, 4, 3);
    const double c[3] = {2.0, -3.0, 0.5};
    std::vector<Real> previous = {0.0f, 3.5f, 0.0f};
    Clear_Normal_Equations(3);
    Add_Quadratic(c);
    ASSERT_EQ(Solve_Normal_Equations(0.0f, previous, false), 0);
    EXPECT_NEAR(m.Refined.VX(2), -1.5f, 1e-3f);
    Clear_Normal_Equations(3);
    Add_Quadratic(c);
    ASSERT_EQ(Solve_Normal_Equations(0.0f, previous, false), 0);
    EXPECT_NEAR(m.Refined.VX(2), -3.0f, 1e-3f);
}

TEST(NormalEquations, OneParameter)
{
    Job_Model& m = Small_Job(4, 4, 1);
    Clear_Normal_Equations(1);
    m.Refined.DERIV(1) = 2.0f;
    Add_Observation(3.0f, 0.5f);
    std::vector<Real> previous(1, 0.0f);
    ASSERT_EQ(Solve_Normal_Equations(0.0f, previous, false), 0);
    EXPECT_FLOAT_EQ(m.Refined.RJAC(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(m.Refined.VX(1), 1.5f);
    EXPECT_FLOAT_EQ(m.Flags.Cond_Number, 1.0f);
}

TEST(NormalEquations, SingularDiagonalIsReported)
{
    for (float diagonal : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Job_Model& m = Small_Job(4, 4, 2);
        m.Refined.NAMPAR(2) = "Scale_ph1_pat1";
        Clear_Normal_Equations(2);
        m.Refined.RJAC(1, 1) = 4.0f;
        m.Refined.RJAC(2, 2) = diagonal;
        m.Refined.VX(1) = 1.0f;
        std::vector<Real> previous(2, 0.0f);
        Console_Capture console;
        EXPECT_EQ(Solve_Normal_Equations(0.0f, previous, false), 1);
        EXPECT_EQ(console.text(),
                  "  ==> Singular matrix!!, problem with Scale_ph1_pat1 no.:       2\n"
                  " => The data do not determine parameter 2 (Scale_ph1_pat1) apart from the others: give it code 0, "
                  "or tie it to another by a common code\n =>  Singular Matrix!!\n");
        EXPECT_FLOAT_EQ(m.Refined.VX(1), 1.0f);  // nothing solved
    }
    // After widths that ran away in the cycle the scale is not the data's fault.
    Job_Model& m = Small_Job(4, 4, 2);
    m.Refined.NAMPAR(2) = "Scale_ph1_pat1";
    Clear_Normal_Equations(2);
    m.Refined.RJAC(1, 1) = 4.0f;
    std::vector<Real> previous(2, 0.0f);
    Console_Capture console;
    EXPECT_EQ(Solve_Normal_Equations(0.0f, previous, true), 1);
    EXPECT_EQ(console.text(), "  ==> Singular matrix!!, problem with Scale_ph1_pat1 no.:       2\n"
                              " => The widths ran away at this cycle (a FWHM went negative and was fixed near 0): parameter "
                              "2 (Scale_ph1_pat1) is lost with them, not left free by the data. Start again from widths "
                              "near the pattern's and refine them after the other parameters\n =>  Singular Matrix!!\n");
}

TEST(NormalEquations, DependentParametersStopWithoutShifts)
{
    // Exactly, and as float sums of a dependence leave it: the second column is the first
    // times 1/3 with rounding, at every observation.
    for (const float factor : {1.0f, 1.0f / 3.0f}) {
        Job_Model& m = Small_Job(4, 4, 2);
        m.Refined.NAMPAR(2) = "Bover_ph1_pat1";
        Clear_Normal_Equations(2);
        for (int i = 0; i < 4; ++i) {
            m.Refined.DERIV(1) = 1.0f + 0.1f * static_cast<float>(i);
            m.Refined.DERIV(2) = m.Refined.DERIV(1) * factor;
            Add_Observation(1.0f, 1.0f);
        }
        std::vector<Real> previous(2, 0.0f);
        Console_Capture console;
        EXPECT_EQ(Solve_Normal_Equations(0.0f, previous, false), 1);
        EXPECT_EQ(console.text(), "  ==> Singular matrix!!, problem with Bover_ph1_pat1 no.:       2\n"
                  " => The data do not determine parameter 2 (Bover_ph1_pat1) apart from the others: give it code 0, "
                  "or tie it to another by a common code\n =>  Singular Matrix!!\n");
    }
}

TEST(NormalEquations, ObservationsWithoutAFiniteWeightAreNotAdded)
{
    Job_Model& m = Small_Job(4, 4, 1);
    Clear_Normal_Equations(1);
    m.Refined.DERIV(1) = 1.0f;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Add_Observation(1.0f, inf));
    EXPECT_FALSE(Add_Observation(1.0f, 0.0f));
    EXPECT_FALSE(Add_Observation(1.0f, -1.0f));
    EXPECT_FALSE(Add_Observation(nan, 1.0f));
    EXPECT_EQ(m.Refined.RJAC(1, 1), 0.0f);
    EXPECT_EQ(m.Refined.VX(1), 0.0f);
}

TEST(NormalEquations, DivergenceAgainstTheFirstCycle)
{
    Small_Job(4, 4, 1);
    Least_Squares_State s;
    EXPECT_FALSE(Divergence_Test(1, 2.0f, s));
    EXPECT_FLOAT_EQ(Job().Flags.Chi2_First, 2.0f);
    EXPECT_FALSE(Divergence_Test(2, 10000.0f, s));  // exactly 5000 times the first
    EXPECT_FALSE(Divergence_Test(1, 7.0f, s));      // a second first cycle keeps Chi2_First
    EXPECT_FLOAT_EQ(Job().Flags.Chi2_First, 2.0f);
    Console_Capture console;
    EXPECT_TRUE(Divergence_Test(3, 35001.0f, s));
    EXPECT_EQ(console.text(),
              " ==> Strong DIVERGENCE!!, at cycle no.:       3\n"
              "==> Please, fix some parameters in order to determine the origin of divergence\n"
              "==> Check wrong box constraints, 0-initial values, etc\n"
              " => Unrecoverable divergence!!\n"
              " => WARNING: Abnormal end, final calculations and writing...\n");
}

// The report names the parameter that moved most against the value it started the cycle from; a
// start at 0 outranks any other, the larger shift deciding among such starts.
TEST(NormalEquations, DivergenceNamesTheRunawayParameter)
{
    struct Case {
        std::vector<float> start, shift;
        Integer named;
    };
    for (const Case& c : {Case{{2.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, 0}, Case{{2.0f, 1.0f, 0.5f}, {0.1f, -0.5f, 0.2f}, 2},
                          Case{{2.0f, 0.0f, 0.5f}, {5.0f, 0.01f, 1.0f}, 2},
                          Case{{0.0f, 3.0f, 0.0f}, {-0.2f, 30.0f, 0.1f}, 1}}) {
        Job_Model& m = Small_Job(4, 4, 3);
        for (Integer k = 1; k <= 3; ++k) {
            m.Refined.DVX(k) = c.shift[std::size_t(k - 1)];
            m.Refined.VALX(k) = c.start[std::size_t(k - 1)] + c.shift[std::size_t(k - 1)];
        }
        EXPECT_EQ(Runaway_Parameter(), c.named) << c.named;
    }
    Small_Job(4, 4, 3).Refined.NAMPAR(2) = "Ry_Mn_ph1";
    Least_Squares_State s;
    Divergence_Test(1, 2.0f, s);
    s.Runaway = 2;
    Console_Capture console;
    EXPECT_TRUE(Divergence_Test(2, 35001.0f, s));
    EXPECT_NE(console.text().find("==> Check wrong box constraints, 0-initial values, etc\n"
                                  "==> Parameter moved most against its value at the cycle before: Ry_Mn_ph1\n"
                                  " => Unrecoverable divergence!!\n"),
              std::string::npos)
        << console.text();
}

TEST(NormalEquations, ConvergenceByShiftsAndByChi2)
{
    Job_Model& m = Small_Job(4, 4, 2);
    m.Refined.NAMPAR(1) = "Zero_pat1";
    m.Refined.NAMPAR(2) = "Scale_ph1_pat1";
    m.Flags.Conv_By_Shifts = 1;
    m.Flags.Eps = 0.1f;
    m.Refined.RJAC(1, 1) = 4.0f;  // sigma 2
    m.Refined.RJAC(2, 2) = 1.0f;  // sigma 1
    m.Refined.VX(1) = 0.15f;
    m.Refined.VX(2) = -0.05f;
    Least_Squares_State s;
    {
        Console_Capture console;
        EXPECT_TRUE(Convergence_Test(1.0f, s));  // largest |shift / (eps sigma)| is 0.75
        EXPECT_EQ(console.text(), "");
    }
    m.Refined.VX(1) = 0.35f;
    {
        Console_Capture console;
        EXPECT_FALSE(Convergence_Test(1.0f, s));
        EXPECT_EQ(console.text(), " =>  Conv. not yet reached -> [Max] Shift(Zero_pat1)/(eps*Sigma)=    1.75 abs> 1\n");
    }
    m.Refined.VX(1) = 0.2f;
    EXPECT_TRUE(Convergence_Test(1.0f, s));
    // Eps 0: every sigma becomes 1e-7.
    m.Flags.Eps = 0.0f;
    m.Refined.VX(1) = 0.0f;
    m.Refined.VX(2) = 5e-8f;
    EXPECT_TRUE(Convergence_Test(1.0f, s));
    m.Refined.VX(2) = 2e-7f;
    {
        Console_Capture console;
        EXPECT_FALSE(Convergence_Test(1.0f, s));
    }
    // By chi2: converged when it changes by no more than 0.001.
    m.Flags.Conv_By_Shifts = 0;
    EXPECT_FALSE(Convergence_Test(10.0f, s));
    EXPECT_FALSE(Convergence_Test(9.5f, s));
    EXPECT_TRUE(Convergence_Test(9.4995f, s));
}

TEST(NormalEquations, ChiSquareStopOfDum2)
{
    Small_Job(4, 4, 1);
    Least_Squares_State s;
    Chi2_Stop_Test(1, 5.0f, s);
    Chi2_Stop_Test(2, 4.0f, s);
    Console_Capture console;
    EXPECT_THROW(Chi2_Stop_Test(3, 4.0f, s), halvane::program::Program_Stop);
    EXPECT_EQ(console.text(), " =>  STOP at cycle       3\n =>  because of divergence\n =>  STOP because of divergence\n");
}

// The vectorised update gives, element by element, the products and sums of the plain loop.
TEST(NormalEquations, RankUpdateEqualsThePlainLoop)
{
    const int n = 21;
    Job_Model& m = Small_Job(4, 4, n);
    Clear_Normal_Equations(n);
    std::vector<float> plain(static_cast<std::size_t>(n * n), 0.0f), vx(static_cast<std::size_t>(n), 0.0f);
    for (int obs = 0; obs < 5; ++obs) {
        const float w = 0.3f + static_cast<float>(obs), r = 1.7f - static_cast<float>(obs);
        for (int k = 1; k <= n; ++k) m.Refined.DERIV(k) = (k % 4 == 0) ? 0.0f : std::sin(static_cast<float>(k * (obs + 1)));
        ASSERT_TRUE(Add_Observation(r, w));
        for (int k = 0; k < n; ++k) {
            const float dk = m.Refined.DERIV(k + 1) * w;
            vx[static_cast<std::size_t>(k)] += r * dk;
            for (int l = k; l < n; ++l) plain[static_cast<std::size_t>(l * n + k)] += dk * m.Refined.DERIV(l + 1);
        }
    }
    for (int l = 0; l < n; ++l) {
        EXPECT_EQ(m.Refined.VX(l + 1), vx[static_cast<std::size_t>(l)]);
        for (int k = 0; k <= l; ++k) EXPECT_EQ(m.Refined.RJAC(k + 1, l + 1), plain[static_cast<std::size_t>(l * n + k)]) << k << " " << l;
        // The last lanes of a column go under a mask: below the diagonal stays as cleared.
        for (int k = l + 1; k < n; ++k) EXPECT_EQ(m.Refined.RJAC(k + 1, l + 1), 0.0f) << k << " " << l;
    }
}
