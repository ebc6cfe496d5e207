// The profile dispatcher: every code against scipy densities or the shape functions, unit area,
// FWHM, the logarithmic derivative and the three-peak derivatives against central differences.
#include "refinement/engine/cycle/profile_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/capture.h"
#include "engine/profile_checks.h"
#include "halvane/base/program.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/peak_shapes/pearson_vii.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Rows;

namespace {

// This hands out a reference into the current job's model, so a write through it is what the next
// Profile_Function call reads.
Profile_Arguments& Args() { return Job().Profile_Args; }

// A fresh model with the peak of phase 1 in pattern 1 at H and eta.
void Peak(float h, float eta = 0.4f)
{
    Job_Model& m = Job();
    // Both structs go back to their defaults, so no right-hand width, flag or table of an earlier
    // case reaches the next one. Whatever a test sets in them must therefore be set after Peak.
    m.Profile_Args = Profile_Arguments{};
    m.Profile_Work = Profile_Work_Tables{};
    Profile_Arguments& a = m.Profile_Args;
    a.Prof_Phase = 1;
    a.Prof_H = h;
    a.ETA_CUR(1, 1) = eta;
}

// The dispatcher receives the squared reduced distance, which has lost its sign; Prof_Delta
// carries the side and must be set before the call. For delta -0.3 and width 0.6, u is -0.5 and
// the argument 0.25. The width only forms this argument: Prof_H keeps the value Peak gave it.
float Value(int code, float delta, float width, float t = 30.0f)
{
    Args().Prof_Delta = delta;
    const float u = delta / width;
    return Profile_Function(1, code, u * u, t);
}

// The exponent takes the place of eta, and the constants derived from it go into PVII. Both lie in
// Profile_Args, so this must follow Peak, which would clear them.
void Pearson(float m)
{
    Args().ETA_CUR(1, 1) = m;
    ASSERT_TRUE(Set_Pearson_VII(m, Args().PVII(1, 1)));
}

// Integral of the profile over delta by the midpoint rule on +-X (in units of H).
double Area(int code, float h, double X, std::function<float(float)> width = nullptr)
{
    // With 200 steps per width, a range of +-X takes 400 X samples, 160000 for X = 400. The
    // half-step start puts delta 0 on the border of two cells and not on a sample.
    const double step = h / 200.0;
    double sum = 0.0;
    for (double d = -X * h + step / 2; d < X * h; d += step) {
        const float df = static_cast<float>(d);
        sum += Value(code, df, width ? width(df) : h) * step;
    }
    return sum;
}

}  // namespace

TEST(ProfileFunction, LorentzianFamilyAgainstScipy)
{
    const auto rows = Fixture_Rows("profile_dispatch.txt");
    ASSERT_EQ(rows.size(), 128u);
    // Each row holds the code, the Pearson VII exponent (read for code 6 only), H, delta and the
    // reference density.
    for (const auto& r : rows) {
        const int code = static_cast<int>(r[0]);
        const float shape = static_cast<float>(r[1]), h = static_cast<float>(r[2]), d = static_cast<float>(r[3]);
        Peak(h);
        if (code == 6) Pearson(shape);
        const double v = Value(code, d, h);
        // The Pearson VII normalisation comes from its interpolated gamma-ratio table.
        const double tol = (code == 6 ? 2e-5 : 3e-6) * r[4] + 1e-9;
        // The absolute 1e-9 in the tolerance keeps far-tail rows, whose reference is almost 0,
        // from demanding more than float can give.
        EXPECT_NEAR(v, r[4], tol) << "code " << code << " m " << shape << " H " << h << " delta " << d;
    }
}

TEST(ProfileFunction, PseudoVoigtAgainstScipy)
{
    const auto rows = Fixture_Rows("pseudo_voigt.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        // H is 1, so the delta of the row is also the reduced distance; the first column is eta.
        Peak(1.0f, static_cast<float>(r[0]));
        EXPECT_NEAR(Value(5, static_cast<float>(r[1]), 1.0f), r[2], 3e-6 * std::abs(r[2]) + 1e-9) << r[0] << " " << r[1];
    }
}

TEST(ProfileFunction, UnitAreaAndHalfMaximum)
{
    struct Case {
        int code;
        float h, eta;   // eta, or the Pearson VII exponent
        double reach;   // integration range in units of H
        double tail;    // area beyond the range (closed form), added
    };
    const double pi = 3.141592653589793;
    // The Lorentzian area beyond +-X widths is about 1/(pi X), or 8.0e-4 at X = 400. That exceeds
    // the 2e-4 tolerance, so codes 1 and 5 need the correction, scaled by eta 0.3 in code 5. The
    // other shapes fall off fast enough to need none.
    const Case cases[] = {
        {0, 0.9f, 0.0f, 10.0, 0.0},
        {1, 0.9f, 0.0f, 400.0, 2.0 / (pi * 2.0 * 400.0)},
        {2, 0.9f, 0.0f, 400.0, 0.0},
        {3, 0.9f, 0.0f, 400.0, 0.0},
        {5, 0.9f, 0.3f, 400.0, 0.3 * 2.0 / (pi * 2.0 * 400.0)},
        {6, 0.9f, 1.8f, 400.0, 0.0},
        {6, 0.9f, 7.0f, 50.0, 0.0},
    };
    for (const Case& c : cases) {
        Peak(c.h, c.eta);
        if (c.code == 6) Pearson(c.eta);
        EXPECT_NEAR(Area(c.code, c.h, c.reach) + c.tail, 1.0, 2e-4) << "code " << c.code;
        const float top = Value(c.code, 0.0f, c.h);
        // Half a width from the centre the argument is 0.25, where the value must be half the top
        // on either side; this ties H to the full width at half maximum.
        EXPECT_NEAR(Value(c.code, 0.5f * c.h, c.h), 0.5f * top, 2e-6f * top) << "code " << c.code;
        EXPECT_NEAR(Value(c.code, -0.5f * c.h, c.h), 0.5f * top, 2e-6f * top) << "code " << c.code;
    }
}

TEST(ProfileFunction, SplitPseudoVoigtAreaAndSides)
{
    const float hl = 0.6f, hr = 1.1f, etal = 0.2f, etar = 0.7f;
    Peak(hl, etal);
    // Prof_H and ETA_CUR describe the left side here, Prof_H_Right and ETA_RIGHT the right one.
    Args().ETA_RIGHT(1, 1) = etar;
    Args().Prof_H_Right = hr;
    auto width = [&](float d) { return d <= 0.0f ? hl : hr; };
    // Lorentzian tails of the two sides beyond 400 widths.
    const double norm = 0.25 * ((1.0126586 * etal + 2.128934) * hl + (1.0126586 * etar + 2.128934) * hr);
    // For unit height, one side's Lorentzian tail beyond X widths is eta h / (4 X). Dividing by
    // norm, the area at unit height, scales it to the normalised profile: 0.89 / 1600 / 1.130 is
    // about 4.9e-4, more than the tolerance allows to be dropped.
    const double tail = (etal * hl + etar * hr) / (4.0 * 400.0) / norm;
    // The step is 1/400 of the left width, so 0 falls on a cell border and no cell mixes the two
    // sides.
    const double step = 0.6 / 400.0;
    double area = 0.0;
    for (double d = -400.0 * hl + step / 2; d < 400.0 * hr; d += step) {
        const float df = static_cast<float>(d);
        area += Value(11, df, width(df)) * step;
    }
    EXPECT_NEAR(area + tail, 1.0, 2e-4);
    // Both half-maximum checks use the one top value, so they also require the two sides to share
    // the same height at the join.
    const float top = Value(11, 0.0f, hl);
    EXPECT_NEAR(Value(11, -0.5f * hl, hl), 0.5f * top, 2e-6f * top);
    EXPECT_NEAR(Value(11, 0.5f * hr, hr), 0.5f * top, 2e-6f * top);
}

// Prof_Dlog against -(1/v) dv/dx from central differences of the value along delta.
TEST(ProfileFunction, LogarithmicDerivativeOfTheValue)
{
    struct Case {
        int code;
        float eta;
    };
    const Case cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}, {5, 0.35f}, {6, 1.3f}, {6, 4.0f}, {11, 0.35f}};
    const float h = 0.8f;
    for (const Case& c : cases) {
        Peak(h, c.eta);
        Args().ETA_RIGHT(1, 1) = 0.6f;
        Args().Prof_H_Right = 1.2f;
        if (c.code == 6) Pearson(c.eta);
        // Zero is left out because the expected value divides by delta. The smallest distance,
        // 0.2, is far larger than the step of at most 0.0012, so both difference points stay on
        // one side of the split profile.
        for (float d : {-0.9f, -0.3f, 0.2f, 0.55f, 1.4f}) {
            const float w = c.code == 11 && d > 0.0f ? 1.2f : h;
            const float v = Value(c.code, d, w);
            // The derivative is copied at once, since the two calls for the difference overwrite
            // Prof_Dlog.
            const float dlog = Args().Prof_Dlog;
            const double step = 1e-3 * w;
            const double dv = (Value(c.code, d + static_cast<float>(step), w) - Value(c.code, d - static_cast<float>(step), w)) /
                              (2.0 * step);
            // With x = (d/w)^2, dv/dd = dv/dx * 2d/w^2; dividing by that factor and by v turns the
            // slope along delta into the logarithmic derivative in x.
            const double expected = -dv / (v * 2.0 * d / (w * w));
            EXPECT_NEAR(dlog, expected, 2e-3 * std::abs(expected) + 1e-4) << "code " << c.code << " delta " << d;
        }
    }
}

TEST(ProfileFunction, ThreePeakDerivativesByCentralDifferences)
{
    const float h = 0.7f;
    Peak(h, 0.45f);
    Profile_Arguments& a = Args();
    a.Prof_W_Plus = 0.2f;
    a.Prof_W_Minus = 0.15f;
    a.Prof_Offset = 0.3f;
    // The value before its division by H, with the position of the peak at -delta.
    auto raw = [&]() { return Value(4, a.Prof_Delta, a.Prof_H) * a.Prof_H; };
    // The field is changed in place, because raw reads its inputs from the model. It is restored
    // from the saved copy and not by adding the step back, so no rounding builds up between
    // checks.
    auto diff = [&](float& p, float step) {
        const float keep = p;
        p = keep + step;
        const double up = raw();
        p = keep - step;
        const double down = raw();
        p = keep;
        return (up - down) / (2.0 * step);
    };
    for (float d : {-0.5f, -0.1f, 0.25f, 0.6f}) {
        a.Prof_Delta = d;
        float out = 0;
        Profile_Code4_Derivative(1, 1, out);
        EXPECT_NEAR(out, diff(a.ETA_CUR(1, 1), 1e-3f), 2e-3f) << d;
        Profile_Code4_Derivative(1, 2, out);
        EXPECT_NEAR(out, diff(a.Prof_W_Plus, 1e-3f), 2e-3f) << d;
        Profile_Code4_Derivative(1, 3, out);
        EXPECT_NEAR(out, diff(a.Prof_W_Minus, 1e-3f), 2e-3f) << d;
        Profile_Code4_Derivative(1, 4, out);
        EXPECT_NEAR(out, diff(a.Prof_Offset, 1e-3f), 4e-3f) << d;
        Profile_Code4_Derivative(1, 5, out);  // the position moves opposite to delta
        EXPECT_NEAR(out, -diff(a.Prof_Delta, 1e-3f), 4e-3f) << d;
        Profile_Code4_Derivative(1, 6, out);
        // raw multiplies by the same shifted H that the profile divides by, so this derivative
        // leaves out the term from the 1/H factor.
        EXPECT_NEAR(out, diff(a.Prof_H, 1e-3f), 4e-3f) << d;
        // An index outside 1 to 6, here 9, must leave the output as it was; the 7 shows whether it
        // was written.
        out = 7.0f;
        Profile_Code4_Derivative(1, 9, out);
        EXPECT_EQ(out, 7.0f);
    }
}

TEST(ProfileFunction, AxialDivergenceCodesAreTheAsymmetricShape)
{
    Init_Asymmetry_Quadrature();
    for (int code : {7, 12}) {
        Peak(0.05f, 0.3f);
        Profile_Arguments& a = Args();
        a.Prof_SL = 0.02f;
        a.Prof_DL = 0.03f;
        a.Prof_Pos = 30.0f;
        a.Prof_Asym_On = true;
        double area = 0.0;
        const double step = 0.0005;
        for (double x = 28.0; x < 32.0; x += step) {
            a.Prof_X = static_cast<float>(x);
            // A nonzero value is planted before each call, so the check for 0 proves that the
            // dispatcher itself clears Prof_Dlog for these codes.
            a.Prof_Dlog = 5.0f;
            const float v = Value(code, a.Prof_X - a.Prof_Pos, a.Prof_H);
            EXPECT_EQ(a.Prof_Dlog, 0.0f);
            area += v * step;
        }
        // The Lorentzian part beyond 2 degrees (40 widths) on either side.
        const double tail = 0.3 * (1.0 - 2.0 / 3.141592653589793 * std::atan(2.0 * 2.0 / 0.05));
        // The tail is about 0.0024 for eta 0.3, nearly five times the tolerance, so the sum over
        // 28 to 32 degrees would fail without it.
        EXPECT_NEAR(area + tail, 1.0, 5e-4) << code;
        a.Prof_X = 29.9f;
        const float v = Value(code, -0.1f, 0.05f);
        float dp = 0, dh = 0, de = 0, ds = 0, dd = 0, p = 0;
        Axial_Asymmetry_PseudoVoigt(0.3f, 0.05f, 0.02f, 0.03f, 29.9f, 30.0f, dp, dh, de, ds, dd, p, true, false);
        // The direct call gets the same inputs, so value and derivatives are compared exactly: the
        // dispatcher may only pass them through.
        EXPECT_EQ(v, p);
        EXPECT_EQ(a.Prof_dPos, dp);
        EXPECT_EQ(a.Prof_dH, dh);
        EXPECT_EQ(a.Prof_dEta, de);
        EXPECT_EQ(a.Prof_dSL, ds);
        EXPECT_EQ(a.Prof_dDL, dd);
    }
}

TEST(ProfileFunction, TimeOfFlightCodesAgainstConvolutions)
{
    const auto b2b = Fixture_Rows("tof_b2b.txt");
    ASSERT_FALSE(b2b.empty());
    // Columns 0 to 2 are the shape parameters and column 3 is delta; column 4 is the reference
    // without the Lorentzian part and column 5 the one with it at eta 1. Codes 9 and 10 must both
    // meet the same references.
    for (const auto& r : b2b)
        for (int code : {9, 10})
            for (int lorentz = 0; lorentz < 2; ++lorentz) {
                Peak(1.0f);
                Profile_Arguments& a = Args();
                a.Prof_Tof_1 = static_cast<float>(r[0]);
                a.Prof_Tof_2 = static_cast<float>(r[1]);
                a.Prof_Tof_3 = static_cast<float>(r[2]);
                a.Prof_Tof_4 = lorentz ? 1.0f : 0.3f;  // eta ignored without the Lorentzian part
                a.Tof_Lorentz_On = lorentz == 1;
                a.Prof_Dlog = 3.0f;
                const double ref = lorentz ? r[5] : r[4];
                EXPECT_NEAR(Value(code, static_cast<float>(r[3]), 1.0f), ref, 2e-4 * ref + 1e-9);
                EXPECT_EQ(a.Prof_Dlog, 0.0f);
            }
    const auto ic = Fixture_Rows("tof_ic.txt");
    ASSERT_FALSE(ic.empty());
    for (const auto& r : ic) {
        Peak(1.0f);
        Profile_Arguments& a = Args();
        a.Prof_Tof_1 = static_cast<float>(r[0]);
        a.Prof_Tof_2 = static_cast<float>(r[1]);
        a.Prof_Tof_3 = static_cast<float>(r[2]);
        a.Prof_Tof_4 = 0.0f;
        a.Prof_Tof_5 = static_cast<float>(r[3]);
        a.Prof_Tof_6 = static_cast<float>(r[4]);
        // This parameter lies in Globals, which Peak does not reset, so it is set afresh for every
        // row.
        Job().Globals.Pattern_Par(9, 1) = static_cast<float>(r[5]);
        a.Tof_Lorentz_On = false;
        EXPECT_NEAR(Value(13, static_cast<float>(r[6]), 1.0f), r[7], 5e-4 * r[7] + 1e-9);
    }
}

TEST(ProfileFunction, NumericalProfileTables)
{
    Peak(2.0f);
    // The tables are filled after Peak and must last through all the calls below; another Peak
    // would empty them.
    Profile_Work_Tables& w = Job().Profile_Work;
    // Two tables of a tent over u = -1 .. 1 (5 abscissae), at the reference angles 20 and 40.
    w.Numprof_Points = 5;
    w.Numprof_Columns = 2;
    const float u[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    const float t1[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    const float t2[] = {0.0f, 0.3f, 0.6f, 0.3f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        w.Numprof_X(i + 1) = u[i];
        w.Numprof_Value(i + 1, 1) = t1[i];
        w.Numprof_Value(i + 1, 2) = t2[i];
    }
    w.Numprof_Positions(1) = 20.0f;
    w.Numprof_Positions(2) = 40.0f;
    const float h = 2.0f;
    EXPECT_FLOAT_EQ(Value(8, 0.5f, h, 20.0f), 0.75f / h);   // u = 0.25 on the first table
    EXPECT_FLOAT_EQ(Value(8, 0.5f, h, 30.0f), 0.6f / h);    // halfway between the tables
    EXPECT_FLOAT_EQ(Value(8, 0.5f, h, 90.0f), 0.45f / h);   // beyond the last angle: the last table
    // This reads the result of the call just above, at 90 degrees. The slope in u is -0.6, and
    // dv/dx = slope / (2u) for x = u^2, so with u = 0.25 and v = 0.45 the expected value is 2.667.
    EXPECT_NEAR(Args().Prof_Dlog, -0.5f * (-0.6f) / (0.25f * 0.45f), 1e-5f);
    EXPECT_EQ(Value(8, 2.0f, h, 20.0f), 0.0f);   // the last abscissa
    EXPECT_EQ(Value(8, 3.0f, h, 20.0f), 0.0f);   // beyond it
    // Here u is -1.2, and the first interval with slope 1 gives 0 - 0.2. The two ends differ: past
    // the last abscissa the value is 0, while below the first it may go negative.
    EXPECT_FLOAT_EQ(Value(8, -2.4f, h, 20.0f), -0.2f / h);  // below the first: the first interval extended
}

TEST(ProfileFunction, IllegalCodeStops)
{
    // These two values lie just outside the codes 0 to 13 that the tests above call.
    for (int code : {14, -1}) {
        Peak(1.0f);
        bremtok_test::Console_Capture console;
        EXPECT_THROW(Profile_Function(1, code, 0.0f, 0.0f), halvane::program::Program_Stop);
        EXPECT_EQ(console.text(), " =>  Illegal profile function request\n");
    }
}

TEST(ProfileFunction, CentreValues)
{
    Peak(0.5f);
    EXPECT_FLOAT_EQ(Value(0, 0.0f, 0.5f), 0.93943727f / 0.5f);
    // At delta 0 the slope quotient would be 0/0, so the derivative must come from its closed
    // form: 4 ln 2 for the Gaussian, and 4 for the Lorentzian below.
    EXPECT_FLOAT_EQ(Args().Prof_Dlog, 2.7725887f);
    EXPECT_FLOAT_EQ(Value(1, 0.0f, 0.5f), 0.63661975f / 0.5f);
    EXPECT_FLOAT_EQ(Args().Prof_Dlog, 4.0f);
}
