// Axial-divergence asymmetric pseudo-Voigt against a quad Finger-Cox-Jephcoat convolution, with its derivatives.
#include "refinement/engine/peak_shapes/axial_divergence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/profile_checks.h"
#include "refinement/engine/peak_shapes/profile_state.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Rows;

namespace {

struct Peak {
    float x0, sl, dl, h, eta;
    bool sum_mode;
};

struct Value {
    float dx0 = 0, dh = 0, deta = 0, dsl = 0, ddl = 0, p = 0;
};

Value Eval(const Peak& k, float x, bool use_asym = true)
{
    Value v;
    Axial_Asymmetry_PseudoVoigt(k.eta, k.h, k.sl, k.dl, x, k.x0, v.dx0, v.dh, v.deta, v.dsl, v.ddl, v.p, use_asym,
                                k.sum_mode);
    return v;
}

// The peaks of the reference fixture, in its order.
const Peak Peaks[] = {
    {30.0f, 0.02f, 0.03f, 0.05f, 0.3f, false}, {10.0f, 0.03f, 0.02f, 0.08f, 0.6f, false},
    {5.0f, 0.025f, 0.025f, 0.1f, 0.1f, false}, {45.0f, 0.01f, 0.04f, 0.03f, 0.5f, false},
    {20.0f, 0.05f, 0.01f, 0.04f, 0.2f, true},  {2.0f, 0.05f, 0.05f, 0.05f, 0.4f, false},
    {14.0f, 0.004f, 0.012f, 0.06f, 0.0f, false},
};

}  // namespace

TEST(AxialDivergence, QuadratureTables)
{
    Init_Asymmetry_Quadrature();
    ASSERT_TRUE(Quad_Ready);
    EXPECT_EQ(Quad_Nodes[0], 0.0f);
    EXPECT_EQ(Quad_Weights[0], 0.0f);
    EXPECT_EQ(Quad_Offset[13] + Quad_Points[13] / 2, 1883);
    for (int k = 0; k < 14; ++k) {
        const int n = Quad_Points[k], first = Quad_Offset[k] + 1;
        if (k > 0) {
            EXPECT_EQ(first, Quad_Offset[k - 1] + Quad_Points[k - 1] / 2 + 1);
        }
        // Each rule integrates x^2j over [-1, 1] exactly up to 2j = 2n - 2 (checked to 2j = 10).
        for (int j = 0; j <= std::min(5, n - 1); ++j) {
            double sum = 0;
            for (int e = first; e < first + n / 2; ++e) sum += 2.0 * Quad_Weights[e] * std::pow(Quad_Nodes[e], 2 * j);
            EXPECT_NEAR(sum, 2.0 / (2 * j + 1), 2e-6) << n << " points, x^" << 2 * j;
        }
        for (int e = first; e < first + n / 2; ++e) {
            EXPECT_GT(Quad_Nodes[e], 0.0f);
            EXPECT_LT(Quad_Nodes[e], 1.0f);
            if (e > first) {
                EXPECT_GT(Quad_Nodes[e], Quad_Nodes[e - 1]);
            }
        }
    }
}

TEST(AxialDivergence, PseudoVoigtPiecesAndTheirDerivatives)
{
    for (float eta : {0.0f, 0.45f, 1.0f})
        for (float d : {-0.13f, -0.02f, 0.0f, 0.031f, 0.2f}) {
            const float x0 = 25.0f, h = 0.07f, x = x0 + d;
            float dx0 = 0, dh = 0, de = 0, p = 0;
            PseudoVoigt_With_Derivs(x, x0, eta, h, dx0, dh, de, p);
            auto at = [&](float xx0, float hh, float ee) {
                float a = 0, b = 0, c = 0, v = 0;
                PseudoVoigt_With_Derivs(x, xx0, ee, hh, a, b, c, v);
                return v;
            };
            const float s = 2e-4f;
            const double nx0 = bremtok_test::Central_Difference([&](float v) { return at(v, h, eta); }, x0, s);
            const double nh = bremtok_test::Central_Difference([&](float v) { return at(x0, v, eta); }, h, s);
            const double ne = bremtok_test::Central_Difference([&](float v) { return at(x0, h, v); }, eta, 1e-2f);
            const double scale = 1.0 / (h * h);
            EXPECT_NEAR(dx0, nx0, 2e-3 * scale) << eta << " " << d;
            EXPECT_NEAR(dh, nh, 2e-3 * scale) << eta << " " << d;
            EXPECT_NEAR(de, ne, 1e-3 / h) << eta << " " << d;
            EXPECT_NEAR(p, (1 - eta) * 0.93943727 / h * std::exp(-4 * std::log(2.0) * d * d / (h * h)) +
                               eta * 2 / M_PI * h / (h * h + 4.0 * d * d),
                        1e-5 / h)
                << eta << " " << d;
        }
    // Beyond 6 FWHM only the Lorentzian part is left.
    float dx0 = 0, dh = 0, de = 0, p = 0, lx = 0, lh = 0, l = 0;
    PseudoVoigt_With_Derivs(10.0f + 6.01f * 0.1f, 10.0f, 0.3f, 0.1f, dx0, dh, de, p);
    Lorentz_With_Derivs(10.0f + 6.01f * 0.1f, 10.0f, 0.1f, lx, lh, l);
    EXPECT_FLOAT_EQ(p, 0.3f * l);
    EXPECT_FLOAT_EQ(de, l);
}

TEST(AxialDivergence, EdgeCases)
{
    // use_asym false: the plain pseudo-Voigt, and the cache is not touched.
    Value first = Eval({30.0f, 0.02f, 0.03f, 0.05f, 0.3f, false}, 29.99f);
    const Asymmetry_Cache before = Asym_Cache;
    const Value plain = Eval({8.0f, 0.02f, 0.03f, 0.05f, 0.3f, false}, 8.01f, false);
    float a = 0, b = 0, c = 0, p = 0;
    PseudoVoigt_With_Derivs(8.01f, 8.0f, 0.3f, 0.05f, a, b, c, p);
    EXPECT_EQ(plain.p, p);
    EXPECT_EQ(plain.dx0, a);
    EXPECT_EQ(plain.dsl, 0.0f);
    EXPECT_EQ(plain.ddl, 0.0f);
    EXPECT_EQ(Asym_Cache.key_x0, before.key_x0);

    // 30 degrees, S_L = 0.02, D_L = 0.03: the 150-point rule.
    EXPECT_NEAR(Asym_Cache.phi_min, 29.876f, 5e-4f);
    EXPECT_NEAR(Asym_Cache.phi_infl, 29.995f, 5e-4f);
    EXPECT_EQ(Asym_Cache.points, 150);
    // The same peak again (within 1e-6) keeps the geometry and repeats the values.
    const Value again = Eval({30.0f, 0.02f, 0.03f, 0.05f, 0.3f, false}, 29.99f);
    EXPECT_EQ(again.p, first.p);
    EXPECT_EQ(again.dsl, first.dsl);
    Eval({30.0000005f, 0.0200004f, 0.03f, 0.05f, 0.3f, false}, 29.99f);
    EXPECT_EQ(Asym_Cache.key_x0, 30.0f);
    EXPECT_EQ(Asym_Cache.key_SL, 0.02f);

    // 2 degrees, S_L = D_L = 0.05: 2phi_min at 0 and the 1000-point rule; equal S and D put
    // the inflection at the peak.
    Eval({2.0f, 0.05f, 0.05f, 0.05f, 0.3f, false}, 1.5f);
    EXPECT_EQ(Asym_Cache.phi_min, 0.0f);
    EXPECT_EQ(Asym_Cache.points, 1000);
    EXPECT_EQ(Asym_Cache.phi_infl, 2.0f);

    // Above 90 degrees 2phi_min lies above the peak: the 6-point rule.
    for (float x0 : {90.0f, 120.0f, 178.0f}) {
        const Value v = Eval({x0, 0.02f, 0.03f, 0.05f, 0.3f, false}, x0 + 0.01f);
        EXPECT_EQ(Asym_Cache.points, 6) << x0;
        for (float f : {v.p, v.dx0, v.dh, v.deta, v.dsl, v.ddl}) EXPECT_TRUE(std::isfinite(f)) << x0;
        EXPECT_GT(v.p, 0.0f) << x0;
    }

    // Sum mode with D_L = 0: S = D = S_L / 2, and the derivatives by the sum and difference.
    const Value sum = Eval({20.0f, 0.04f, 0.0f, 0.05f, 0.3f, true}, 19.98f);
    EXPECT_TRUE(Asym_Cache.mapped);
    EXPECT_EQ(Asym_Cache.S, 0.02f);
    EXPECT_EQ(Asym_Cache.D, 0.02f);
    const Value sd = Eval({20.0f, 0.02f, 0.02f, 0.05f, 0.3f, false}, 19.98f);
    EXPECT_FALSE(Asym_Cache.mapped);
    EXPECT_FLOAT_EQ(sum.p, sd.p);
    EXPECT_NEAR(sum.dsl, (sd.dsl + sd.ddl) / 2, 1e-4f * std::abs(sd.dsl));
    EXPECT_NEAR(sum.ddl, (sd.ddl - sd.dsl) / 2, 1e-4f * std::abs(sd.dsl));
    // The mapping is part of the cache key: the same S_L and D_L read the other way.
    Eval({20.0f, 0.05f, 0.01f, 0.05f, 0.3f, false}, 19.98f);
    EXPECT_EQ(Asym_Cache.S, 0.05f);
    Eval({20.0f, 0.05f, 0.01f, 0.05f, 0.3f, true}, 19.98f);
    EXPECT_FLOAT_EQ(Asym_Cache.S, 0.02f);

    // No divergence (S_L = D_L = 0) with the asymmetry on: the plain pseudo-Voigt, and the
    // two asymmetry derivatives are 0.
    const Value none = Eval({12.0f, 0.0f, 0.0f, 0.05f, 0.3f, false}, 12.01f);
    const Value none_plain = Eval({12.0f, 0.0f, 0.0f, 0.05f, 0.3f, false}, 12.01f, false);
    EXPECT_NEAR(none.p, none_plain.p, 1e-4f * none_plain.p);
    EXPECT_NEAR(none.dx0, none_plain.dx0, 1e-3f * std::abs(none_plain.dx0));
    EXPECT_EQ(none.dsl, 0.0f);
    EXPECT_EQ(none.ddl, 0.0f);
}

TEST(AxialDivergence, ProfileAgainstQuadConvolution)
{
    std::vector<std::string> tags;
    const auto rows = Fixture_Rows("axial.txt", &tags);
    int peak = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (tags[i] == "c") {
            ++peak;
            ASSERT_LT(peak, 7);
            const Peak& k = Peaks[peak];
            ASSERT_EQ(static_cast<float>(r[0]), k.x0);
            ASSERT_EQ(static_cast<float>(r[1]), k.sl);
            ASSERT_EQ(static_cast<float>(r[2]), k.dl);
            ASSERT_EQ(r[5] != 0, k.sum_mode);
            Eval(k, k.x0);
            // The analytic normalisation is the integral of the weight function.
            EXPECT_NEAR(Asym_Cache.norm, r[6], 2e-4 * r[6]) << k.x0;
            continue;
        }
        const Peak& k = Peaks[peak];
        const float x = static_cast<float>(r[0]);
        // The 6- to 1000-point Gauss-Legendre rules meet the square-root end point of the weight
        // function with errors of 0.1 to 0.5% of the peak height.
        const double height = 1.5 / k.h;
        EXPECT_NEAR(Eval(k, x).p, r[1], 6e-3 * height) << k.x0 << " at " << x;
    }
    EXPECT_EQ(peak, 6);
}

TEST(AxialDivergence, UnitArea)
{
    for (const Peak& k : Peaks) {
        const double X = 200.0 * k.h, step = k.h / 20.0;
        std::vector<float> xs;
        for (double t = k.x0 - X; t < k.x0 + X; t += step) xs.push_back(static_cast<float>(t));
        std::vector<float> ys(xs.size());
        Axial_Asymmetry_PseudoVoigt_Array(xs, ys, k.x0, k.eta, k.h, k.sl, k.dl);
        ASSERT_FALSE(Profile_Error);
        double sum = 0;
        for (float y : ys) sum += y * step;
        // the Lorentzian tails beyond the grid
        sum += k.eta * (1.0 - 2.0 / M_PI * std::atan(2.0 * X / k.h));
        EXPECT_NEAR(sum, 1.0, 2e-4) << k.x0;
    }
}

TEST(AxialDivergence, ArrayRoutine)
{
    const Peak k = Peaks[1];
    const std::vector<float> xs = {9.5f, 9.8f, 9.99f, 10.0f, 10.03f};
    std::vector<float> ys(5);
    Axial_Asymmetry_PseudoVoigt_Array(xs, ys, k.x0, k.eta, k.h, k.sl, k.dl);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(ys[i], Eval(k, xs[i]).p) << xs[i];
    // no divergence at all: the plain pseudo-Voigt
    Axial_Asymmetry_PseudoVoigt_Array(xs, ys, k.x0, k.eta, k.h, 4e-6f, 5e-6f);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(ys[i], Eval(k, xs[i], false).p) << xs[i];
    // a value array shorter than the abscissas: the error pair, nothing written
    std::vector<float> shorter(3, -1.0f);
    Axial_Asymmetry_PseudoVoigt_Array(xs, shorter, k.x0, k.eta, k.h, k.sl, k.dl);
    EXPECT_TRUE(Profile_Error);
    EXPECT_EQ(shorter, std::vector<float>(3, -1.0f));
    Axial_Asymmetry_PseudoVoigt_Array({}, {}, k.x0, k.eta, k.h, k.sl, k.dl);
    EXPECT_FALSE(Profile_Error);
}

TEST(AxialDivergence, DerivativesAgainstCentralDifferences)
{
    for (const Peak& k : Peaks) {
        // central differences of the profile by each argument, over points across the peak
        struct Row {
            Value v;
            double x0, x, h, eta, sl, dl;
        };
        std::vector<Row> rows;
        double scale[6] = {0, 0, 0, 0, 0, 0};
        for (float f : {-2.5f, -1.0f, -0.3f, 0.0f, 0.4f, 1.5f}) {
            // x and x +- s on multiples of 2^-13, so that x + 2theta0 (as the profile forms the
            // distance) is exact in float and the steps are exact
            constexpr float grid = 1.0f / 8192.0f;
            const float x = k.x0 + std::round(f * k.h / grid) * grid;
            Row r;
            r.v = Eval(k, x);
            const float ss = 2e-4f;  // small enough to stay within one quadrature rule
            // each argument moved by +-s as rounded to float, divided by the float difference
            auto cd = [&](int which, float s) {
                double value[2], arg[2];
                for (int side = 0; side < 2; ++side) {
                    Peak q = k;
                    float xx = x;
                    float* a = which == 0 ? &q.x0 : which == 1 ? &xx : which == 2 ? &q.h : which == 3 ? &q.eta
                             : which == 4 ? &q.sl : &q.dl;
                    *a = *a + (side == 0 ? s : -s);
                    arg[side] = *a;
                    value[side] = Eval(q, xx).p;
                }
                return (value[0] - value[1]) / (arg[0] - arg[1]);
            };
            r.x0 = cd(0, grid);
            r.x = cd(1, grid);
            r.h = cd(2, 1e-2f * k.h);
            r.eta = cd(3, 1e-2f);
            r.sl = cd(4, ss);
            r.dl = cd(5, ss);
            const double d[6] = {r.x0, r.x, r.h, r.eta, r.sl, r.dl};
            for (int i = 0; i < 6; ++i) scale[i] = std::max(scale[i], std::abs(d[i]));
            rows.push_back(r);
        }
        for (const Row& r : rows) {
            // by H and eta the weight function does not move: exact to the differences' noise
            EXPECT_NEAR(r.v.dh, r.h, 2e-3 * scale[2]) << k.x0;
            EXPECT_NEAR(r.v.deta, r.eta, 1e-4 * scale[3]) << k.x0;
            // the position derivative shifts the pseudo-Voigt under a fixed weight: -dP/dx
            EXPECT_NEAR(r.v.dx0, -r.x, 2e-3 * scale[1]) << k.x0;
            // and leaves out the change of the weight with the angle, a few % at low angles
            EXPECT_NEAR(r.v.dx0, r.x0, 6e-2 * scale[0]) << k.x0;
            // by S_L and D_L the nodes move with 2phi_min, which the quadrature sums leave out
            EXPECT_NEAR(r.v.dsl, r.sl, 2e-2 * std::max(scale[4], scale[5])) << k.x0;
            EXPECT_NEAR(r.v.ddl, r.dl, 2e-2 * std::max(scale[4], scale[5])) << k.x0;
        }
    }
}

TEST(AxialDivergence, ValueAloneIsTheProfileValue)
{
    // The value without the derivative sums is the same number, on either side of the peak, with
    // and without the asymmetry, alternating with the full evaluation of another peak (the cached
    // geometry of the last peak).
    for (std::size_t i = 0; i < std::size(Peaks); ++i) {
        const Peak& k = Peaks[i];
        const Peak& other = Peaks[(i + 1) % std::size(Peaks)];
        for (float t : {-8.0f, -2.0f, -0.7f, -0.1f, 0.0f, 0.05f, 0.4f, 3.0f}) {
            const float x = k.x0 + t * k.h;
            for (bool use_asym : {true, false}) {
                const float full = Eval(k, x, use_asym).p;
                Eval(other, other.x0);
                EXPECT_EQ(Axial_Asymmetry_PseudoVoigt_Value(k.eta, k.h, k.sl, k.dl, x, k.x0, use_asym, k.sum_mode), full)
                    << k.x0 << " at " << x << (use_asym ? "" : " plain");
            }
        }
    }
}

TEST(AxialDivergence, PointsInLanesAreThePointByPointNumbers)
{
    // Eight points (and fewer, the last lanes repeating the last point) of one peak at once give
    // each point's profile and derivatives bit for bit, over peaks whose rules run from 6 to 1000
    // nodes (more than one chunk of lanes), and a back-reflection peak of the smallest rule; the
    // values alone are the same profiles. The wide spread puts whole lanes of nodes beyond 6 widths.
    std::vector<Peak> peaks(std::begin(Peaks), std::end(Peaks));
    peaks.push_back({150.0f, 0.02f, 0.03f, 0.05f, 0.3f, false});
    for (const Peak& k : peaks) {
        for (const auto& [count, spread] : {std::pair{std::size_t{8}, 0.83f}, std::pair{std::size_t{5}, 0.83f},
                                           std::pair{std::size_t{1}, 0.83f}, std::pair{std::size_t{8}, 3.1f}}) {
            float x[8];
            for (std::size_t i = 0; i < count; ++i) x[i] = k.x0 + (-3.0f + spread * static_cast<float>(i)) * k.h;
            Axial_Point_Terms t[8];
            Axial_Asymmetry_PseudoVoigt_Points(k.eta, k.h, k.sl, k.dl, x, count, k.x0, k.sum_mode, t);
            float values[8];
            Axial_Asymmetry_PseudoVoigt_Point_Values(k.eta, k.h, k.sl, k.dl, x, count, k.x0, k.sum_mode, values);
            for (std::size_t i = 0; i < count; ++i) {
                const Value v = Eval(k, x[i]);
                EXPECT_EQ(t[i].P, v.p) << k.x0 << " at " << x[i];
                EXPECT_EQ(values[i], v.p) << k.x0 << " at " << x[i];
                EXPECT_EQ(t[i].dP_dx0, v.dx0) << k.x0 << " at " << x[i];
                EXPECT_EQ(t[i].dP_dH, v.dh) << k.x0 << " at " << x[i];
                EXPECT_EQ(t[i].dP_deta, v.deta) << k.x0 << " at " << x[i];
                EXPECT_EQ(t[i].dP_dSL, v.dsl) << k.x0 << " at " << x[i];
                EXPECT_EQ(t[i].dP_dDL, v.ddl) << k.x0 << " at " << x[i];
            }
        }
    }
}
