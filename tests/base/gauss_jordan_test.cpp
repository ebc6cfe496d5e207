// Gauss-Jordan inversion with complete pivoting.
#include "halvane/base/gauss_jordan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "halvane/base/lu.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

TEST(GaussJordan, SmallCases)
{
    // The diagonal is zero, so elimination must swap in a pivot from elsewhere. For rows (0, 2)
    // and (1, 0) the inverse has rows (0, 1) and (0.5, 0).
    Matrix<float> a(2, 2);
    a(0, 1) = 2;
    a(1, 0) = 1;
    Invert_Matrix_GaussJordan(a, 2);
    EXPECT_EQ(a(0, 0), 0.0f);
    EXPECT_EQ(a(0, 1), 1.0f);
    EXPECT_EQ(a(1, 0), 0.5f);
    EXPECT_EQ(a(1, 1), 0.0f);

    Matrix<float> d(2, 2);
    d(0, 0) = 2;
    d(1, 1) = 4;
    Invert_Matrix_GaussJordan(d, 2);
    EXPECT_EQ(d(0, 0), 0.5f);
    EXPECT_EQ(d(1, 1), 0.25f);

    // A matrix of ones is singular. The call signals this only through its values, so one
    // non-finite entry is enough here.
    Matrix<float> s(2, 2, 1.0f);
    Invert_Matrix_GaussJordan(s, 2);
    bool finite = true;
    for (float x : s.data) finite = finite && std::isfinite(x);
    EXPECT_FALSE(finite);
}

TEST(GaussJordan, LeadingBlockOnly)
{
    // The leading block has determinant 4 * 6 - 7 * 2 = 10, which gives 0.6, -0.7, -0.2 and 0.4.
    // The 7s in row 2 and column 2 must survive.
    Matrix<float> a(3, 3, 7.0f);
    a(0, 0) = 4;
    a(0, 1) = 7;
    a(1, 0) = 2;
    a(1, 1) = 6;
    Invert_Matrix_GaussJordan(a, 2);
    EXPECT_NEAR(a(0, 0), 0.6f, 1e-6f);
    EXPECT_NEAR(a(0, 1), -0.7f, 1e-6f);
    EXPECT_NEAR(a(1, 0), -0.2f, 1e-6f);
    EXPECT_NEAR(a(1, 1), 0.4f, 1e-6f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a(2, k), 7.0f);
        EXPECT_EQ(a(k, 2), 7.0f);
    }
}

TEST(GaussJordan, AgainstNumpyInverse)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_lu.txt", 10)) {
        if (!c.has("A")) continue;
        SCOPED_TRACE(c.label);
        Matrix<float> a = c["A"].as_float();
        const int n = a.rows;
        Invert_Matrix_GaussJordan(a, n);
        const auto& inv = c["inverse"];
        // The tolerance grows with the order and the largest entry of the reference inverse.
        double scale = 0;
        for (double x : inv.data) scale = std::max(scale, std::fabs(x));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) EXPECT_NEAR(a(i, j), inv(i, j), 2e-5 * n * scale);
    }
}
