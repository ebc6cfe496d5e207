// Quadrature along l: the rule's table, the 16-point integral with interpolated form factors and
// the adaptive bisection, against numpy's Gauss-Legendre rule on closed forms and direct sums.
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/stacking_models.h"
#include "stacking/form_factors.h"
#include "stacking/gauss_legendre16.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/probabilities.h"
#include "stacking/quadrature.h"
#include "stacking/setup.h"

namespace {

namespace st = bremtok::stacking;
using st::Complex;

// The models come back by reference, and the tests that use them call SET_ATOM_PHASES and
// SET_HK_MATRIX for their h, k before integrating.
st::Stacking_Model& Ht2() { return bremtok_test::stacking_models::Random_Stacking({0.7, 0.3}, 0.0f); }
st::Stacking_Model& Seq() { return bremtok_test::stacking_models::Seq_Model(st::X_RAY); }

// A Gauss rule of n points is exact up to degree 2n - 1, so 16 points give 31, the last degree
// tried.
TEST(StackingQuadrature, RuleIsExactToDegree31)
{
    // Monomials x^d on [-1, 1]: 2/(d+1) for even d, 0 for odd.
    for (int d = 0; d <= 31; ++d) {
        double s = 0.0;
        // The table holds 8 nodes and weights, and each weight serves a node and its mirror image.
        // For d = 0 this doubles the sum of the weights to 2; for odd d the two powers cancel.
        for (int i = 0; i < 8; ++i) s += st::GLQ16_W[i] * (std::pow(st::GLQ16_X[i], d) + std::pow(-st::GLQ16_X[i], d));
        EXPECT_NEAR(s, d % 2 == 0 ? 2.0 / (d + 1) : 0.0, 1e-14) << d;
    }
}

TEST(StackingQuadrature, IntegralsMatchNumpy)
{
    // The count guards against a fixture file that is empty or cut short, with which the loop
    // would pass having checked too little.
    int seen = 0;
    for (const auto& line : bremtok_test::Fixture_Lines("quadrature.txt")) {
        std::istringstream in(line);
        std::string rule, model;
        int h = 0, k = 0;
        double a = 0, b = 0, want = 0;
        in >> rule >> model >> h >> k >> a >> b >> want;
        st::Stacking_Model& m = model == "ht2" ? Ht2() : Seq();
        // The set-up is for one h, k pair, so it is repeated for each line before either
        // integrator runs.
        st::SET_ATOM_PHASES(h, k, m);
        st::SET_HK_MATRIX(h, k, m);
        bool ok = false;
        if (rule == "glq16") {
            // The tolerance is absolute near zero and relative for large values: 1e-9 for an
            // integral of 0, about 1e-6 for one of 1000.
            EXPECT_NEAR(st::GLQ16(h, k, a, b, ok, m), want, 1e-9 * (1 + std::fabs(want))) << line;
        } else {
            // The bisection stops at its own tolerance, 5e-4 of the integral.
            EXPECT_NEAR(st::AGLQ16(h, k, a, b, ok, m), want, 1e-3 * std::fabs(want)) << line;
        }
        EXPECT_TRUE(ok) << line;
        ++seen;
    }
    EXPECT_EQ(seen, 8);
}

TEST(StackingQuadrature, EmptyReversedAndNarrowIntervals)
{
    st::Stacking_Model& m = Ht2();
    st::SET_ATOM_PHASES(1, 0, m);
    st::SET_HK_MATRIX(1, 0, m);
    bool ok = false;
    // An interval of no width is legal: the integral is 0 and ok turns true, unlike the reversed
    // interval below, which also gives 0 but reports failure.
    EXPECT_EQ(st::GLQ16(1, 0, 0.3, 0.3, ok, m), 0.0);
    EXPECT_TRUE(ok);
    {
        bremtok_test::Console_Capture console;
        EXPECT_EQ(st::GLQ16(1, 0, 0.5, 0.25, ok, m), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(console.text(), " GLQ16: Illegal integration interval!\n"
                                  " h =    1, k =    0, l0 =  0.50000    , l1 =  0.25000    \n");
    }
    {
        bremtok_test::Console_Capture console;
        // AGLQ16 passes on the failure of the rule and adds its own message naming the interval.
        // The text is searched, not compared whole, so other output may surround it.
        EXPECT_EQ(st::AGLQ16(1, 0, 0.5, 0.25, ok, m), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_NE(console.text().find(" GLQ16 returned an error to AGLQ16.\n"
                                      "   at: h =   1 k =   0 l1 =  0.50000     l2 =  0.25000    \n"),
                  std::string::npos)
            << console.text();
    }
    // Nodes within 1e-14 share the form factors of the first; still d times the weighted sum.
    const double a = 0.2, b = 0.2 + 1e-14;
    bool pok = false;
    // Over so narrow an interval the intensity is constant, so the integral must be the width
    // times the value at a. The width is taken as b - a, not 1e-14, because b is rounded to a
    // multiple of about 2.8e-17.
    const double I = st::PNTINT(1, 0, a, pok, m);
    st::SET_ATOM_PHASES(1, 0, m);
    st::SET_HK_MATRIX(1, 0, m);
    EXPECT_NEAR(st::GLQ16(1, 0, a, b, ok, m), (b - a) * I, 1e-12 * (b - a) * I);
    EXPECT_TRUE(ok);
}

TEST(StackingQuadrature, NevilleInterpolation)
{
    const double xa[3] = {0.1, 0.4, 0.9};
    const Complex ya[3] = {{1.0, -2.0}, {0.5, 3.0}, {-1.5, 0.25}};
    Complex y, dy;
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        // At a tabulated abscissa the tabulated value must come back exactly, hence EXPECT_EQ and
        // no tolerance.
        st::POLINT(xa, ya, 3, xa[i], y, dy, ok);
        EXPECT_EQ(y, ya[i]);
    }
    // A quadratic through the three points is reproduced anywhere.
    auto q = [](double x) { return Complex(2 * x * x - x + 1, -x * x + 3 * x); };
    // Three points fix a quadratic, here one each for the real and imaginary parts. At 0.63 the
    // expected value is 1.1638 + 1.4931i.
    const Complex yq[3] = {q(0.1), q(0.4), q(0.9)};
    st::POLINT(xa, yq, 3, 0.63, y, dy, ok);
    EXPECT_LT(std::abs(y - q(0.63)), 1e-14);
    EXPECT_TRUE(ok);
    // Two equal abscissas make a difference of zero that the scheme would divide by; POLINT must
    // report it through ok and the console.
    const double same[3] = {0.1, 0.1, 0.9};
    bremtok_test::Console_Capture console;
    st::POLINT(same, ya, 3, 0.5, y, dy, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(console.text(), " ERROR: Zero denominator in POLINT.\n");
}

}  // namespace

namespace {

TEST(StackingQuadrature, FailedNodesFailTheRule)
{
    // Layers followed only by themselves, undamped, with no step along z: T = I on the 00 rod at
    // every l, so no node has an intensity.
    st::Stacking_Model& m = bremtok_test::stacking_models::Random_Stacking({0.5, 0.5}, 0.0f);
    m.alpha_ij(2, 1) = m.alpha_ij(1, 2) = 0.0;
    m.alpha_ij(1, 1) = m.alpha_ij(2, 2) = 1.0;
    m.can_stack(2, 1) = m.can_stack(1, 2) = false;
    m.pair_factor(1, 1) = m.pair_factor(2, 2) = 1.0;
    m.stack_vec(3, 1, 1) = m.stack_vec(3, 2, 2) = 0.0;
    st::SET_ATOM_PHASES(0, 0, m);
    st::SET_HK_MATRIX(0, 0, m);
    bremtok_test::Console_Capture console;
    // Starting from true shows that the failing call itself clears ok; it is set again before
    // AGLQ16 for the same reason.
    bool ok = true;
    EXPECT_EQ(st::GLQ16(0, 0, 0.1, 0.4, ok, m), 0.0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(st::AGLQ16(0, 0, 0.1, 0.4, ok, m), 0.0);
    EXPECT_FALSE(ok);
    const std::string text = console.text();
    EXPECT_NE(text.find(" GET_S: Solving for sequence produces a singular matrix.\n"), std::string::npos);
    EXPECT_NE(text.find(" GLQ16 returned an error to AGLQ16.\n   at: h =   0 k =   0 l1 =  0.10000     l2 =  0.40000    \n"),
              std::string::npos)
        << text;
}

}  // namespace

namespace {

// GLQ16 with its nodes taken one by one: form factors at nodes 1, 8 and 16, POLINT layer by
// layer at the others, INTENS at each node.
double Rule_Node_By_Node(int h, int k, double a, double b, const st::Stacking_Model& m)
{
    // Half width d and midpoint c: for 0 to 0.4 both are 0.2. The result is compared with GLQ16
    // for exact equality, so the order of the floating-point operations here matters.
    const double d = (b - a) / 2.0, c = a + d;
    double l[16];
    for (int i = 1; i <= 8; ++i) {
        // The lower half is filled from the far end of the table: l[0] and l[15] mirror each other
        // with X[7], l[7] and l[8] with X[0].
        l[i - 1] = c - st::GLQ16_X[8 - i] * d;
        l[7 + i] = c + st::GLQ16_X[i - 1] * d;
    }
    const double ll[3] = {l[0], l[7], l[15]};
    Complex samples[3][st::MAX_L];
    for (int s = 0; s < 3; ++s) st::CALC_FORM_FACTORS(samples[s], st::Q2_Of(h, k, ll[s], m), ll[s], m);
    double I[16];
    for (int node = 0; node < 16; ++node) {
        Complex f[st::MAX_L];
        for (int p = 0; p < m.n_layers; ++p) {
            const Complex ya[3] = {samples[0][p], samples[1][p], samples[2][p]};
            Complex dy;
            bool ok = true;
            // The three sampled nodes take their form factors directly; the other 13 interpolate
            // between them, separately for each layer.
            if (node == 0 || node == 7 || node == 15)
                f[p] = ya[node == 0 ? 0 : node == 7 ? 1 : 2];
            else
                st::POLINT(ll, ya, 3, l[node], f[p], dy, ok);
            EXPECT_TRUE(ok);
        }
        bool ok = false;
        I[node] = st::INTENS(f, h, k, l[node], ok, m);
        EXPECT_TRUE(ok);
    }
    double sum = 0.0;
    // Mirror nodes are added before weighting: i = 1 pairs I[7] with I[8], i = 8 pairs I[0] with
    // I[15]. Another order of summation could change the last bits.
    for (int i = 1; i <= 8; ++i) sum += st::GLQ16_W[i - 1] * (I[8 - i] + I[7 + i]);
    return d * sum;
}

TEST(StackingQuadrature, RuleInLanesIsTheRuleNodeByNode)
{
    for (const auto& lane_model : bremtok_test::stacking_models::LANE_MODELS) {
        const st::Stacking_Model& m = bremtok_test::stacking_models::Lane_Model_Of(lane_model.name);
        for (const auto& [h, k, a, b] : std::vector<std::tuple<int, int, double, double>>{
                 {1, 0, 0.0, 0.4}, {2, -1, 0.31, 0.3125}, {0, 0, 0.7, 1.9}, {1, 1, 2.2, 2.2001}}) {
            st::SET_ATOM_PHASES(h, k, m);
            st::SET_HK_MATRIX(h, k, m);
            bool ok = false;
            // Equality is exact, so a change in rounding on either side fails the test even when
            // the integral is still accurate. The intervals range in width from 0.0001 to 1.2.
            EXPECT_EQ(st::GLQ16(h, k, a, b, ok, m), Rule_Node_By_Node(h, k, a, b, m))
                << lane_model.name << " " << h << " " << k << " " << a << " " << b;
            EXPECT_TRUE(ok);
        }
    }
}

}  // namespace
