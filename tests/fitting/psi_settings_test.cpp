// Azimuths, psi scans and crystal-axis settings on the monoclinic UB of the fixtures
// (scripts/make_sxtal_geometry_fixtures.py): psi of the setting made for psi gives psi back with
// the scattering vector in place, scans turn z1 onto their axis, crystal-axis settings diffract.
#include "halvane/fitting/diffractometer/psi_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/trig.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "sxtal_fixture.h"

namespace {

using namespace halvane::sxtal;
using halvane::math3d::Matrix_Times_Vector_SP;

// Takes the first cell row of the fixtures. Its first six numbers are read and dropped, because
// the row is consumed in order and the matrix comes after them.
Mat3_SP Monoclinic_UB()
{
    auto cell = sxtal_fixture::Rows("cell", true).at(0);
    for (int i = 0; i < 6; ++i) cell.f();
    return cell.mat();
}

const std::vector<Vec3_SP> Reflections{{1, 2, 3}, {2, -1, 1}, {0, 1, 4}, {3, 1, -2}, {1, 1, 1}, {-2, 0, 3}, {0, 0, 2}};

// Turning the crystal about the scattering vector changes the three angles but not where the
// vector points. Each reflection starts from its bisecting setting, is moved to a given psi, and
// must then show the same laboratory vector and give that psi back.
TEST(PsiSettings, PsiOfTheSettingForPsiIsPsiWithTheVectorInPlace)
{
    const Mat3_SP ub = Monoclinic_UB();
    int checked = 0;
    for (const Vec3_SP& h : Reflections) {
        const Vec3_SP z1 = Matrix_Times_Vector_SP(ub, h);
        float tth = 0, om0 = 0, chi0 = 0, phi0 = 0;
        int status = 9;
        Get_Bisecting_Angles_From_Z1(1.1f, z1, tth, om0, chi0, phi0, status);
        ASSERT_EQ(status, 0);
        Vec3_SP lab0{};
        Get_Z4_From_Z1(z1, om0, chi0, phi0, lab0);
        for (const float psi : {-150.0f, -60.0f, -5.0f, 0.0f, 33.0f, 90.0f, 175.0f}) {
            // The angles are both input and output, so each psi starts again from the bisecting
            // setting instead of the one before.
            float om = om0, chi = chi0, phi = phi0;
            Get_Angles_For_Psi(h, z1, psi, ub, om, chi, phi, status);
            ASSERT_EQ(status, 0);
            Vec3_SP lab{};
            Get_Z4_From_Z1(z1, om, chi, phi, lab);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(lab[i], lab0[i], 2e-6) << psi;
            float back = 999;
            Get_Psi_Of_Setting(h, z1, om, chi, phi, ub, back, status);
            ASSERT_EQ(status, 0);
            // The difference is reduced first, so that 175 and -185 count as the same angle.
            EXPECT_NEAR(Reduce_Angle_180(back - psi), 0.0f, 2e-3) << psi;
            ++checked;
        }
    }
    // Seven reflections times seven psi values.
    EXPECT_EQ(checked, 49);
}

TEST(PsiSettings, ReferenceIsMTimesZUnlessTheVectorLiesAlongZ)
{
    const Mat3_SP m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    struct Case {
        Vec3_SP v, reference;
        int status;
    };
    // M times z is the third column, (3, 6, 10). A vector along z, in either direction, takes the
    // second column, (2, 5, 8), instead. A zero vector gives -1 and leaves the reference at the 9s
    // it came with.
    for (const Case& c : {Case{{0, 0, -3}, {2, 5, 8}, 0}, Case{{1, 0, 1}, {3, 6, 10}, 0},
                          Case{{0, 0, 0}, {9, 9, 9}, -1}}) {
        Vec3_SP r{9, 9, 9}, lab{9, 9, 9};
        int status = 9;
        Get_Psi_Reference_Vectors(c.v, m, r, lab, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(r, c.reference);
        if (c.status == 0) {
            EXPECT_EQ(lab, (Vec3_SP{0, 0, 1}));
        }
    }
}

// Arrays with room for n points, filled with 9 so that zeros written by the routine stand out. The
// flags are a plain array because std::vector<bool> cannot be viewed as a span of bool; its 16
// places limit n.
struct Scan {
    std::vector<float> psi, omega, chi, phi;
    std::array<bool, 16> accessible{};
    explicit Scan(std::size_t n) : psi(n, 9), omega(n, 9), chi(n, 9), phi(n, 9) {}
    void run(const Vec3_SP& z1, float alpha, float first, float last, int n, const Setting_Limits& limits,
             Mat3_SP* matrix = nullptr)
    {
        // The flags start as true, so a false found afterwards was written by the scan.
        accessible.fill(true);
        Get_Psi_Scan_Angles(z1, alpha, first, last, n, limits, psi, omega, chi, phi,
                            std::span<bool>(accessible.data(), psi.size()), matrix);
    }
};

TEST(PsiSettings, PsiScanRunsFromFirstToLastTurningZ1OntoItsAxis)
{
    const Mat3_SP ub = Monoclinic_UB();
    const Vec3_SP z1 = Matrix_Times_Vector_SP(ub, {1, 2, 3});
    const float alpha = 30.0f;
    // The axis lies in the lab's y-z plane, alpha away from z: (0, 0.5, 0.866) for 30 degrees. z1
    // must end on it with its length unchanged.
    const Vec3_SP axis{0.0f, halvane::mathgen::Sind_SP(alpha), halvane::mathgen::Cosd_SP(alpha)};
    const Setting_Limits open{{{-180, -180, -180}, {180, 180, 180}}};
    Scan s(12);
    Mat3_SP r{};
    s.run(z1, alpha, -40.0f, 50.0f, 10, open, &r);
    const Vec3_SP turned = Matrix_Times_Vector_SP(r, z1);
    const float len = halvane::math3d::Norm_SP(z1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], len * axis[i], 2e-6);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(s.accessible[i]);
        // Ten points have nine gaps, so the step is 90 / 9 = 10 degrees.
        EXPECT_NEAR(s.psi[i], -40.0f + 10.0f * static_cast<float>(i), 1e-4);
        Vec3_SP lab{};
        Get_Z4_From_Z1(z1, s.omega[i], s.chi[i], s.phi[i], lab);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], len * axis[k], 2e-5) << i;
    }
    EXPECT_EQ(s.psi[9], 50.0f);
    // Beyond n the arrays are zeroed, never filled.
    for (std::size_t i = 10; i < 12; ++i) {
        EXPECT_EQ(s.psi[i], 0.0f);
        EXPECT_EQ(s.omega[i], 0.0f);
        EXPECT_FALSE(s.accessible[i]);
    }
    // One point is psi first.
    Scan one(1);
    // With a single point there is no gap to divide the range by, so last plays no part.
    one.run(z1, alpha, 12.5f, 80.0f, 1, open);
    EXPECT_TRUE(one.accessible[0]);
    EXPECT_EQ(one.psi[0], 12.5f);
    // More points than room: only the room is filled.
    Scan small(3);
    small.run(z1, alpha, 0.0f, 90.0f, 10, open);
    // The step still comes from the ten points asked for: the third value is 20, not the 90 that
    // three points over the whole range would give.
    EXPECT_NEAR(small.psi[2], 20.0f, 1e-4);
}

TEST(PsiSettings, PsiScanTriesTheEquivalentSettingAndMarksWhatStaysOutside)
{
    const Mat3_SP ub = Monoclinic_UB();
    const Vec3_SP z1 = Matrix_Times_Vector_SP(ub, {2, -1, 1});
    const float len = halvane::math3d::Norm_SP(z1);
    // The decomposition gives chi in 0..180: only the equivalent (-chi) fits these limits.
    const Setting_Limits negative_chi{{{-180, -180, -180}, {180, -0.001f, 180}}};
    Scan s(8);
    s.run(z1, 10.0f, -70.0f, 70.0f, 8, negative_chi);
    const Vec3_SP axis{0.0f, halvane::mathgen::Sind_SP(10.0f), halvane::mathgen::Cosd_SP(10.0f)};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(s.accessible[i]) << i;
        // The equivalent setting has other angles but must put the vector in the same place, which
        // the check below shows.
        EXPECT_LT(s.chi[i], 0.0f);
        Vec3_SP lab{};
        Get_Z4_From_Z1(z1, s.omega[i], s.chi[i], s.phi[i], lab);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], len * axis[k], 2e-5) << i;
    }
    // Limits nothing meets: psi 0, not accessible, the first solution's angles kept.
    const Setting_Limits none{{{10, 10, 10}, {-10, -10, -10}}};
    Scan out(5);
    out.run(z1, 10.0f, -70.0f, 70.0f, 5, none);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(out.accessible[i]);
        EXPECT_EQ(out.psi[i], 0.0f);
        EXPECT_GE(out.chi[i], 0.0f);
        Vec3_SP lab{};
        Get_Z4_From_Z1(z1, out.omega[i], out.chi[i], out.phi[i], lab);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], len * axis[k], 2e-5) << i;
    }
}

TEST(PsiSettings, CrystalAxisSettingsDiffractAboutAHorizontalAxis)
{
    const Mat3_SP ub = Monoclinic_UB();
    // The inner braces write out the transpose of UB, so this is its inverse transpose, which
    // takes a direction [uvw] to the Cartesian frame of z1. The dot product of the two then equals
    // uvw times hkl: 3 for [0 0 1] and (1 2 3).
    const Mat3_SP to_cartesian = halvane::math3d::Get_Inverse_3x3_SP(
        {{{ub[0][0], ub[1][0], ub[2][0]}, {ub[0][1], ub[1][1], ub[2][1]}, {ub[0][2], ub[1][2], ub[2][2]}}});
    const float lambda = 1.2f;
    int found = 0, flipped = 0;
    for (const Vec3_SP& h : Reflections)
        for (const Vec3_SP& axis : std::vector<Vec3_SP>{{0, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 2}}) {
            const Vec3_SP z1 = Matrix_Times_Vector_SP(ub, h);
            // The routine may reverse the axis in place, so it gets a copy to compare with the
            // original.
            Vec3_SP uvw = axis;
            float psi = 9, chi = 9, phi = 9, gamma = 9, omega = 9, nu = 9;
            int status = 9;
            Get_Crystal_Axis_Setting(lambda, z1, ub, uvw, psi, chi, phi, gamma, omega, nu, status);
            if (status != 0) {
                // A setting that cannot be made returns zeros in all six angles, not leftovers.
                for (float x : {psi, chi, phi, gamma, omega, nu}) EXPECT_EQ(x, 0.0f);
                continue;
            }
            ++found;
            // [uvw] now points to z1's side.
            const Vec3_SP u = Matrix_Times_Vector_SP(to_cartesian, uvw);
            EXPECT_GE(halvane::math3d::Dot_Product_SP(u, z1), -1e-6f);
            if (uvw != axis) {
                ++flipped;
                EXPECT_EQ(uvw, (Vec3_SP{-axis[0], -axis[1], -axis[2]}));
            }
            Vec3_SP lab{}, z4{}, axis_lab{};
            Get_Z4_From_Z1(z1, omega, chi, phi, lab);
            Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z4);
            // The same vector is reached from the crystal angles and from the detector angles;
            // agreement means the reflection arrives at the detector.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], z4[k], 2e-5);
            Get_Z4_From_Z1(u, omega, chi, phi, axis_lab);
            // No component along the lab's z is left; dividing by the length makes the tolerance
            // the same for short and long axes.
            EXPECT_NEAR(axis_lab[2] / halvane::math3d::Norm_SP(u), 0.0f, 2e-5);
        }
    // Of the 35 pairs more than 20 must give a setting, and at least one must have its axis
    // reversed, or the checks in the loop would prove little.
    EXPECT_GT(found, 20);
    EXPECT_GT(flipped, 0);
    Vec3_SP uvw{0, 0, 0};
    float psi = 9, chi = 9, phi = 9, gamma = 9, omega = 9, nu = 9;
    int status = 9;
    Get_Crystal_Axis_Setting(lambda, {0.1f, 0.2f, 0.3f}, ub, uvw, psi, chi, phi, gamma, omega, nu, status);
    EXPECT_EQ(status, -1);
    uvw = {0, 0, 1};
    // This z1 is too short to define a direction.
    Get_Crystal_Axis_Setting(lambda, {0, 0, 5e-5f}, ub, uvw, psi, chi, phi, gamma, omega, nu, status);
    EXPECT_EQ(status, 1);
    // With a length of 3 and a wavelength of 1.2, sin(theta) would be 1.2 x 3 / 2 = 1.8, so no
    // angle can diffract.
    Get_Crystal_Axis_Setting(lambda, {0, 0, 3}, ub, uvw, psi, chi, phi, gamma, omega, nu, status);
    EXPECT_EQ(status, 2);
}

}  // namespace
