// Time-of-flight peak shapes against numerical convolutions (quad), with derivatives, area and far tails.
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/profile_checks.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Rows;

namespace {

struct B2B {
    float alpha, beta, h;
};

// The field order differs from the argument order of Tof_Ikeda_Carpenter, where d comes before
// alpha and kappa after eta. All are floats, so a swapped pair would compile; IC_Value does the
// mapping in one place.
struct IC {
    float alpha, beta, h, kappa, d, g;
};

// Value without derivatives: the null pointer skips them. The difference quotients below are built
// on this, so they stay independent of the analytic derivatives they check.
float B2B_Value(float delta, const B2B& p, float eta, bool lorentz)
{
    float v = 0;
    Tof_Back_To_Back(delta, p.alpha, p.beta, p.h, eta, lorentz, v, nullptr);
    return v;
}

float IC_Value(float delta, const IC& p, float eta, bool lorentz)
{
    float v = 0;
    Tof_Ikeda_Carpenter(delta, p.d, p.alpha, p.beta, p.h, eta, p.kappa, p.g, lorentz, v, nullptr);
    return v;
}

// Central difference by argument a with the step s (a +- s as rounded to float).
template <class F>
double Diff(F value_at, float a, float s)
{
    // The arguments are floats, so a + s and a - s are rounded before the shape sees them.
    return bremtok_test::Central_Difference(value_at, a, s);
}

}  // namespace

TEST(TofPeakShapes, BackToBackAgainstNumericalConvolution)
{
    // The keys are the fixture numbers after the cast to float. The lookup in the second loop
    // applies the same casts, so it finds the exact key; a key left in double or rounded otherwise
    // would create a new entry with a peak of 0 and a tolerance that is too tight.
    std::map<std::array<float, 3>, double> peak;
    const auto rows = Fixture_Rows("tof_b2b.txt");
    for (const auto& r : rows) {
        auto& m = peak[{static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])}];
        // A new entry starts at 0, and the larger of the Gaussian and Lorentzian columns is kept,
        // so one peak height serves both parts. This pass must finish before the comparison, since
        // the highest point of a case may come in a later row.
        m = std::max({m, r[4], r[5]});
    }
    for (const auto& r : rows) {
        const B2B p{static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
        const float delta = static_cast<float>(r[3]);
        const double top = peak[{p.alpha, p.beta, p.h}];
        const double g = r[4], l = r[5];
        // Gaussian part: exact up to the erfc approximation (1.2e-7) and single precision.
        EXPECT_NEAR(B2B_Value(delta, p, 0.3f, false), g, 3e-7 * g + 1e-7 * top) << p.alpha << " " << delta;
        EXPECT_NEAR(B2B_Value(delta, p, 1.0f, true), l, 3e-7 * l + 1e-7 * top) << p.alpha << " " << delta;
        // With the Lorentzian on, eta is a linear weight: at 0.4 the value is 0.4 of the
        // Lorentzian column plus 0.6 of the Gaussian one.
        EXPECT_NEAR(B2B_Value(delta, p, 0.4f, true), 0.4 * l + 0.6 * g, 3e-7 * top) << p.alpha << " " << delta;
    }
}

TEST(TofPeakShapes, IkedaCarpenterAgainstNumericalConvolution)
{
    std::map<float, double> peak;  // by alpha, which tells the cases apart
    const auto rows = Fixture_Rows("tof_ic.txt");
    // A fixture case that reuses an alpha with other parameters would share this entry, and the
    // lower of the two curves would then be checked with too wide a tolerance.
    for (const auto& r : rows) peak[static_cast<float>(r[0])] = std::max({peak[static_cast<float>(r[0])], r[7], r[8]});
    for (const auto& r : rows) {
        // Columns 0 to 5 follow the field order of IC, column 6 is the offset, and 7 and 8 are the
        // Gaussian and Lorentzian references.
        const IC p{static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                   static_cast<float>(r[3]), static_cast<float>(r[4]), static_cast<float>(r[5])};
        const float delta = static_cast<float>(r[6]);
        const double top = peak[p.alpha], g = r[7], l = r[8];
        // The four terms cancel near the rise (the pulse grows as t^2), which turns the erfc
        // approximation's 1.2e-7 into up to 1e-5 of a small value there: bounded by the peak.
        EXPECT_NEAR(IC_Value(delta, p, 0.3f, false), g, 3e-7 * g + 1e-6 * top) << p.alpha << " " << delta;
        EXPECT_NEAR(IC_Value(delta, p, 1.0f, true), l, 3e-7 * l + 1e-6 * top) << p.alpha << " " << delta;
    }
}

TEST(TofPeakShapes, UnitArea)
{
    const B2B b2b[] = {{0.5f, 0.05f, 6.0f}, {1.5f, 0.02f, 66.0f}, {0.08f, 0.06f, 4.0f}};
    const IC ic[] = {{0.4f, 0.03f, 5.0f, 300.0f, 1.5f, 1.2f}, {5.0f, 0.05f, 40.0f, 500.0f, 1.0f, 1.5f}};
    // Midpoint sums over [lo, hi]. The Lorentzian part's tails beyond the range are added as
    // the Lorentzian mass outside [lo, hi] of a peak at t, averaged over t with the Gaussian
    // part as the density of the pulse.
    auto check = [](auto value, double h, double lo, double hi) {
        // Twenty points per width resolve the smoothed curve, and the sums run in double so that
        // thousands of small terms do not lose digits.
        const double step = h / 20;
        double area = 0, tails = 0, full = 0;
        for (double t = lo + step / 2; t < hi; t += step) {
            const double g = value(static_cast<float>(t), false);
            area += g * step;
            // The two arctangents give the share of a Lorentzian centred at t that lies inside the
            // range. For a centre 10 h from both ends, 2 atan(20) / pi = 0.968, so 3% is outside,
            // far above the 5e-5 allowed; the sum could not reach 1 without this term.
            tails += g * step * (1.0 - (std::atan(2 * (t - lo) / h) + std::atan(2 * (hi - t) / h)) / M_PI);
            full += value(static_cast<float>(t), true) * step;
        }
        EXPECT_NEAR(area, 1.0, 1e-5);
        EXPECT_NEAR(full + tails, 1.0, 5e-5);
    };
    for (const B2B& p : b2b) {
        SCOPED_TRACE(p.alpha);
        // Flag and eta switch together, giving a pure Gaussian or a pure Lorentzian part. The
        // range goes 40 decay lengths out on each side, where the exponentials are down to
        // exp(-40), about 4e-18. For alpha = 0.5, beta = 0.05 and h = 6 it runs from -140 to 860.
        check([&](float d, bool l) { return B2B_Value(d, p, l ? 1.0f : 0.0f, l); }, p.h, -10 * p.h - 40 / p.alpha,
              10 * p.h + 40 / p.beta);
    }
    for (const IC& p : ic) {
        SCOPED_TRACE(p.alpha);
        // This pulse starts at t = 0 and has no rising exponential before it, so only the Gaussian
        // smearing needs room on the left.
        check([&](float d, bool l) { return IC_Value(d, p, l ? 1.0f : 0.0f, l); }, p.h, -10 * p.h,
              10 * p.h + 40 / p.beta);
    }
}

TEST(TofPeakShapes, BackToBackDerivatives)
{
    const B2B cases[] = {{0.5f, 0.05f, 6.0f}, {2.0f, 0.1f, 1.5f}, {1.5f, 0.02f, 66.0f}};
    for (const B2B& p : cases)
        for (bool lorentz : {false, true})
            for (float f : {-2.0f, -0.5f, 0.0f, 0.7f, 3.0f}) {
                // Offsets are taken in units of the width, so that each case is probed on the
                // rise, at the top and on the decay.
                const float delta = f * p.h, eta = 0.35f;
                float v = 0;
                std::array<float, 6> D{};
                Tof_Back_To_Back(delta, p.alpha, p.beta, p.h, eta, lorentz, v, &D);
                // Same order as D: alpha, beta, delta, variance, width, eta. The variance is no
                // argument of its own in this routine, so its slot is a placeholder that the loop
                // below skips.
                const double n[6] = {
                    Diff([&](float a) { return B2B_Value(delta, {a, p.beta, p.h}, eta, lorentz); }, p.alpha,
                         1e-3f * p.alpha),
                    Diff([&](float b) { return B2B_Value(delta, {p.alpha, b, p.h}, eta, lorentz); }, p.beta,
                         1e-3f * p.beta),
                    Diff([&](float d) { return B2B_Value(d, p, eta, lorentz); }, delta, 1e-3f * p.h),
                    0.0,
                    Diff([&](float h) { return B2B_Value(delta, {p.alpha, p.beta, h}, eta, lorentz); }, p.h,
                         1e-3f * p.h),
                    Diff([&](float e) { return B2B_Value(delta, p, e, lorentz); }, eta, 1e-2f)};
                // derivative scales: the value over each argument's own scale
                const double top = B2B_Value(0.0f, p, eta, lorentz);
                // Near a zero of a derivative a purely relative tolerance would fail on rounding.
                // The scale is the peak height over the argument: for beta = 0.02 that is 50 times
                // the height, for alpha = 1.5 only two thirds of it.
                const double sc[6] = {top / p.alpha, top / p.beta, top / p.h, 0, top / p.h, top};
                for (int i : {0, 1, 2, 4, 5}) {
                    EXPECT_NEAR(D[i], n[i], 2e-3 * sc[i] + 1e-3 * std::abs(n[i]))
                        << "D(" << i + 1 << ") " << p.alpha << " " << delta << " " << lorentz;
                }
                // Chain rule: the variance is 0.18033688 h^2, where the factor is 1 / (8 ln 2), so
                // the slope by h is the slope by the variance times 2 * 0.18033688 h. This is the
                // check on D[3].
                EXPECT_FLOAT_EQ(D[3], D[4] / (2 * 0.18033688f * p.h));
                if (!lorentz) {
                    EXPECT_EQ(D[5], 0.0f);
                }
            }
}

TEST(TofPeakShapes, BackToBackGaussDerivatives)
{
    const float alpha = 0.7f, beta = 0.04f, sig2 = 30.0f;
    for (float delta : {-15.0f, -3.0f, 0.0f, 4.0f, 40.0f}) {
        // This routine takes the variance instead of the width, and has neither eta nor a
        // Lorentzian flag.
        auto at = [&](float d, float a, float b, float s2) {
            float v = 0;
            Tof_Back_To_Back_Gauss(d, a, b, s2, v, nullptr);
            return v;
        };
        float v = 0;
        std::array<float, 5> D{};
        Tof_Back_To_Back_Gauss(delta, alpha, beta, sig2, v, &D);
        const double top = at(0.0f, alpha, beta, sig2);
        // The width that belongs to the variance: sqrt(30 / 0.18033688) = 12.898. It sets the step
        // and the scale for delta and is the argument behind D[4].
        const float hg = std::sqrt(sig2 / 0.18033688f);
        EXPECT_NEAR(D[0], Diff([&](float a) { return at(delta, a, beta, sig2); }, alpha, 1e-3f * alpha),
                    2e-3 * top / alpha);
        EXPECT_NEAR(D[1], Diff([&](float b) { return at(delta, alpha, b, sig2); }, beta, 1e-3f * beta),
                    2e-3 * top / beta);
        EXPECT_NEAR(D[2], Diff([&](float d) { return at(d, alpha, beta, sig2); }, delta, 1e-3f * hg), 2e-3 * top / hg);
        EXPECT_NEAR(D[3], Diff([&](float s) { return at(delta, alpha, beta, s); }, sig2, 1e-3f * sig2),
                    2e-3 * top / sig2);
        // by the Gaussian FWHM: sigma^2 = 0.18033688 H_G^2
        const double by_h =
            Diff([&](float h) { return at(delta, alpha, beta, 0.18033688f * h * h); }, hg, 1e-3f * hg);
        EXPECT_NEAR(D[4], by_h, 2e-3 * top / hg);
        // and the shape itself is the Gaussian part of the full routine
        EXPECT_NEAR(v, B2B_Value(delta, {alpha, beta, hg}, 0.9f, false), 1e-6 * top);
    }
}

TEST(TofPeakShapes, IkedaCarpenterDerivatives)
{
    const IC cases[] = {{0.4f, 0.03f, 5.0f, 300.0f, 1.5f, 1.2f}, {0.15f, 0.05f, 12.0f, 150.0f, 2.0f, 1.8f},
                        {5.0f, 0.05f, 40.0f, 500.0f, 1.0f, 1.5f}};
    for (const IC& p : cases)
        for (bool lorentz : {false, true})
            for (float f : {-1.5f, 0.0f, 0.6f, 2.0f, 8.0f}) {
                const float delta = f * p.h, eta = 0.4f;
                float v = 0;
                std::array<float, 7> D{};
                Tof_Ikeda_Carpenter(delta, p.d, p.alpha, p.beta, p.h, eta, p.kappa, p.g, lorentz, v, &D);
                // Evaluates the shape with argument i replaced by x and the others unchanged. The
                // indices are those of D, so one loop can cover all the derivatives; index 3, the
                // variance, replaces nothing. The copy of p keeps the case itself intact between
                // calls.
                auto with = [&](int i, float x) {
                    IC q = p;
                    float d = delta, e = eta;
                    if (i == 0) q.alpha = x;
                    if (i == 1) q.beta = x;
                    if (i == 2) d = x;
                    if (i == 4) q.h = x;
                    if (i == 5) e = x;
                    if (i == 6) q.kappa = x;
                    return IC_Value(d, q, e, lorentz);
                };
                // Both arrays are indexed like D and must stay in step with the lambda above. The
                // eta step can be large because the shape is linear in eta.
                const float args[7] = {p.alpha, p.beta, delta, 0, p.h, eta, p.kappa};
                const float steps[7] = {1e-3f * p.alpha, 1e-3f * p.beta, 1e-3f * p.h, 0, 1e-3f * p.h, 1e-2f,
                                        1e-3f * p.kappa};
                double top = 0;
                // The pulse starts at 0 and peaks later, so the value at delta = 0 would be too
                // small a scale. The scan covers the width and the rise time: for h = 5 and alpha
                // = 0.4 it goes to 37.5 in steps of 1.25.
                for (float t = 0; t < 6 * p.h + 3 / p.alpha; t += p.h / 4) top = std::max<double>(top, with(2, t));
                const double sc[7] = {top / p.alpha, top / p.beta, top / p.h, 0, top / p.h, top, top / p.kappa};
                for (int i : {0, 1, 2, 4, 5, 6}) {
                    const double n = Diff([&](float x) { return with(i, x); }, args[i], steps[i]);
                    EXPECT_NEAR(D[i], n, 2e-3 * sc[i] + 1e-3 * std::abs(n))
                        << "D(" << i + 1 << ") " << p.alpha << " " << delta << " " << lorentz;
                }
                // The same chain rule as for the back-to-back shape covers the slot that the loop
                // leaves out.
                EXPECT_FLOAT_EQ(D[3], D[4] / (2 * 0.18033688f * p.h));
                if (!lorentz) {
                    EXPECT_EQ(D[5], 0.0f);
                }
            }
}

TEST(TofPeakShapes, LorentzOffIgnoresEta)
{
    const B2B b{0.5f, 0.05f, 6.0f};
    const IC c{0.4f, 0.03f, 5.0f, 300.0f, 1.5f, 1.2f};
    for (float delta : {-5.0f, 0.0f, 12.0f}) {
        // Exact equality: eta may not enter the arithmetic at all when the flag is off, not even
        // as a term that should cancel.
        EXPECT_EQ(B2B_Value(delta, b, 0.0f, false), B2B_Value(delta, b, 0.8f, false));
        EXPECT_EQ(IC_Value(delta, c, 0.0f, false), IC_Value(delta, c, 0.8f, false));
        // the value alone is the same with and without derivatives asked for
        float v = 0;
        std::array<float, 7> D{};
        // Asking for derivatives must not change the rounding of the value, so a refinement step
        // and a plain evaluation see the same profile.
        Tof_Ikeda_Carpenter(delta, c.d, c.alpha, c.beta, c.h, 0.3f, c.kappa, c.g, true, v, &D);
        EXPECT_EQ(v, IC_Value(delta, c, 0.3f, true));
    }
}

TEST(TofPeakShapes, StableAtLargeArguments)
{
    // Far tails, steep rates and wide or narrow widths: finite, not negative, and on the rising
    // side of the Gaussian convolution the analytic exponential tail 2N exp(alpha delta +
    // alpha^2 sigma^2 / 2).
    const float deltas[] = {-1e6f, -3e3f, -400.0f, 0.0f, 400.0f, 3e3f, 1e6f};
    // The third case is the hard one for overflow: alpha^2 sigma^2 / 2 = 9 * 16230 / 2, about
    // 73000, while exp already overflows a double near 710. The exponential and the erfc that
    // tames it have to be combined before either is evaluated, or the product becomes infinity
    // times 0.
    const B2B b2b[] = {{0.5f, 0.05f, 6.0f}, {50.0f, 0.5f, 0.01f}, {3.0f, 0.02f, 300.0f}, {1e-3f, 1e-4f, 2.0f}};
    for (const B2B& p : b2b)
        for (float delta : deltas)
            for (bool lorentz : {false, true}) {
                float v = 0;
                std::array<float, 6> D{};
                Tof_Back_To_Back(delta, p.alpha, p.beta, p.h, 0.5f, lorentz, v, &D);
                // Zero is accepted, since far out the true value is below the float range.
                EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << p.alpha << " " << delta << " " << v;
                for (float d : D) EXPECT_TRUE(std::isfinite(d)) << p.alpha << " " << delta;
            }
    {
        const B2B p{0.5f, 0.05f, 6.0f};
        // n is the normalisation alpha beta / (2 (alpha + beta)) = 0.022727. The factor 2 in the
        // tail is the limit of erfc for large negative arguments.
        const double n = 0.5 * 0.05 / (2 * 0.55), sig2 = 0.18033688011112042 * 36;
        // These are 10 and 20 widths out, where the expected values are about 9.6e-15 and 9.0e-28.
        // Both are still normal floats, so a relative tolerance works.
        for (float delta : {-60.0f, -120.0f}) {
            const double tail = 2 * n * std::exp(0.5 * delta + 0.25 * sig2 / 2);
            EXPECT_NEAR(B2B_Value(delta, p, 0.0f, false), tail, 1e-5 * tail) << delta;
        }
    }
    // The third case has alpha^2 sigma^2 / 2 of about 360000, so the four terms meet the same
    // overflow as above, here with cancellation between them.
    const IC ic[] = {{0.4f, 0.03f, 5.0f, 300.0f, 1.5f, 1.2f}, {60.0f, 0.5f, 0.05f, 10.0f, 3.0f, 1.9f},
                     {5.0f, 0.05f, 400.0f, 500.0f, 1.0f, 1.5f}};
    for (const IC& p : ic)
        for (float delta : deltas)
            for (bool lorentz : {false, true}) {
                float v = 0;
                std::array<float, 7> D{};
                Tof_Ikeda_Carpenter(delta, p.d, p.alpha, p.beta, p.h, 0.5f, p.kappa, p.g, lorentz, v, &D);
                EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << p.alpha << " " << delta << " " << v;
                for (float d : D) EXPECT_TRUE(std::isfinite(d)) << p.alpha << " " << delta;
            }
}

TEST(TofPeakShapes, DegenerateArguments)
{
    // Value and derivatives start at -1, so the zeros expected below prove that the routine wrote
    // them.
    float v = -1;
    std::array<float, 6> D6;
    D6.fill(-1);
    // The normalisation divides by alpha + beta, so this sum has to be caught before the division.
    Tof_Back_To_Back(3.0f, 0.5f, -0.5f, 6.0f, 0.3f, true, v, &D6);  // alpha + beta = 0
    EXPECT_EQ(v, 0.0f);
    for (float d : D6) EXPECT_EQ(d, 0.0f);
    // A width that is not positive is the repaired width 1e-10: a pure back-to-back exponential.
    Tof_Back_To_Back(-2.0f, 0.5f, 0.05f, 0.0f, 0.3f, false, v, &D6);
    // Without smearing the rising side is 2N exp(alpha delta): 0.045455 * exp(-1) = 0.016722.
    EXPECT_NEAR(v, 2 * (0.5 * 0.05 / 1.1) * std::exp(-1.0), 1e-6);
    // At delta = 0 the two exponentials meet in a corner, where slopes are not unique; only finite
    // results are required.
    Tof_Back_To_Back(0.0f, 0.5f, 0.05f, -1.0f, 0.3f, true, v, &D6);
    EXPECT_TRUE(std::isfinite(v));
    for (float d : D6) EXPECT_TRUE(std::isfinite(d));
    // Ikeda-Carpenter with beta on a pole of the coefficients (alpha, 0.95 alpha, 1.05 alpha):
    // the value is continuous there.
    for (float pole : {1.0f, 0.95f, 1.05f}) {
        const float alpha = 0.4f, beta = pole * alpha;
        const float on = IC_Value(8.0f, {alpha, beta, 5.0f, 300.0f, 1.5f, 1.2f}, 0.3f, true);
        // Beta a tenth of a percent off the pole, 0.4004 against 0.4 for the first one. The two
        // values may differ by 0.2%, which leaves room for the real slope in beta but not for a
        // jump.
        const float near = IC_Value(8.0f, {alpha, beta * (1 + 1e-3f), 5.0f, 300.0f, 1.5f, 1.2f}, 0.3f, true);
        EXPECT_TRUE(std::isfinite(on)) << pole;
        EXPECT_NEAR(on, near, 2e-3 * near) << pole;
    }
    // kappa = 0 or lambda = 0: R = 0 and its derivative 0, not 0 x infinity.
    std::array<float, 7> D7{};
    Tof_Ikeda_Carpenter(5.0f, 1.5f, 0.4f, 0.03f, 5.0f, 0.3f, 0.0f, 1.2f, true, v, &D7);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(D7[6], 0.0f);
    // With alpha = 0 the value must be exactly 0, although the other arguments are those of an
    // ordinary shape.
    Tof_Ikeda_Carpenter(5.0f, 1.5f, 0.0f, 0.03f, 5.0f, 0.3f, 300.0f, 1.2f, true, v, &D7);
    EXPECT_EQ(v, 0.0f);
}
