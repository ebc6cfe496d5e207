// The intensity-correction factor: Lorentz-polarisation factors of each geometry against their
// textbook formulas, the absorption corrections against numerical integration of their
// definitions (cylinder, flat plates, layers), the user correction, and the refusals.
#include "refinement/engine/reflections/intensity_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/fixture_lines.h"
#include "refinement/engine/reflections/cylinder_transmission.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Words;

namespace {

// Kept in double, as are all the expected values, so that the tolerances below measure the
// rounding of the single-precision factor and not that of the reference.
constexpr double Deg = 3.14159265358979323846 / 180.0;

// A fresh job of one constant-wavelength pattern with the given radiation and geometry.
Job_Model& Pattern(Integer job, Integer ilo)
{
    // Settings that a test does not make keep the defaults of a new model. Uni is among them, so
    // the time-of-flight and energy test sets it after this call.
    Job_Model& m = New_Job_Model();
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = job;
    m.Patterns.Ilo(1) = ilo;
    return m;
}

// LP at 2theta (degrees) for wavelength 1.
float LP(double tth, Integer phase = 1, bool* ok = nullptr)
{
    // The Bragg angle is half of 2theta. Sine and cosine are taken in double and only then
    // narrowed to float, the type the factor works with.
    const double th = 0.5 * tth * Deg;
    const auto s = static_cast<float>(std::sin(th)), c = static_cast<float>(std::cos(th));
    // No valid factor is negative here, so a result of -1 would show a call that returned without
    // writing lp.
    Real lp = -1.0f;
    const bool good = Intensity_Correction_Factor(phase, 1, s * s, s, c, static_cast<float>(tth), 1, lp);
    if (ok) *ok = good;
    return lp;
}

// The Lorentz factor 1/(2 sin^2 theta cos theta) every angle geometry shares.
double Lorentz(double tth)
{
    // At 2theta = 90 this is 1 / (2 * 0.5 * 0.70711) = 1.41421, the number written out in the
    // first two cases below. It has no finite value at 0 or 180 degrees, so callers must stay
    // between them.
    const double th = 0.5 * tth * Deg;
    return 1.0 / (2.0 * std::sin(th) * std::sin(th) * std::cos(th));
}

// The square of the cosine of the full scattering angle, not of theta: 0.25 at 60 degrees, where a
// Cthm of 0.8 gives the polarisation 1 + 0.8 * 0.25 = 1.2.
double P2(double tth) { return std::cos(tth * Deg) * std::cos(tth * Deg); }

}  // namespace

TEST(IntensityCorrection, LorentzPolarisationOfEachGeometry)
{
    struct Case {
        const char* what;
        Integer job, ilo, ins;
        float cthm, rho, sent0;
        double tth, expected;
    };
    // Sines of theta = 5 and theta_0 = 10 degrees, for 2theta = 10 with Sent0 = 20. Their ratio of
    // about 0.502 is the part of the intensity left when the beam is wider than the sample.
    const double s5 = std::sin(5.0 * Deg), s10 = std::sin(10.0 * Deg);
    // Several cases set a parameter that must have no effect: the neutron case has Cthm, Rpolarz
    // and Sent0 all nonzero and still expects the bare Lorentz factor, and the synchrotron case
    // expects no trace of its Cthm. In the transmission case the two polarised parts use Cthm =
    // 0.64 and its square root 0.8, each divided by its value at 2theta = 0 (1.64 and 1.8).
    const Case cases[] = {
        {"X-ray reflection, no monochromator", 0, 0, 0, 0.0f, 0.0f, 0.0f, 90.0, 1.41421356},
        {"monochromator at cos^2 2theta = 0", 0, 0, 0, 0.8f, 0.0f, 0.0f, 90.0, 1.41421356},
        {"monochromator at 60 degrees", 0, 0, 0, 0.8f, 0.0f, 0.0f, 60.0, Lorentz(60.0) * 1.2},
        {"beam overfilling below 2theta_0", 0, 0, 0, 0.0f, 0.0f, 20.0f, 10.0, Lorentz(10.0) * s5 / s10},
        {"beam within the sample above 2theta_0", 0, 0, 0, 0.0f, 0.0f, 20.0f, 30.0, Lorentz(30.0)},
        {"neutrons: no polarisation, no overfilling", 1, 0, 0, 0.8f, 0.5f, 20.0f, 10.0, Lorentz(10.0)},
        {"Debye-Scherrer, polarised fraction", 0, 3, 0, 0.0f, 0.3f, 0.0f, 50.0, Lorentz(50.0) * (0.7 + 0.3 * P2(50.0))},
        {"synchrotron data (Ins 4)", 0, 0, 4, 0.8f, 0.9f, 0.0f, 40.0, Lorentz(40.0) * (0.1 + 0.9 * P2(40.0))},
        {"transmission, monochromator and polarisation", 0, 2, 0, 0.64f, 0.25f, 0.0f, 70.0,
         Lorentz(70.0) * (0.25 * (1 + 0.64 * P2(70.0)) / 1.64 + 0.75 * (1 + 0.8 * P2(70.0)) / 1.8)},
        {"no Lorentz factor (Ilo -1)", 1, -1, 0, 0.0f, 0.0f, 0.0f, 40.0, 1.0},
        {"layered sample without absorption, polarisation", 0, 6, 0, 0.5f, 0.0f, 0.0f, 40.0,
         Lorentz(40.0) * (1 + 0.5 * P2(40.0))},
    };
    for (const Case& c : cases) {
        // A new job for each case, so no setting of one case reaches the next.
        Job_Model& m = Pattern(c.job, c.ilo);
        m.Patterns.Ins(1) = c.ins;
        m.Patterns.Cthm(1) = c.cthm;
        m.Patterns.Rpolarz(1) = c.rho;
        m.Patterns.Sent0(1) = c.sent0;
        EXPECT_NEAR(LP(c.tth), c.expected, 2e-6 * c.expected) << c.what;
    }
}

TEST(IntensityCorrection, TimeOfFlightAndEnergy)
{
    Job_Model& m = Pattern(1, 0);
    m.Patterns.Uni(1) = 1;
    // The slot holds 2 sin theta for a fixed 2theta of 145 degrees, and the expected factor
    // contains sin 72.5, half of it.
    m.Globals.Pattern_Par(9, 1) = 2.0f * std::sin(0.5f * 145.0f * 3.14159265f / 180.0f);
    Real lp;
    // Here the third argument is d, not sin^2 theta, and the sines are passed as 0: the refusal of
    // a zero angle must not apply to this kind of pattern. Expected is d^4 sin theta = 5.0625 *
    // 0.95372 = 4.828.
    ASSERT_TRUE(Intensity_Correction_Factor(1, 1, 1.5f, 0.0f, 0.0f, 7500.0f, 1, lp));
    EXPECT_NEAR(lp, std::pow(1.5, 4) * std::sin(72.5 * Deg), 1e-5);
    m.Patterns.Uni(1) = 2;
    m.Patterns.Cor(1) = 1;  // ignored for energy
    // For energy the factor is d^2 alone, 1.5^2 = 2.25.
    ASSERT_TRUE(Intensity_Correction_Factor(1, 1, 1.5f, 0.0f, 0.0f, 30.0f, 1, lp));
    EXPECT_FLOAT_EQ(lp, 2.25f);
}

TEST(IntensityCorrection, UserCorrectionTableAndPolynomial)
{
    Job_Model& m = Pattern(1, 0);
    auto& w = m.Setup_Work;
    // Three points (x, factor), stored from index 1. The same Cor_Value entries serve as
    // polynomial coefficients further down.
    w.Cor_Count(1) = 3;
    const float xs[] = {20.0f, 40.0f, 80.0f}, ys[] = {1.0f, 2.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        w.Cor_Second(i + 1, 1) = xs[i];
        w.Cor_Value(i + 1, 1) = ys[i];
    }
    m.Patterns.Cor(1) = 1;
    struct Case { float x, factor; };
    // Linear between points: 30 lies halfway from 20 to 40, giving 1.5. Outside the table the
    // nearest end segment is extended, so 10 gives 1 - 10 * 0.05 = 0.5, and 100 gives 0 - 20 *
    // 0.05 = -1. The result is not cut off at zero.
    const Case table[] = {{30.0f, 1.5f}, {40.0f, 2.0f}, {60.0f, 1.0f}, {10.0f, 0.5f}, {100.0f, -1.0f}};
    for (const Case& c : table) EXPECT_FLOAT_EQ(Pattern_User_Correction(1, c.x), c.factor) << c.x;
    // The user correction multiplies the Lorentz factor inside Intensity_Correction_Factor as
    // well, not just when it is called alone.
    EXPECT_NEAR(LP(30.0), Lorentz(30.0) * 1.5, 1e-5 * Lorentz(30.0));
    // The polynomial 1 + 2 x + 0 x^2 without the table; the table wins when both are set.
    w.Cor_Polynomial(1) = true;
    EXPECT_FLOAT_EQ(Pattern_User_Correction(1, 30.0f), 1.5f);
    m.Patterns.Cor(1) = 0;
    // With the table off, the values 1, 2, 0 are read as coefficients in rising powers of x: 1 + 2
    // * 3 + 0 * 9 = 7.
    EXPECT_FLOAT_EQ(Pattern_User_Correction(1, 3.0f), 1.0f + 2.0f * 3.0f);
    w.Cor_Polynomial(1) = false;
    // With neither switched on the correction is the neutral factor 1, although the stored values
    // are still there.
    EXPECT_FLOAT_EQ(Pattern_User_Correction(1, 3.0f), 1.0f);
}

TEST(IntensityCorrection, NoFactorWhereTheGeometryHasNone)
{
    struct Case { Integer ilo; float psd, mu; double tth; };
    // The last two cases sit where 1/(2 sin^2 theta cos theta) diverges. At 180 degrees the
    // computed cosine need not be exactly zero, so the refusal cannot rely on a division by zero
    // showing up.
    const Case cases[] = {
        {1, 30.0f, 0.0f, 25.0},    // exit below the surface of a tilted plate
        {4, 30.0f, 0.5f, 160.0},   // transmitted beam back through the entrance face
        {0, 0.0f, 0.0f, 180.0},    // sin^2 theta = 1
        {0, 0.0f, 0.0f, 0.0},      // no angle
    };
    for (const Case& c : cases) {
        Job_Model& m = Pattern(1, c.ilo);
        m.Patterns.PSD(1) = c.psd;
        m.Patterns.muR(1, 1) = c.mu;
        // Starts as true, so the check below passes only if the call really reported the refusal.
        // The factor must also be written as 0, replacing the -1 that LP puts there first.
        bool ok = true;
        EXPECT_EQ(LP(c.tth, 1, &ok), 0.0f) << c.ilo << " " << c.tth;
        EXPECT_FALSE(ok);
    }
}

// Every absorption factor against the integral of its definition. The factor is LP divided by
// the Lorentz factor, with neutrons (no polarisation) or a geometry without one.
TEST(IntensityCorrection, AbsorptionAgainstNumericalIntegration)
{
    // The rows of each kind are counted and compared at the end; otherwise a truncated fixture or
    // a misspelt kind would skip its checks and still pass.
    int n_cyl = 0, n_sym = 0, n_fixed = 0, n_asym = 0, n_layer = 0;
    for (const std::string& line : Fixture_Lines("absorption.txt")) {
        const auto w = Words(line);
        // Each row starts with its kind and 2theta and ends with the integral; the geometry's own
        // parameters stand between them.
        const double tth = std::stod(w[1]);
        if (w[0] == "cyl") {
            const double mur = std::stod(w[2]), exact = std::stod(w[3]);
            // The exact transmission, within its stated accuracy.
            const double tol = mur > 30.0 ? 0.02 : (mur > 20.0 ? 2e-4 : 1e-4);
            const double th = 0.5 * tth * Deg;
            // Checked as a ratio, because the transmission falls by many orders of magnitude as
            // muR grows and an absolute tolerance would then accept anything.
            EXPECT_NEAR(Cylinder_Transmission(static_cast<float>(mur), static_cast<float>(std::sin(th))) / exact, 1.0,
                        tol)
                << line;
            // Rows near 0 and 180 degrees can only be checked on the transmission itself, since
            // the full factor is refused at those ends.
            if (tth > 0.5 && tth < 179.5) {
                Job_Model& m = Pattern(1, 0);
                m.Patterns.Iabscor(1) = 4;
                m.Patterns.muR(1, 1) = static_cast<float>(mur);
                // The extra 2e-5 leaves room for the rounding of the Lorentz factor that is
                // divided out.
                EXPECT_NEAR(LP(tth) / Lorentz(tth) / exact, 1.0, tol + 2e-5) << line;
                if (mur <= 0.3) {  // the low-absorption series, within its range
                    m.Patterns.Iabscor(1) = 2;
                    EXPECT_NEAR(LP(tth) / Lorentz(tth) / exact, 1.0, 5e-3) << line;
                }
            }
            ++n_cyl;
        } else if (w[0] == "sym") {
            Job_Model& m = Pattern(1, 2);
            m.Patterns.muR(1, 1) = std::stof(w[2]);
            EXPECT_NEAR(LP(tth) / Lorentz(tth) / std::stod(w[3]), 1.0, 2e-6) << line;
            ++n_sym;
        } else if (w[0] == "fixed") {
            Job_Model& m = Pattern(1, 4);
            m.Patterns.PSD(1) = std::stof(w[2]);
            m.Patterns.muR(1, 1) = std::stof(w[3]);
            EXPECT_NEAR(LP(tth) / Lorentz(tth) / std::stod(w[4]), 1.0, 2e-6) << line;
            ++n_fixed;
        } else if (w[0] == "asym") {
            Job_Model& m = Pattern(1, 1);
            m.Patterns.PSD(1) = std::stof(w[2]);
            // The factor equals half of the tabulated integral. No muR is set in this branch: the
            // row gives only 2theta and the PSD angle.
            EXPECT_NEAR(LP(tth) / Lorentz(tth) / (0.5 * std::stod(w[3])), 1.0, 2e-6) << line;
            ++n_asym;
        } else if (w[0] == "layer") {
            // An X-ray pattern, yet only the Lorentz factor is divided out, as this geometry
            // applies no polarisation. It is also the one branch that asks for phase 2.
            Job_Model& m = Pattern(0, 5);
            m.Phases.RMua(1, 1) = std::stof(w[2]);
            m.Phases.RMua(2, 1) = std::stof(w[3]);
            EXPECT_NEAR(LP(tth, 2) / Lorentz(tth) / std::stod(w[4]), 1.0, 2e-6) << line;
            ++n_layer;
        }
    }
    EXPECT_EQ(n_cyl, 143);
    EXPECT_EQ(n_sym, 12);
    EXPECT_EQ(n_fixed, 12);
    EXPECT_EQ(n_asym, 4);
    EXPECT_EQ(n_layer, 6);
}

TEST(IntensityCorrection, CylinderTransmissionIsSmoothWithItsSlope)
{
    // The slope against differences, across the table's nodes, its end and its two continuations.
    for (float s : {0.0f, 0.004f, 0.2f, 0.71f, 0.999f, 1.0f}) {
        // Stepping by h from 0 and from 30 takes one sample on either side, so a jump in value at
        // either place would spoil the difference.
        for (float mu : {-0.4f, 0.0f, 0.13f, 0.25f, 2.9f, 3.0f, 11.6f, 29.9f, 30.0f, 31.0f, 60.0f}) {
            float slope;
            const float a = Cylinder_Transmission(mu, s, &slope);
            // The returned slope is that of ln A with respect to muR, hence the logarithms below.
            // A much smaller step would let the single-precision rounding of A dominate the
            // difference.
            const float h = 1e-2f;
            const double fd =
                (std::log(Cylinder_Transmission(mu + h, s)) - std::log(Cylinder_Transmission(mu - h, s))) / (2.0 * h);
            EXPECT_NEAR(slope, fd, 2e-3 * std::max(1.0, std::fabs(fd))) << mu << " " << s;
            EXPECT_GT(a, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(Cylinder_Transmission(0.0f, 0.5f), 1.0f);
    // A thin cylinder: the mean path through it is 16/(3 pi) radii at every angle.
    float slope;
    Cylinder_Transmission(0.0f, 0.3f, &slope);
    EXPECT_NEAR(slope, -16.0 / (3.0 * 3.14159265358979), 2e-3);
    // A muR that is not a number gives the factor 1, that is no correction, and does not spread
    // into the intensities.
    EXPECT_FLOAT_EQ(Cylinder_Transmission(std::numeric_limits<float>::quiet_NaN(), 0.5f), 1.0f);
}
