// The Levenberg-Marquardt drivers and the easy drivers on the MINPACK test problems and NIST Misra1a.
#include "halvane/fitting/lsq/levenberg_marquardt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "lm_problems.h"

namespace {

using namespace halvane::lsq;
using lm_test::Problem;

// Fits each reference problem with five least-squares drivers and compares parameters, sums of
// squares and standard deviations with known answers. Run_Fit hides the differences between the
// drivers: some work on a state vector, one on plain arrays, and the easy ones return only
// residuals and an info code, yet each ends as a Fit. The problems are read once, on the first
// call, and the tests keep references into that static map.
const std::map<std::string, Problem>& Problems()
{
    static const auto problems = lm_test::Read_Problems();
    return problems;
}

// Common result of the five drivers. The easy drivers compute no standard deviations and no text,
// so sd stays 0 and text blank for them.
struct Fit {
    std::vector<float> x;
    std::vector<float> sd;
    float chi2 = 0.0f;
    bool reached = false;
    std::string text;
};

enum class Way { Der, Regularized, Dif, Der1, Dif1 };

std::string Way_Name(Way w)
{
    switch (w) {
    case Way::Der: return "LM_Der";
    case Way::Regularized: return "LM_Der_Regularized";
    case Way::Dif: return "LM_Dif";
    case Way::Der1: return "lmder1";
    case Way::Dif1: return "lmdif1";
    }
    return {};
}

// One fit of a problem from its start by one of the drivers, in flag mode for the state vector.
Fit Run_Fit(Way way, const Problem& p, float tol)
{
    Fit r;
    r.text.assign(256, ' ');
    LSQ_Conditions_Type c;
    c.Num_Free = p.n;
    c.Tol = tol;
    c.Maxfun = 2000;
    auto vs = std::make_unique<LSQ_State_Vector_Type>();
    vs->Num_Par = p.n;
    for (int j = 0; j < p.n; ++j) {
        vs->Value[j] = p.start[j];
        // A nonzero code makes the parameter free in flag mode.
        vs->Code[j] = 1;
    }
    r.x = p.start;
    r.sd.assign(p.n, 0.0f);
    std::vector<float> fvec(p.m);
    int info = 0;
    switch (way) {
    case Way::Der:
        LM_Der(lm_test::Der_Model(p), p.m, c, *vs, r.chi2, true, r.text);
        break;
    case Way::Dif:
        LM_Dif(lm_test::Dif_Model(p), p.m, c, *vs, r.chi2, r.text);
        break;
    case Way::Regularized:
        LM_Der_Regularized(lm_test::Der_Model(p), p.m, c, r.x, r.sd, r.chi2, true, r.text);
        break;
    case Way::Der1: {
        halvane::mathgen::Matrix<float> fjac(p.m, p.n);
        std::vector<int> ipvt(p.n);
        lmder1(lm_test::Der_Model(p), p.m, p.n, r.x, fvec, fjac, tol, 0, info, ipvt);
        break;
    }
    case Way::Dif1:
        lmdif1(lm_test::Dif_Model(p), p.m, p.n, r.x, fvec, tol, 0, info);
        break;
    }
    if (way == Way::Der || way == Way::Dif) {
        // These two drivers leave their results in the state vector; the others write to r.x
        // directly.
        r.x.assign(vs->Value.begin(), vs->Value.begin() + p.n);
        r.sd.assign(vs->Std_Dev.begin(), vs->Std_Dev.begin() + p.n);
        r.reached = c.Reached;
    } else if (way == Way::Regularized) {
        r.reached = c.Reached;
    } else {
        // MINPACK reports convergence as info 1 to 4; 0 means bad input and higher values an early
        // stop.
        r.reached = info >= 1 && info <= 4;
        double ssq = 0.0;
        for (float f : fvec) ssq += double(f) * f;
        // Same divisor as in the other drivers, so the tests can recover the sum of squares in one
        // way. The lower bound of 1 keeps a square problem from dividing by 0.
        r.chi2 = static_cast<float>(ssq / std::max(1, p.m - p.n));
    }
    return r;
}

// How x is compared: |x| below 1e-3 (a minimum at 0), within 1e-4, or within 1e-4 relative.
enum class Near { Zero, Absolute, Relative };

struct Case {
    const char* problem;
    float tol;
    Near near;
};

// Kowalik-Osborne's valley is flat: MINPACK's relative tests stop early at 1e-5.
const Case Cases[] = {
    {"rosenbrock", 1e-5f, Near::Absolute},       {"powell_singular", 1e-5f, Near::Zero},
    {"bard", 1e-5f, Near::Absolute},             {"kowalik_osborne", 1e-9f, Near::Absolute},
    {"misra1a_start1", 1e-7f, Near::Relative},   {"misra1a_start2", 1e-7f, Near::Relative},
};

TEST(LevenbergMarquardt, ReachesTheReferenceMinima)
{
    for (Way way : {Way::Der, Way::Dif, Way::Regularized, Way::Der1, Way::Dif1}) {
        for (const Case& k : Cases) {
            const Problem& p = Problems().at(k.problem);
            SCOPED_TRACE(Way_Name(way) + " " + k.problem);
            const Fit r = Run_Fit(way, p, k.tol);
            EXPECT_TRUE(r.reached) << r.text;
            for (int j = 0; j < p.n; ++j) {
                // A minimum at 0 leaves no scale for a relative comparison.
                if (k.near == Near::Zero)
                    EXPECT_LT(std::fabs(r.x[j]), 1e-3) << j;
                else
                    EXPECT_NEAR(r.x[j], p.x[j], k.near == Near::Absolute ? 1e-4 : 1e-4 * std::fabs(p.x[j])) << j;
            }
            // A relative tolerance means nothing where the minimum sum of squares is zero.
            if (p.ssq > 1e-6) {
                // Undoes the division by the degrees of freedom.
                const double ssq = double(r.chi2) * std::max(1, p.m - p.n);
                EXPECT_NEAR(ssq, p.ssq, 1e-4 * p.ssq);
            }
        }
    }
}

// sd times sqrt(ssq / 12): the regularised driver meets NIST's certified values; the other two
// raise the scaled diagonal (1.00001, 1.0001), which at a correlation of 0.99878 gives smaller ones.
TEST(LevenbergMarquardt, MisraStandardDeviations)
{
    // Expected deviations of one driver and the relative tolerance they must meet.
    struct Expect {
        Way way;
        double sd1, sd2, tol;
    };
    const Problem& any = Problems().at("misra1a_start1");
    const Expect expects[] = {
        {Way::Regularized, any.certified[2], any.certified[3], 1e-3},
        {Way::Der, 2.69602, 7.23738e-6, 1e-2},
        {Way::Dif, 2.60282, 6.98719e-6, 1e-2},
    };
    for (const char* start : {"misra1a_start1", "misra1a_start2"}) {
        const Problem& p = Problems().at(start);
        for (const Expect& e : expects) {
            SCOPED_TRACE(Way_Name(e.way) + " " + start);
            const Fit r = Run_Fit(e.way, p, 1e-7f);
            EXPECT_NEAR(r.x[0], p.certified[0], 1e-4 * p.certified[0]);
            EXPECT_NEAR(r.x[1], p.certified[1], 1e-4 * p.certified[1]);
            const double scale = std::sqrt(double(r.chi2));  // sqrt(ssq / (m - n)), m - n = 12
            // The drivers' deviations lack the residual scale here, so it is multiplied in. For
            // the regularised driver this holds only because chi2 is below 1: above 1 it puts the
            // factor in itself.
            EXPECT_NEAR(r.sd[0] * scale, e.sd1, e.tol * e.sd1);
            EXPECT_NEAR(r.sd[1] * scale, e.sd2, e.tol * e.sd2);
        }
    }
}

}  // namespace
