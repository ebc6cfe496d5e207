// Vector geometry of the structure-file writers against the plain formulas of each routine and
// their special cases.
#include "halvane/base/vector_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace halvane::math3d;

namespace {

const Mat3_SP Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

void Expect_Near(const Vec3_SP& v, double x, double y, double z, double tol = 2e-6)
{
    EXPECT_NEAR(v[0], x, tol);
    EXPECT_NEAR(v[1], y, tol);
    EXPECT_NEAR(v[2], z, tol);
}

}  // namespace

TEST(VectorGeometry, SphericalToCrystal)
{
    Expect_Near(Spherical_To_Crystal(2.0f, 30.0f, 60.0f, Identity, {1, 1, 1}), 2 * std::sin(M_PI / 3) * std::cos(M_PI / 6),
                2 * std::sin(M_PI / 3) * std::sin(M_PI / 6), 2 * std::cos(M_PI / 3));
    Expect_Near(Spherical_To_Crystal(3.0f, 77.0f, 0.0f, Identity, {1, 1, 1}), 0, 0, 3);
    // A row of m times its factor: m = [[0,1,0],[1,0,0],[0,0,2]], f = (5, 6, 7), c = (0, 0, 1) or (1, 0, 0).
    const Mat3_SP m = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}};
    Expect_Near(Spherical_To_Crystal(1.0f, 0.0f, 90.0f, m, {5, 6, 7}), 0, 6, 0);
    Expect_Near(Spherical_To_Crystal(1.0f, 0.0f, 0.0f, m, {5, 6, 7}), 0, 0, 14);
}

TEST(VectorGeometry, SphericalToCellAxes)
{
    Expect_Near(Spherical_To_Cell_Axes(2.0f, 30.0f, 60.0f, 90.0f), 2 * std::sin(M_PI / 3) * std::cos(M_PI / 6),
                2 * std::sin(M_PI / 3) * std::sin(M_PI / 6), 2 * std::cos(M_PI / 3));
    Expect_Near(Spherical_To_Cell_Axes(1.5f, 120.0f, 90.0f, 120.0f), 0, 1.5, 0, 1e-5);  // along b
    // Back to Cartesian: u_a x + u_b y' with u_b = (cos g, sin g, 0) gives the vector again.
    const Vec3_SP v = Spherical_To_Cell_Axes(1.0f, 40.0f, 70.0f, 75.0f);
    const double g = 75.0 * M_PI / 180.0;
    EXPECT_NEAR(v[0] + v[1] * std::cos(g), std::sin(70 * M_PI / 180) * std::cos(40 * M_PI / 180), 2e-6);
    EXPECT_NEAR(v[1] * std::sin(g), std::sin(70 * M_PI / 180) * std::sin(40 * M_PI / 180), 2e-6);
}

TEST(VectorGeometry, ApplyOperatorAndTransformDifference)
{
    const Mat3_SP m = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    Expect_Near(Apply_Operator(m, {0.1f, 0.2f, 0.3f}, {0.5f, 0.5f, 0.0f}, 0), -0.2, 0.1, 0.3);
    Expect_Near(Apply_Operator(Identity, {0.1f, 0.2f, 0.3f}, {0.5f, 0.25f, 1.0f}, 2), 1.1, 0.7, 2.3);
    Expect_Near(Transform_Difference(m, {1, 2, 3}, {1, 2, 3}), 0, 0, 0);
    Expect_Near(Transform_Difference(Identity, {1, 2, 3}, {2, 4, 7}), 1, 2, 4);
    // Transpose of m applied to (1, 0, 0): the first row of m.
    Expect_Near(Transform_Difference(m, {0, 0, 0}, {1, 0, 0}), 0, -1, 0);
}
