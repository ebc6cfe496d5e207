// 3D vectors and matrices: closed-form algebra, rotations, planes and coordinate conversions.
#include "halvane/base/math3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvane::math3d;

TEST(Vector3D, CrossProductMatrixActsAsRightCross)
{
    const Mat3_SP m = Cross_Product_Matrix_SP({1, 2, 3});
    const Vec3_SP w{4, 5, 6};
    Vec3_SP r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * w[0] + m[i][1] * w[1] + m[i][2] * w[2];
    EXPECT_EQ(r, (Vec3_SP{3, -6, 3}));
    EXPECT_EQ(Cross_Product_SP(w, {1, 2, 3}), r);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m[i][i], 0.0f);
}

TEST(Vector3D, OuterProductDoesNotConjugate)
{
    const std::complex<double> i(0, 1);
    const Mat3_C_DP m = Outer_Product_3D_C_DP({i, 0.0, 0.0}, {i, 0.0, 0.0});
    EXPECT_EQ(m[0][0], std::complex<double>(-1, 0));
}

TEST(Vector3D, InverseThresholdIsSmallestNormal)
{
    const float tiny = std::numeric_limits<float>::min();
    Mat3_SP a{{{tiny, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_EQ(Get_Inverse_3x3_SP(a), Mat3_SP{});
    a[0][0] = 2 * tiny;
    const Mat3_SP inv = Get_Inverse_3x3_SP(a);
    EXPECT_FLOAT_EQ(inv[0][0], 1.0f / (2 * tiny));
    EXPECT_EQ(inv[1][1], 1.0f);
}

TEST(Vector3D, RotateAboutZ)
{
    const Vec3_SP r = Rotate_About_Z({1, 0, 0}, 90.0f);
    EXPECT_NEAR(r[0], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(r[1], 1.0f);
    EXPECT_EQ(r[2], 0.0f);
}
