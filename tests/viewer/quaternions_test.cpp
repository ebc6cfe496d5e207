// View quaternions: products, angle-axis forms and matrices, against scipy's rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "viewer/quaternions.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;

TEST(Quaternions, AngleAxisAndMatrixEdgeCases) {
    const Quaternion q = Quaternion_From_Angle_Axis(90.0f, {0.0f, 0.0f, 2.0f});
    EXPECT_NEAR(q[0], std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(q[3], std::sin(M_PI / 4), 1e-6);
    EXPECT_EQ(q[1], 0.0f);
    EXPECT_EQ(Quaternion_From_Angle_Axis(30.0f, {0, 0, 0}), (Quaternion{1, 0, 0, 0}));
    float angle = -1;
    halvane::math3d::Vec3_SP axis{9, 9, 9};
    Quaternion_To_Angle_Axis({1, 0, 0, 0}, angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, (halvane::math3d::Vec3_SP{0, 0, 0}));
    Quaternion_To_Angle_Axis(q, angle, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4);
    EXPECT_NEAR(axis[2], 1.0f, 1e-6);
    const auto m = Quaternion_To_Matrix({1, 0, 0, 0});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
}

// Each fixture row: three x-y-z Euler angles (degrees, extrinsic), the quaternion (scalar first)
// and the 3 x 3 matrix row by row, from scipy.
TEST(Quaternions, EulerProductsAndMatricesMatchScipy) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("rotations.txt")) {
        std::istringstream s(line);
        float e[3], ref[4], mat[9];
        for (float& v : e) s >> v;
        for (float& v : ref) s >> v;
        for (float& v : mat) s >> v;
        // x first, then y, then z about the fixed axes: q = qz qy qx.
        const Quaternion qx = Quaternion_From_Angle_Axis(e[0], {1, 0, 0});
        const Quaternion qy = Quaternion_From_Angle_Axis(e[1], {0, 1, 0});
        const Quaternion qz = Quaternion_From_Angle_Axis(e[2], {0, 0, 1});
        Quaternion q = Quaternion_Product(qz, Quaternion_Product(qy, qx));
        const float sign = (q[0] * ref[0] + q[1] * ref[1] + q[2] * ref[2] + q[3] * ref[3]) < 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(sign * q[i], ref[i], 2e-6) << line;
        const auto m = Quaternion_To_Matrix(q);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[c * 4 + r], mat[r * 3 + c], 3e-6) << line;
        ++rows;
    }
    EXPECT_GE(rows, 8);
}

}  // namespace
