// Scattering vectors and setting angles: the vector chains against numpy, and every setting
// found checked by the physics (k_out - k_in = lambda z4 for the vector the setting turns into the
// laboratory) over numpy's random reflections (scripts/make_sxtal_geometry_fixtures.py).
#include "halvane/fitting/diffractometer/diffractometer_angles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "halvane/base/math3d.h"
#include "halvane/fitting/diffractometer/sxtal_frames.h"
#include "halvane/patterns/numor_instrument.h"
#include "sxtal_fixture.h"

namespace {

using namespace halvane::sxtal;
using D3 = std::array<double, 3>;

double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

// The laboratory vector of z1 in the setting, in double from the written matrices.
D3 Lab(const Vec3_SP& z1, double omega, double chi, double phi)
{
    // Three turns applied in the order phi about z, chi about y, omega about z. Chi = 90 takes (0,
    // 0, 1) to (1, 0, 0), and omega then gives (cos omega, -sin omega, 0).
    const double cp = std::cos(Rad(phi)), sp = std::sin(Rad(phi)), cc = std::cos(Rad(chi)), sc = std::sin(Rad(chi));
    const double co = std::cos(Rad(omega)), so = std::sin(Rad(omega));
    const D3 a{cp * z1[0] + sp * z1[1], -sp * z1[0] + cp * z1[1], z1[2]};
    const D3 b{cc * a[0] + sc * a[2], a[1], -sc * a[0] + cc * a[2]};
    return {co * b[0] + so * b[1], -so * b[0] + co * b[1], b[2]};
}

// (k_out - k_in) / lambda of the detector direction (gamma, nu), the beam along +y.
D3 Scattered(double lambda, double gamma, double nu)
{
    // Gamma = 90 and nu = 0 at wavelength 1 give (1, -1, 0): the outgoing beam along +x less the
    // incoming one along +y.
    return {std::sin(Rad(gamma)) * std::cos(Rad(nu)) / lambda, (std::cos(Rad(gamma)) * std::cos(Rad(nu)) - 1) / lambda,
            std::sin(Rad(nu)) / lambda};
}

void Expect_Diffracts(const D3& lab, const D3& scattered, double tol, const std::string& what)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lab[i], scattered[i], tol) << what << " component " << i;
}

void Expect_Vec(const Vec3_SP& v, sxtal_fixture::Row& r, double tol, const std::string& what)
{
    // Takes the next three numbers of the row. The row is passed by reference so that successive
    // calls move along it, and the calls must therefore follow the order of the fixture.
    const Vec3_SP ref = r.vec();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], ref[i], tol) << what << " component " << i;
}

TEST(DiffractometerChains, AgreeWithNumpysRotations)
{
    const auto rows = sxtal_fixture::Rows("chain", false);
    // An empty fixture would otherwise pass without a single comparison.
    ASSERT_FALSE(rows.empty());
    for (auto r : rows) {
        // Declarators are evaluated from left to right, so this list is the column order. The same
        // reads as arguments of one call would have no fixed order.
        const float lambda = r.f(), gamma = r.f(), omega = r.f(), chi = r.f(), phi = r.f(), nu = r.f();
        Vec3_SP z{};
        Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z);
        Expect_Vec(z, r, 2e-6, "z4");
        Get_Z1_From_Gamma_Omega_Nu(lambda, gamma, omega, nu, z);
        Expect_Vec(z, r, 2e-6, "gamma omega nu");
        Get_Z1_From_Gamma_Omega_Chi_Phi(lambda, gamma, omega, chi, phi, z);
        Expect_Vec(z, r, 2e-6, "gamma omega chi phi");
        Get_Z1_From_Chi_Phi_Gamma_Omega_Nu(lambda, chi, phi, gamma, omega, nu, z);
        // Kept because the next call overwrites z, and the inverse chains below start from this
        // vector.
        const Vec3_SP z1 = z;
        Expect_Vec(z, r, 2e-6, "chi phi gamma omega nu");
        Get_Z1_From_Four_Circle_Angles(lambda, gamma, omega, chi, phi, z);
        Expect_Vec(z, r, 2e-6, "four-circle");
        // Each chain undoes its inverse.
        Vec3_SP z3{}, z4{}, back{};
        Get_Z3_From_Z1(z1, chi, phi, z3);
        Get_Z4_From_Z3(z3, omega, z4);
        Get_Z3_From_Z4(z4, omega, back);
        // Input and output are the same vector here, so the result has to be right in that use
        // too.
        Get_Z1_From_Z3(back, chi, phi, back);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], z1[i], 2e-6);
        // The direct conversion must agree with the two single steps through z3.
        Get_Z4_From_Z1(z1, omega, chi, phi, back);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], z4[i], 2e-6);
        Get_Z1_From_Z4(z4, omega, chi, phi, back);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], z1[i], 2e-6);
    }
}

TEST(DiffractometerAngles, ReductionShiftAndWrapAreThreeRules)
{
    // Reduction: whole turns until inside, both ends kept; shift: one turn at most; wrap: the
    // nearest whole turn off, halves away from zero (so the ends change places).
    struct Case {
        // One input with the expected result of each of the three rules.
        float in, reduced, shifted, wrapped;
    };
    // 900 separates the rules: reduction takes off two turns and stops at 180, the shift takes off
    // one and gives 540, and the wrap rounds 2.5 turns to 3 and gives 900 - 1080 = -180.
    for (const Case c : {Case{180, 180, 180, -180}, Case{-180, -180, -180, 180}, Case{900, 180, 540, -180},
                         Case{-190, 170, 170, 170}, Case{720.5f, 0.5f, 360.5f, 0.5f}, Case{-359, 1, 1, 1},
                         Case{1e9f, std::fmod(1e9f, 360.0f) - 360.0f, 1e9f - 360.0f, 1e9f - 360.0f * std::round(1e9f / 360.0f)}}) {
        EXPECT_EQ(Reduce_Angle_180(c.in), c.reduced) << c.in;
        EXPECT_EQ(Shift_Angle_Once(c.in), c.shifted) << c.in;
        EXPECT_EQ(Wrap_Angle(c.in), c.wrapped) << c.in;
    }
    EXPECT_TRUE(std::isnan(Reduce_Angle_180(std::numeric_limits<float>::quiet_NaN())));
    // Infinity less a turn is still infinity, so a reduction that repeats until the angle is
    // inside would never end; the value has to come back as it is.
    EXPECT_EQ(Reduce_Angle_180(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

TEST(DiffractometerAngles, BisectingAnglesOfAVerticalVector)
{
    float tth = 9, om = 9, chi = 9, phi = 9;
    int status = 9;
    Get_Bisecting_Angles_From_Z1(1.0f, {0, 0, 0.1f}, tth, om, chi, phi, status);
    EXPECT_EQ(status, 0);
    // A vertical vector has no azimuth, so phi is set to 0.
    EXPECT_EQ(phi, 0.0f);
    EXPECT_EQ(chi, 90.0f);
    // sin(theta) = wavelength * length / 2 = 0.05, so omega = theta = 2.866 and 2theta = 5.732.
    EXPECT_NEAR(om, 2.866, 5e-4);
    EXPECT_NEAR(tth, 5.732, 5e-4);
    Get_Bisecting_Angles_From_Z1(1.0f, {0, 0, 5e-5f}, tth, om, chi, phi, status);
    // Status 1 marks a vector too short to have a direction; the angles are zeroed, so the 90 of
    // the previous call does not survive.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(chi, 0.0f);
    Get_Bisecting_Angles_From_Z1(1.0f, {0, 3, 0}, tth, om, chi, phi, status);
    // A length of 3 would need sin(theta) = 1.5: out of reach at this wavelength.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(tth, 0.0f);
}

TEST(DiffractometerAngles, EveryModeOfReflectionAnglesPutsUBhInDiffraction)
{
    auto cell = sxtal_fixture::Rows("cell", true).at(0);
    // Skips the six numbers that precede the matrix in the row; mat() reads from where f()
    // stopped.
    for (int i = 0; i < 6; ++i) cell.f();
    const Mat3_SP ub = cell.mat();
    const float lambda = 1.2f;
    int found = 0;
    for (int mode = 1; mode <= 4; ++mode)
        for (int h = -3; h <= 3; ++h)
            for (int k = -3; k <= 3; ++k)
                for (int l = -3; l <= 3; ++l) {
                    // The origin has no direction and so no setting.
                    if (h == 0 && k == 0 && l == 0) continue;
                    const Vec3_SP hkl{float(h), float(k), float(l)};
                    float tth = 0, om = 0, chi = 0, phi = 0;
                    int status = 9;
                    Get_Reflection_Angles(hkl, tth, om, chi, phi, status, lambda, &ub, mode);
                    // Not every reflection can be reached in every mode. Skipping is acceptable
                    // only because the total is checked at the end.
                    if (status != 0) continue;
                    ++found;
                    const Vec3_SP z1 = halvane::math3d::Matrix_Times_Vector_SP(ub, hkl);
                    // The detector stays in the horizontal plane in these modes, so nu is 0 and
                    // gamma is 2theta.
                    Expect_Diffracts(Lab(z1, om, chi, phi), Scattered(lambda, tth, 0), 2e-6,
                                     "mode " + std::to_string(mode));
                    if (mode == 3) {
                        EXPECT_EQ(chi, -90.0f);
                    } else if (mode == 4) {
                        EXPECT_EQ(chi, 90.0f);
                    } else {
                        // Mode 2 may use chi beyond 180, up to 200.
                        EXPECT_LE(chi, mode == 2 ? 200.0f : 180.0f);
                    }
                }
    // Each mode tries 7 * 7 * 7 - 1 = 342 reflections; on average more than 200 of them must be
    // found.
    EXPECT_GT(found, 4 * 200);
}

TEST(DiffractometerAngles, ReflectionAnglesFromTheCurrentInstrumentAndTheirLimits)
{
    namespace pt = halvane::patterns;
    const Mat3_SP unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // These globals replace the wavelength, matrix and mode that the first call leaves out. They
    // are not restored at the end of the test.
    pt::Current_Wavelength = 1.0f;
    pt::Current_UB = unit;
    pt::Current_Instrument.geom_code = 2;
    // Entry 0 limits 2theta and entry 2 limits chi.
    pt::Current_Instrument.ang_limits[0] = {5.0f, 120.0f};
    pt::Current_Instrument.ang_limits[2] = {-100.0f, 200.0f};
    // Elevation -10: bisecting chi -10, mode 2 reflects it to 190, kept below the limit 200.
    const float c = std::cos(Rad(10)), s = std::sin(Rad(10));
    // Length 0.5 at wavelength 1 gives sin(theta) = 0.25 and 2theta = 28.96, inside the limits 5
    // to 120.
    const Vec3_SP h{0.5f * c, 0.0f, -0.5f * s};
    float tth = 0, om = 0, chi = 0, phi = 0;
    int status = 9;
    Get_Reflection_Angles(h, tth, om, chi, phi, status);
    EXPECT_EQ(status, 0);
    // The equivalent setting is 180 - chi with phi half a turn on: -10 and 0 become 190 and 180.
    EXPECT_NEAR(chi, 190.0f, 1e-4);
    EXPECT_NEAR(phi, 180.0f, 1e-4);
    EXPECT_NEAR(tth, 2 * std::asin(0.25) * 180 / std::numbers::pi, 1e-4);
    // The mode given wins over the instrument's code; the instrument's limits stay.
    Get_Reflection_Angles(h, tth, om, chi, phi, status, std::nullopt, nullptr, 1);
    EXPECT_NEAR(chi, -10.0f, 1e-4);
    EXPECT_NEAR(phi, 0.0f, 1e-4);
    // Below the lower 2theta limit: status 1, nothing written.
    tth = om = chi = phi = 7;
    // Length 0.05 gives sin(theta) = 0.025 and 2theta = 2.87, under the limit of 5.
    Get_Reflection_Angles({0.05f, 0, 0}, tth, om, chi, phi, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tth, 7.0f);
    EXPECT_EQ(chi, 7.0f);
    // Another mode writes 2theta and omega only.
    Get_Reflection_Angles(h, tth, om, chi, phi, status, 1.0f, &unit, 9);
    EXPECT_EQ(status, 0);
    // Still the 7 set before the previous call, as neither call wrote chi.
    EXPECT_EQ(chi, 7.0f);
    EXPECT_EQ(om, tth / 2);
}

TEST(DiffractometerAngles, NormalBeamSettingsDiffractOnBothBranches)
{
    const Mat3_SP unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    int found = 0, branches[2] = {0, 0};
    for (auto r : sxtal_fixture::Rows("random", false)) {
        const float lambda = r.f();
        const Vec3_SP z1 = r.vec();
        float gamma = 0, omega = 0, nu = 0;
        int status = 9;
        Get_Normal_Beam_Angles_From_Z1(lambda, z1, gamma, omega, nu, status);
        if (status == 0) {
            ++found;
            // Chi and phi are 0 because in this geometry the crystal turns about omega alone,
            // while the detector lifts by nu.
            Expect_Diffracts(Lab(z1, omega, 0, 0), Scattered(lambda, gamma, nu), 2e-5, "from z1");
        }
        for (int b = 0; b < 2; ++b) {
            // Not const, because the function takes the branch by reference and can write it back.
            int branch = b == 0 ? 1 : -1;
            std::array<float, 4> a{};
            // With a unit matrix the indices are the vector itself, so z1 can be passed as the
            // reflection.
            Get_Normal_Beam_Angles_Of_Reflection(lambda, unit, z1, branch, a, status);
            if (status != 0) continue;
            ++branches[b];
            Expect_Diffracts(Lab(z1, a[1], 0, 0), Scattered(lambda, a[0], a[2]), 2e-5,
                             "branch " + std::to_string(branch));
            // The fourth value is theta in degrees, carrying the sign of the branch; the first
            // three are gamma, omega and nu.
            EXPECT_NEAR(a[3], branch * std::asin(lambda * halvane::math3d::Norm_SP(z1) / 2) * 180 / std::numbers::pi,
                        1e-3);
            // The branch selects the side to which the detector turns, so it must show in the sign
            // of gamma.
            EXPECT_EQ(a[0] < 0, branch < 0);
            const std::array<float, 3> offsets{1.5f, -2.0f, 0.25f};
            std::array<float, 4> shifted{};
            Get_Normal_Beam_Angles_Of_Reflection(lambda, unit, z1, branch, shifted, status, &offsets, 1.0f);
            // The offsets are added to gamma, omega and nu in that order; theta is not compared.
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(shifted[i], a[i] + offsets[i]);
        }
    }
    EXPECT_GT(found, 100);
    // Each branch is counted by itself, so that one which always failed could not hide behind the
    // other.
    EXPECT_GT(branches[0], 100);
    EXPECT_GT(branches[1], 100);
}

TEST(DiffractometerAngles, LiftingDetectorLaueAndNormalBeamConversionsDiffract)
{
    int lifted = 0, laue = 0, converted = 0;
    for (auto r : sxtal_fixture::Rows("random", false)) {
        const float lambda = r.f();
        const Vec3_SP z1 = r.vec();
        // Nu is an input here: the detector's elevation is fixed and the crystal angles are solved
        // for it.
        const float nu = r.f();
        float chi = 0, phi = 0, gamma = 0, omega = 0;
        int status = 9;
        Get_Lifting_Detector_Angles(lambda, z1, nu, chi, phi, gamma, omega, status);
        if (status == 0) {
            ++lifted;
            // Chi and phi come from the call as well, so all three crystal turns enter the check.
            Expect_Diffracts(Lab(z1, omega, chi, phi), Scattered(lambda, gamma, nu), 2e-5, "lifting");
        }

        // The vector as a laboratory vector of a white beam.
        float wave = 0, g = 0, n = 0;
        status = 0;
        Get_Laue_Angles_From_Z(z1, wave, g, n, status);
        // With the beam along +y, elastic scattering can only lower the y component, since (cos
        // gamma * cos nu - 1) is never positive. A vector with y >= 0 therefore has no wavelength.
        if (z1[1] >= 0) {
            EXPECT_EQ(status, 1);
        }
        if (status == 0) {
            ++laue;
            Expect_Diffracts({z1[0], z1[1], z1[2]}, Scattered(wave, g, n), 2e-5, "Laue");
        }

        // Its bisecting setting, to normal beam and back.
        float tth = 0, om = 0;
        Get_Bisecting_Angles_From_Z1(lambda, z1, tth, om, chi, phi, status);
        // This skips the rest of the row, so the lifting and Laue checks have to come before it.
        if (status != 0 || std::abs(chi) > 90) continue;
        std::array<float, 3> nb{};
        Four_Circle_To_Normal_Beam({tth, om, chi, phi}, nb, status);
        if (status != 0) continue;
        ++converted;
        // The result is ordered gamma, omega, nu; it must diffract with chi and phi both at 0.
        Expect_Diffracts(Lab(z1, nb[1], 0, 0), Scattered(lambda, nb[0], nb[2]), 2e-5, "to normal beam");
        std::array<float, 4> fc{};
        Normal_Beam_To_Four_Circle(nb, fc);
        EXPECT_NEAR(fc[0], tth, 2e-3);
        // The way back always yields the bisecting setting, with omega at half of 2theta.
        EXPECT_NEAR(fc[1], tth / 2, 2e-3);
        EXPECT_NEAR(fc[2], chi, 2e-2);
        // Phi is compared up to whole turns: 359.99 against 0 is a difference of -0.01, not of
        // 359.99.
        EXPECT_NEAR(Reduce_Angle_180(fc[3] - phi), 0.0f, 2e-2);
    }
    EXPECT_GT(lifted, 100);
    EXPECT_GT(laue, 100);
    EXPECT_GT(converted, 100);
}

TEST(DiffractometerAngles, DegenerateSettingsGiveTheirStatusAndFiniteZeros)
{
    // Straight up or down: the elevation keeps its sign.
    float lambda = 9, gamma = 9, omega = 9, nu = 9;
    int status = 0;
    Get_Laue_Angles_From_Z({0.0f, -1.0f, -1.0f}, lambda, gamma, nu, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nu, -90.0f);
    // Wavelength = -2y / length squared = 2 / 2 = 1. Adding the incoming beam (0, 1, 0) leaves (0,
    // 0, -1), straight down, where gamma has no meaning.
    EXPECT_FLOAT_EQ(lambda, 1.0f);

    // A zero branch sign is taken as +1 and written back.
    int branch = 0;
    std::array<float, 4> a{};
    const Mat3_SP unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Get_Normal_Beam_Angles_Of_Reflection(1.0f, unit, {0.3f, -0.2f, 0.1f}, branch, a, status);
    EXPECT_EQ(branch, 1);
    EXPECT_EQ(status, 0);
    Get_Normal_Beam_Angles_Of_Reflection(1.0f, unit, {0, 0, 1e-7f}, branch, a, status);
    // Status 4 marks a vector of almost no length.
    EXPECT_EQ(status, 4);
    Get_Normal_Beam_Angles_Of_Reflection(1.0f, unit, {0, 0, 0.4f}, branch, a, status);
    // A vector along the omega axis is not moved by omega, so its y component stays 0 and it never
    // reaches the diffraction condition.
    EXPECT_EQ(status, 2);

    // Nothing to divide by: zeros, never NaN.
    std::array<float, 4> fc{};
    // Gamma and nu of 0 mean no scattering, so the vector has zero length and its direction would
    // be 0 / 0.
    Normal_Beam_To_Four_Circle({0, 30, 0}, fc);
    for (float x : fc) EXPECT_FALSE(std::isnan(x));
    EXPECT_EQ(fc[2], 0.0f);
    EXPECT_EQ(fc[3], 0.0f);
    std::array<float, 3> nb{};
    Four_Circle_To_Normal_Beam({0, 0, 20, 30}, nb, status);
    for (float x : nb) EXPECT_FALSE(std::isnan(x));
    Four_Circle_To_Normal_Beam({60, 30, 70, 0}, nb, status);
    EXPECT_EQ(status, 2);
    // Sin(theta) / cos(chi) = 0.5 / 0.342 = 1.46 exceeds 1, so no angle exists. The slot then
    // holds a ratio and not degrees, so callers must look at the status before using it.
    EXPECT_NEAR(nb[0], 0.5 / std::cos(Rad(70)), 1e-4);  // the ratio that failed
    Four_Circle_To_Normal_Beam({170, 85, 80, 0}, nb, status);
    EXPECT_EQ(status, 1);
    // Here the elevation fails: 2 * sin(85) * sin(80) = 1.96 is no sine.
    EXPECT_GT(nb[2], 1.0f);  // the ratio that failed
    float chi = 9, phi = 9;
    // A zero wavelength leaves theta 0: no elevation to take off chi.
    Get_Lifting_Detector_Angles(0.0f, {0.2f, 0.1f, 0.0f}, 0.0f, chi, phi, gamma, omega, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(chi, 0.0f);
}

}  // namespace
