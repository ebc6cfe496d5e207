// LU factorisation, determinants and inverses against numpy, and the floors of the scheme.
#include "halvane/base/lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "halvane/base/lu_kernels.h"
#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

namespace {

// A matrix from rows written out, as the cases are read.
Matrix<float> Rows(int n, std::initializer_list<float> v)
{
    // The loops fill one row at a time, so Rows(2, {1, 2, 3, 4}) puts 2 at (0, 1) and 3 at (1, 0),
    // whatever the storage order. The list must hold n * n values, since the iterator advances
    // unchecked.
    Matrix<float> m(n, n);
    auto it = v.begin();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m(i, j) = *it++;
    return m;
}

}  // namespace

TEST(LU, InversesAndDeterminantsAgainstNumpy)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_lu.txt", 10)) {
        SCOPED_TRACE(c.label);
        // Complex cases carry "Re" and "Im" and end at the continue: their determinant routine
        // delivers the squared modulus as one real number, and no inverse is compared.
        if (c.has("Re")) {
            const int n = c["Re"].rows;
            Matrix<Complex> a(n, n);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) a(i, j) = Complex(float(c["Re"](i, j)), float(c["Im"](i, j)));
            float det = 0;
            Determinant_NxN_C(a, n, det);
            const double ref = c["det_modulus_squared"][0];
            // The tolerance is relative: a reference of 50 allows an error of 0.005.
            EXPECT_NEAR(det, ref, 1e-4 * std::fabs(ref));
            continue;
        }
        const Matrix<float> a = c["A"].as_float();
        const int n = a.rows;
        float det = 0;
        Determinant_NxN_R(a, n, det);
        EXPECT_NEAR(det, c["det"][0], 1e-4 * std::fabs(c["det"][0]));

        Matrix<float> b(n, n);
        // Starts as true so that the check below can pass only if the call writes the flag.
        bool singular = true;
        std::vector<int> perm(n);
        Invert_Matrix_LU(a, b, singular, std::span<int>(perm));
        EXPECT_FALSE(singular);
        const auto& inv = c["inverse"];
        // Errors in an inverse follow its largest element, so small elements get the same absolute
        // allowance. With n = 4 and a largest element of 3 it is 2e-5 * 4 * 3 = 2.4e-4.
        double scale = 0;
        for (double x : inv.data) scale = std::max(scale, std::fabs(x));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) EXPECT_NEAR(b(i, j), inv(i, j), 2e-5 * n * scale) << i << "," << j;
        // Pivot rows are counted from 1 and searched from the current row down, so step j (from 0)
        // can't name a row before j + 1.
        for (int j = 0; j < n; ++j) EXPECT_GE(perm[j], j + 1);
    }
}

TEST(LU, LargerOrdersInvertToTheIdentity)
{
    // Orders above the blocking size of the kernels, with a leading dimension above the order.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int n : {150, 301}) {
        const int ld = n + 3;
        std::vector<float> store(static_cast<std::size_t>(ld) * n);
        // The three padding elements of each column are filled as well, so a routine that took n
        // for the leading dimension would read wrong values, not zeros.
        for (float& x : store) x = u(gen);
        // Adds about 6.1 to the diagonal for n = 150, where the random part lies between -1 and 1.
        for (int i = 0; i < n; ++i) store[i + static_cast<std::size_t>(i) * ld] += 0.5f * std::sqrt(float(n));
        Matrix_Ref<float> a(std::span<float>(store), n, n, ld);
        Matrix<float> b(n, n);
        bool singular = true;
        Invert_Matrix_LU(a, b, singular);
        ASSERT_FALSE(singular);
        double worst = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // The product is summed in double, so the residual shows the error of the inverse
                // and not of this sum. It reads a after the call, so the inversion must leave its
                // source as it was.
                double s = 0;
                for (int k = 0; k < n; ++k) s += double(a(i, k)) * b(k, j);
                worst = std::max(worst, std::fabs(s - (i == j)));
            }
        }
        EXPECT_LT(worst, 1e-4) << n;
    }
}

TEST(LU, BlockedKernelsMatchThePlainLoopsBitForBit)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1, 1);
    // The sizes step across 64 by one on each side, go down to 1 and include 333, which is no
    // multiple of 64 and leaves a partial block.
    for (int n : {1, 5, 63, 64, 65, 200, 333}) {
        std::vector<float> a(static_cast<std::size_t>(n) * n);
        for (float& x : a) x = u(gen);
        // Copied first, because both factorisations overwrite their input.
        std::vector<float> b = a;
        float d1 = 0, d2 = 0;
        bool s1 = false, s2 = false;
        std::vector<int> p1(n), p2(n);
        lu_kernels::Factorise(a.data(), n, n, d1, s1, p1.data());
        lu_kernels::Factorise_Unblocked(b.data(), n, n, d2, s2, p2.data());
        // Vector equality has no tolerance: the two versions must round alike in each element, so
        // reordering the arithmetic of one of them fails here.
        ASSERT_EQ(a, b) << n;
        ASSERT_EQ(p1, p2);
        ASSERT_EQ(d1, d2);
        std::vector<float> i1(a.size()), i2(a.size());
        // Both inversions start from the same factors and pivots, so a difference can only come
        // from the inversion itself.
        lu_kernels::Invert_Factorised(a.data(), n, p1.data(), i1.data(), n);
        lu_kernels::Invert_Factorised_Unblocked(a.data(), n, p1.data(), i2.data(), n);
        ASSERT_EQ(i1, i2) << n;
    }
}

TEST(LU, SmallCasesOfTheScheme)
{
    float det = 0;
    // One row exchange turns this matrix into the identity, so the determinant is 1 with its sign
    // flipped.
    Determinant_NxN_R(Rows(2, {0, 1, 1, 0}), 2, det);
    EXPECT_EQ(det, -1.0f);
    Matrix<float> swap = Rows(2, {0, 1, 1, 0});
    float d = 0;
    bool singular = true;
    std::vector<int> perm(2);
    LU_Decomposition(swap, d, singular, std::span<int>(perm));
    // Step one exchanges row 1 with row 2, and step two finds row 2 already in place.
    EXPECT_EQ(perm, (std::vector<int>{2, 2}));
    EXPECT_EQ(d, -1.0f);

    Determinant_NxN_R(Rows(2, {1, 2, 2, 4}), 2, det);
    EXPECT_EQ(det, 0.0f);
    Matrix<float> b(2, 2);
    // The output holds the factors here, not an inverse: row (1, 2), the multiplier 2 / 1 = 2, and
    // the last pivot 4 - 2 * 2 = 0 replaced by 1e-7. The determinant above is still exactly 0.
    Invert_Matrix_LU(Rows(2, {1, 2, 2, 4}), b, singular);
    EXPECT_TRUE(singular);
    EXPECT_EQ(b(0, 0), 1.0f);
    EXPECT_EQ(b(0, 1), 2.0f);
    EXPECT_EQ(b(1, 0), 2.0f);
    EXPECT_EQ(b(1, 1), 1e-7f);

    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is (6, -7; -2, 4) / 10. The flag is
    // still true from the case before and must be reset.
    Invert_Matrix_LU(Rows(2, {4, 7, 2, 6}), b, singular);
    EXPECT_FALSE(singular);
    EXPECT_NEAR(b(0, 0), 0.6f, 1e-6f);
    EXPECT_NEAR(b(0, 1), -0.7f, 1e-6f);
    EXPECT_NEAR(b(1, 0), -0.2f, 1e-6f);
    EXPECT_NEAR(b(1, 1), 0.4f, 1e-6f);

    // Ten pivots of 1e-4 multiply to 1e-40, below the smallest normal single, and the matrix is
    // reported as singular. A diagonal matrix is its own factorisation, so the output equals the
    // input.
    Matrix<float> tiny(10, 10);
    for (int i = 0; i < 10; ++i) tiny(i, i) = 1e-4f;
    Matrix<float> tb(10, 10);
    Invert_Matrix_LU(tiny, tb, singular);
    EXPECT_TRUE(singular);
    EXPECT_EQ(tb.data, tiny.data);

    Matrix<float> zero_row = Rows(3, {1, 2, 3, 0, 0, 0, 4, 5, 7});
    Matrix<float> zb(3, 3);
    // A factorised result would hold multipliers such as 1 / 4, so equality shows that the copy
    // was left unfactorised.
    Invert_Matrix_LU(zero_row, zb, singular);
    EXPECT_TRUE(singular);
    EXPECT_EQ(zb.data, zero_row.data);

    Matrix<Complex> c1(1, 1);
    // The squared modulus of i is 1 although its real part is 0; for 2 it is 4.
    c1(0, 0) = Complex(0, 1);
    Determinant_NxN_C(c1, 1, det);
    EXPECT_FLOAT_EQ(det, 1.0f);
    c1(0, 0) = Complex(2, 0);
    Determinant_NxN_C(c1, 1, det);
    EXPECT_FLOAT_EQ(det, 4.0f);
    Determinant_NxN_R(Matrix<float>(0, 0), 0, det);
    EXPECT_EQ(det, 1.0f);
}

TEST(LU, InPlaceInversionAndLeadingBlock)
{
    Matrix<float> a = Rows(3, {4, 7, 9, 2, 6, 9, 9, 9, 9});
    Matrix<float> b(3, 3);
    // The 2 x 2 leading block of a larger array.
    Matrix_Ref<float> lead = Matrix_Ref<float>(a).block(2, 2);
    bool singular = true;
    // Source and destination are the same view, and the block is the matrix (4, 7; 2, 6) inverted
    // above.
    Invert_Matrix_LU(lead, lead, singular);
    EXPECT_FALSE(singular);
    EXPECT_NEAR(a(0, 0), 0.6f, 1e-6f);
    EXPECT_NEAR(a(1, 1), 0.4f, 1e-6f);
    // The third row and column lie outside the view and must keep their 9s.
    EXPECT_EQ(a(2, 2), 9.0f);
    EXPECT_EQ(a(0, 2), 9.0f);
}

TEST(LU, BackSubstitutionSkipsLeadingZeros)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN sits where the multiplier of the forward pass is kept. NaN * 0 is NaN, so a right
    // side starting with 0 stays clean only if that column is skipped; with {1, 0} it is used and
    // the NaN comes through.
    Matrix<float> a = Rows(2, {1, 0, nan, 1});
    const std::vector<int> perm = {1, 2};
    std::vector<float> b = {0, 1};
    LU_Back_Substitution(a, perm, b);
    EXPECT_EQ(b, (std::vector<float>{0, 1}));
    std::vector<float> c = {1, 0};
    LU_Back_Substitution(a, perm, c);
    EXPECT_TRUE(std::isnan(c[1]));
}

TEST(LU, SolvesAgainstNumpyInverse)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_lu.txt", 10)) {
        if (!c.has("A")) continue;
        SCOPED_TRACE(c.label);
        Matrix<float> a = c["A"].as_float();
        const int n = a.rows;
        float d = 0;
        bool singular = true;
        std::vector<int> perm(n);
        LU_Decomposition(a, d, singular, std::span<int>(perm));
        ASSERT_FALSE(singular);
        std::vector<float> b(n);
        // Distinct values 1 to n make a wrongly ordered right side visible.
        for (int i = 0; i < n; ++i) b[i] = float(i + 1);
        LU_Back_Substitution(a, perm, b);
        const auto& inv = c["inverse"];
        for (int i = 0; i < n; ++i) {
            double x = 0, scale = 0;
            for (int k = 0; k < n; ++k) {
                x += inv(i, k) * (k + 1);
                // Summing absolute terms gives an allowance that doesn't shrink when the terms of
                // x cancel.
                scale += std::fabs(inv(i, k)) * (k + 1);
            }
            EXPECT_NEAR(b[i], x, 2e-5 * n * scale);
        }
    }
}

TEST(LU, SizeFaultsAreReported)
{
    // The flag is shared and stays set, so it is cleared before each case; otherwise the first
    // fault would satisfy the later checks.
    Clear_Math_Error();
    Matrix<float> a(3, 3), b(2, 2);
    bool singular = false;
    Invert_Matrix_LU(a, b, singular);
    EXPECT_TRUE(Math_Error);
    EXPECT_TRUE(singular);
    Clear_Math_Error();
    // Starts at 5 so that the 0 expected below must have been written by the refused call.
    float det = 5;
    Determinant_NxN_R(Matrix<float>(2, 2), 3, det);
    EXPECT_TRUE(Math_Error);
    EXPECT_EQ(det, 0.0f);
    Clear_Math_Error();
    std::vector<int> perm(1);
    float d = 0;
    Matrix<float> c(2, 2, 1.0f);
    LU_Decomposition(c, d, singular, std::span<int>(perm));
    EXPECT_TRUE(Math_Error);
}
