// Thompson-Cox-Hastings widths and the normalised pseudo-Voigt against the published formulas and scipy.
#include "refinement/engine/peak_shapes/pseudo_voigt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/profile_checks.h"

using namespace bremtok::engine;
using bremtok_test::Central_Difference;
using bremtok_test::Fixture_Rows;

namespace {

// Returns the width alone, so that a central difference can vary one input width while the other
// stays fixed; the eta that TCH_FWHM_Eta also writes is dropped.
float H_Of(float hg, float hl)
{
    float h = 0, eta = 0;
    TCH_FWHM_Eta(hg, hl, h, eta);
    return h;
}

// Counterpart of H_Of for the mixing parameter. The width is recomputed for each pair, so a
// difference quotient of this function includes the change of eta that comes through the total
// width.
float Eta_Of(float hg, float hl)
{
    float h = 0, eta = 0;
    TCH_FWHM_Eta(hg, hl, h, eta);
    return eta;
}

// Integral of PV_Unit_Area(eta, (d/H)^2) / H over d, by the midpoint rule on +-X plus the
// Lorentzian tails beyond X.
double Area(float eta, float H)
{
    const double X = 400.0 * H, step = H / 400.0;
    double sum = 0;
    for (double d = -X + step / 2; d < X; d += step) {
        const float u = static_cast<float>(d / H);
        // The profile is normalised over d/H, so the division by H makes it a density over d
        // before it is multiplied by the step.
        sum += PV_Unit_Area(eta, u * u) / H * step;
    }
    // With X = 400 H the Lorentzian leaves 1 - (2/pi) atan(800), about 8e-4, outside the grid, far
    // more than the 2e-6 that UnitArea allows. The Gaussian has nothing left there, so the
    // correction scales with eta alone.
    return sum + eta * (1.0 - 2.0 / 3.141592653589793 * std::atan(2.0 * X / H));
}

}  // namespace

TEST(PseudoVoigt, TchEdgeCases)
{
    struct Case {
        float hg, hl, h, q, eta;
    };
    // Worked example for the third row: the fifth powers and their cross terms sum to 11.671,
    // whose fifth root is 1.634643. Then q = 1 / 1.634643 = 0.611754 and eta = 1.36603 q - 0.47719
    // q^2 + 0.11116 q^3 = 0.682539. The fourth row has the same ratio of widths, so q and eta
    // repeat and only h scales.
    const Case cases[] = {
        {0.7f, 0.0f, 0.7f, 0.0f, 1e-6f},        // pure Gaussian: eta at its floor, not 0
        {0.0f, 0.4f, 0.4f, 1.0f, 1.0f},         // pure Lorentzian
        {1.0f, 1.0f, 1.634643f, 0.611754f, 0.682539f},
        {1e-10f, 1e-10f, 1.634643e-10f, 0.611754f, 0.682539f},  // repaired widths stay finite
    };
    for (const Case& c : cases) {
        float h = 0, eta = 0, hm = 0, q = 0, etam = 0;
        TCH_FWHM_Eta(c.hg, c.hl, h, eta);
        TCH_FWHM_Eta_By_Mode(0, c.hg, c.hl, hm, q, &etam, nullptr, nullptr, nullptr);
        EXPECT_NEAR(h, c.h, 2e-6f * c.h) << c.hg << " " << c.hl;
        EXPECT_NEAR(eta, c.eta, 2e-6f) << c.hg << " " << c.hl;
        // Exact equality: both entry points must round alike, so a change to the arithmetic of one
        // needs the same change in the other.
        EXPECT_EQ(hm, h);
        EXPECT_EQ(etam, eta);
        EXPECT_NEAR(q, c.q, 2e-6f);
    }
    float h = 0, eta = 0;
    // Two zero widths would make hl / h a 0 / 0; the result is width 0 with eta at its floor.
    TCH_FWHM_Eta(0.0f, 0.0f, h, eta);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(eta, 1e-6f);
    // Negative widths: the mode-0 form takes |S| and stays finite, the plain form has no root.
    float q = 0;
    TCH_FWHM_Eta_By_Mode(0, -1.0f, 0.2f, h, q, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(std::isfinite(h) && h > 0.0f);
    // For -1 and 0.2 the sum of the fifth-power terms is about -0.52. Mode 0 takes the root of
    // 0.52 and gives a width near 0.88, while this form returns NaN.
    TCH_FWHM_Eta(-1.0f, 0.2f, h, eta);
    EXPECT_TRUE(std::isnan(h));
}

TEST(PseudoVoigt, TchAgainstPublishedFormulasAndVoigtWidth)
{
    for (const auto& r : Fixture_Rows("tch.txt")) {
        const float hg = static_cast<float>(r[0]), hl = static_cast<float>(r[1]);
        float h = 0, eta = 0;
        TCH_FWHM_Eta(hg, hl, h, eta);
        EXPECT_NEAR(h, r[2], 2e-6 * r[2]) << hg << " " << hl;
        // The reference follows the bare formula, which reaches 0 for a pure Gaussian, so it is
        // raised to the floor of 1e-6 first.
        EXPECT_NEAR(eta, std::max(r[3], 1e-6), 2e-6) << hg << " " << hl;
        // The TCH FWHM is the Voigt FWHM to within the approximation's known accuracy.
        EXPECT_NEAR(h, r[4], 0.01 * r[4]) << hg << " " << hl;
    }
}

TEST(PseudoVoigt, ModesWriteOnlyWhatIsPresent)
{
    const float hg = 0.3f, hl = 0.2f;
    float h = 0, q = 0, eta = -5;
    TCH_FWHM_Eta_By_Mode(0, hg, hl, h, q, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, H_Of(hg, hl));
    EXPECT_FLOAT_EQ(q, hl / h);
    TCH_FWHM_Eta_By_Mode(0, hg, hl, h, q, &eta, nullptr, nullptr, nullptr);
    EXPECT_EQ(eta, Eta_Of(hg, hl));

    float a = 0, b = 0, de = 0, e1 = 0, e2 = 0;
    // h is an input here and must already hold the width for this hg and hl; the mode-0 calls
    // above have set it.
    TCH_Derivatives(hg, hl, h, a, b, e1, e2);
    float da = -7, db = -7;
    TCH_FWHM_Eta_By_Mode(1, hg, hl, h, q, nullptr, &da, nullptr, nullptr);  // one output: nothing
    EXPECT_EQ(da, -7.0f);
    TCH_FWHM_Eta_By_Mode(1, hg, hl, h, q, nullptr, &da, &db, nullptr);
    EXPECT_EQ(da, a);
    EXPECT_EQ(db, b);
    // Mode 2 gives the slope of the eta cubic by q, so the expected value needs the q left by mode
    // 0.
    TCH_FWHM_Eta_By_Mode(2, hg, hl, h, q, nullptr, nullptr, nullptr, &de);
    EXPECT_FLOAT_EQ(de, 1.36603f - 0.95438f * q + 0.33348f * q * q);
    // Values outside 0 to 2 must leave even h and q alone, not just the optional outputs.
    float h2 = h, q2 = q, eta2 = -3, x = -3;
    for (int mode : {-1, 3}) {
        TCH_FWHM_Eta_By_Mode(mode, hg, hl, h2, q2, &eta2, &x, &x, &x);
        EXPECT_EQ(h2, h);
        EXPECT_EQ(q2, q);
        EXPECT_EQ(eta2, -3.0f);
        EXPECT_EQ(x, -3.0f);
    }
}

TEST(PseudoVoigt, TchDerivativesAgainstCentralDifferences)
{
    const float pairs[][2] = {{1.0f, 1.0f}, {0.3f, 0.05f}, {0.02f, 0.09f}, {5.0f, 2.0f}, {0.1f, 1e-3f}};
    for (const auto& p : pairs) {
        const float hg = p[0], hl = p[1], h = H_Of(hg, hl);
        float a = 0, b = 0, e1 = 0, e2 = 0;
        TCH_Derivatives(hg, hl, h, a, b, e1, e2);
        // The floor keeps the step above float rounding. For hl = 1e-3 it is 1e-5 instead of 1e-6;
        // near h = 0.1 floats are 7e-9 apart, which would spoil the smaller difference by about
        // one percent.
        const float sg = 1e-3f * hg, sl = 1e-3f * std::max(hl, 1e-2f);
        const double na = Central_Difference([&](float v) { return H_Of(v, hl); }, hg, sg);
        const double nb = Central_Difference([&](float v) { return H_Of(hg, v); }, hl, sl);
        const double ne1 = Central_Difference([&](float v) { return Eta_Of(v, hl); }, hg, sg);
        const double ne2 = Central_Difference([&](float v) { return Eta_Of(hg, v); }, hl, sl);
        EXPECT_NEAR(a, na, 1e-3 * std::abs(na) + 1e-4) << hg << " " << hl;
        EXPECT_NEAR(b, nb, 1e-3 * std::abs(nb) + 1e-4) << hg << " " << hl;
        // The slope of eta grows as the widths shrink, so it is multiplied by the width: the
        // product is the change of eta per relative change of width, and one absolute tolerance
        // fits all pairs.
        EXPECT_NEAR(e1 * hg, ne1 * hg, 1e-3) << hg << " " << hl;  // relative to eta's range
        EXPECT_NEAR(e2 * hl, ne2 * hl, 1e-3) << hg << " " << hl;
    }
}

TEST(PseudoVoigt, ValuesAgainstScipy)
{
    for (const auto& r : Fixture_Rows("pseudo_voigt.txt")) {
        const float eta = static_cast<float>(r[0]), d = static_cast<float>(r[1]);
        EXPECT_NEAR(PV_Unit_Area(eta, d * d), r[2], 2e-7 * std::abs(r[2]) + 1e-8) << eta << " " << d;
    }
}

TEST(PseudoVoigt, UnitAreaAndFwhm)
{
    for (float eta : {0.0f, 0.3f, 0.7f, 1.0f}) {
        for (float h : {0.05f, 1.0f, 30.0f}) EXPECT_NEAR(Area(eta, h), 1.0, 2e-6) << eta << " " << h;
        // at delta = H/2 (x = 1/4) both pieces are at half their height
        EXPECT_NEAR(PV_Unit_Height(eta, 0.25f), 0.5f, 1e-7f);
        EXPECT_NEAR(PV_Unit_Area(eta, 0.25f), PV_Unit_Area(eta, 0.0f) / 2, 1e-7f);
    }
    EXPECT_EQ(PV_Unit_Area(0.0f, 0.0f), 0.93943727f);
    EXPECT_EQ(PV_Unit_Area(1.0f, 0.0f), 0.63661975f);
    // 0.954930 - 0.469719 = 0.485211: the mix is extrapolated linearly beyond eta = 1.
    EXPECT_FLOAT_EQ(PV_Unit_Area(1.5f, 0.0f), 1.5f * 0.63661975f - 0.5f * 0.93943727f);  // no clamp
    EXPECT_EQ(PV_Unit_Height(0.4f, 0.0f), 1.0f);
}

TEST(PseudoVoigt, PseudoVoigtDerivativesAgainstCentralDifferences)
{
    for (float eta : {0.0f, 0.35f, 1.0f})
        for (float x : {0.0f, 0.1f, 0.25f, 1.3f, 4.0f}) {
            // At x = 0 the lower point is x = -1e-3, which no real offset gives, but both pieces
            // continue smoothly through 0.
            const float h = std::max(1e-3f, 1e-3f * x);
            const double ndx = Central_Difference([&](float v) { return PV_Unit_Area(eta, v); }, x, h);
            // The function returns the negated slope, hence the sign on the numerical one.
            EXPECT_NEAR(PV_Unit_Area_Neg_dX(eta, x), -ndx, 2e-3 * std::abs(ndx) + 1e-5) << eta << " " << x;
            // The profile is linear in eta, so a step as wide as 1e-2 adds no truncation error and
            // keeps rounding small. At eta = 0 and 1 it steps outside the range, which works only
            // because eta is not clamped.
            const double nea = Central_Difference([&](float v) { return PV_Unit_Area(v, x); }, eta, 1e-2f);
            EXPECT_NEAR(PV_Unit_Area_dEta(x), nea, 1e-5) << eta << " " << x;
            const double neh = Central_Difference([&](float v) { return PV_Unit_Height(v, x); }, eta, 1e-2f);
            EXPECT_NEAR(PV_Unit_Height_dEta(x), neh, 1e-5) << eta << " " << x;
        }
}

TEST(PseudoVoigt, ReverseConversion)
{
    struct Case {
        float eta, hg, hl;
    };
    // The approximation is no exact inverse at the ends: eta = 0 returns a Gaussian width of
    // 1.002777 and a small Lorentzian one, and eta = 1 a Gaussian width just below zero.
    const Case edges[] = {{0.0f, 1.002777f, 0.001658f}, {0.5f, 0.737461f, 0.435909f},
                          {1.0f, -0.004686f, 0.995308f}, {1.2f, 1.630808f, 0.0f}};
    for (const Case& c : edges) {
        float hg = 0, hl = 0;
        PV_To_HG_HL(1.0f, c.eta, hg, hl);
        EXPECT_NEAR(hg, c.hg, 3e-6f) << c.eta;
        EXPECT_NEAR(hl, c.hl, 3e-6f) << c.eta;
    }
    // Against the Voigt of the same FWHM and integral breadth, solved with scipy: the
    // integral-breadth formulas are an approximation good to about 1% of the FWHM.
    for (const auto& r : Fixture_Rows("pv_to_voigt.txt")) {
        // A total width of 2 also checks the scaling: both results must double, and halving them
        // gives the fixture's values for unit FWHM.
        float hg = 0, hl = 0;
        PV_To_HG_HL(2.0f, static_cast<float>(r[0]), hg, hl);
        EXPECT_NEAR(hg / 2, r[1], 0.01) << r[0];
        EXPECT_NEAR(hl / 2, r[2], 0.01) << r[0];
    }
}
