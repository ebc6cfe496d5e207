// One atom placed from and measured against three reference atoms: ASE's distances, angles and
// dihedrals of the g2 molecules, the torsion at -180, the straight angle and degenerate frames.
#include <gtest/gtest.h>

#include <cmath>

#include "halvane/structure/zmatrix_placement.h"
#include "molecule_fixtures.h"

using namespace halvane::molecules;
using molecule_fixture::Angle_Difference;
using molecule_fixture::Distance;

namespace {

const Vec3_SP A{0.2f, -0.1f, 0.3f}, B{1.5f, 0.1f, 0.2f}, C{2.0f, 1.3f, -0.4f};

}  // namespace

TEST(ZmatrixPlacement, MeasuresAndPlacesAsAse)
{
    int checked = 0;
    for (const auto& m : molecule_fixture::Ase().molecules)
        for (const auto& z : m.zrefs) {
            if (z.i < 4) continue;
            auto x = [&](int k) { return m.atoms[static_cast<std::size_t>(k - 1)].x; };
            Vec3_SP measured{};
            EXPECT_TRUE(Get_Zmat_From_Cartesian(measured, x(z.i), x(z.n[0]), x(z.n[1]), x(z.n[2])));
            EXPECT_NEAR(measured[0], z.d, 2e-6 * z.d) << m.name << " atom " << z.i;
            EXPECT_NEAR(measured[1], z.angle, 2e-3) << m.name << " atom " << z.i;
            // ASE's dihedral turns the other way round.
            EXPECT_NEAR(Angle_Difference(measured[2], -z.torsion), 0.0, 5e-3) << m.name << " atom " << z.i;

            const Vec3_SP internal{float(z.d), float(z.angle), float(Angle_Difference(-z.torsion, 0.0))};
            Vec3_SP placed{};
            EXPECT_TRUE(Get_Cartesian_From_Zmat(internal, placed, x(z.n[0]), x(z.n[1]), x(z.n[2])));
            EXPECT_LT(Distance(placed, x(z.i)), 2e-5) << m.name << " atom " << z.i;
            ++checked;
        }
    EXPECT_GT(checked, 300);
}

TEST(ZmatrixPlacement, TorsionSignsAndTheStraightAngle)
{
    Vec3_SP plus{}, minus{}, zero{}, negative_zero{};
    EXPECT_TRUE(Get_Cartesian_From_Zmat({1.3f, 100.0f, 180.0f}, plus, A, B, C));
    EXPECT_TRUE(Get_Cartesian_From_Zmat({1.3f, 100.0f, -180.0f}, minus, A, B, C));
    EXPECT_LT(Distance(plus, minus), 1e-6);
    EXPECT_TRUE(Get_Cartesian_From_Zmat({1.3f, 100.0f, 0.0f}, zero, A, B, C));
    EXPECT_TRUE(Get_Cartesian_From_Zmat({1.3f, 100.0f, -0.0f}, negative_zero, A, B, C));
    EXPECT_EQ(zero, negative_zero);

    // Straight: on the line A-B, away from B.
    Vec3_SP straight{};
    EXPECT_TRUE(Get_Cartesian_From_Zmat({2.0f, 180.0f, 37.0f}, straight, A, B, C));
    const double ab = Distance(A, B);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(straight[k], A[k] - 2.0 * (B[k] - A[k]) / ab, 1e-6);

    // (1.2, 109.5, -60) comes back with its sign.
    for (const Vec3_SP z :
         {Vec3_SP{1.2f, 109.5f, -60.0f}, Vec3_SP{0.9f, 35.0f, 170.0f}, Vec3_SP{2.5f, 150.0f, -5.0f}}) {
        Vec3_SP x{}, back{};
        EXPECT_TRUE(Get_Cartesian_From_Zmat(z, x, A, B, C));
        EXPECT_TRUE(Get_Zmat_From_Cartesian(back, x, A, B, C));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], z[k], 2e-4 * std::max(1.0f, std::fabs(z[k])));
    }
}

TEST(ZmatrixPlacement, TorsionNextToMinus180IsReturnedAsPlus180)
{
    // Points with the torsion X-A-B-C at t: A at the origin, B on +z, C on +x.
    auto torsion_of = [](double t) {
        const double r = t * M_PI / 180.0;
        Vec3_SP z{};
        Get_Zmat_From_Cartesian(z, {float(std::cos(r)), float(std::sin(r)), 0.0f}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1});
        return z[2];
    };
    EXPECT_NEAR(torsion_of(60.0), 60.0, 1e-4);  // the sign convention of these points
    EXPECT_EQ(torsion_of(-179.9995), 180.0f);
    EXPECT_NEAR(torsion_of(-179.5), -179.5, 2e-3);
}

TEST(ZmatrixPlacement, DegenerateReferencesGiveNoNaN)
{
    Vec3_SP x{9, 9, 9}, z{};
    EXPECT_FALSE(Get_Cartesian_From_Zmat({1.0f, 90.0f, 30.0f}, x, A, A, C));
    EXPECT_EQ(x, A);
    // A, B, C exactly on one line: only a straight angle still places the atom.
    const Vec3_SP a{0, 0, 1}, b{1, 0, 1}, on_line{3, 0, 1};
    EXPECT_FALSE(Get_Cartesian_From_Zmat({1.0f, 90.0f, 30.0f}, x, a, b, on_line));
    for (float v : x) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(Get_Cartesian_From_Zmat({1.0f, 180.0f, 30.0f}, x, a, b, on_line));
    EXPECT_LT(Distance(x, {-1, 0, 1}), 1e-7);
    EXPECT_FALSE(Get_Zmat_From_Cartesian(z, A, A, B, C));
    for (float v : z) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FALSE(Get_Zmat_From_Cartesian(z, C, A, A, B));
    for (float v : z) EXPECT_TRUE(std::isfinite(v));
}
