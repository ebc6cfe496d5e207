// Singular-value decomposition against numpy (values, reconstruction, orthogonality) and ranks.
#include "halvane/base/svd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

namespace {

// Decomposes matrices as A = U diag(w) V^T and judges the factors mainly by their properties,
// since the signs of singular vectors are not unique. Check_Decomposition runs one fixture case in
// either precision: the routine replaces a by U, so a copy is kept to compare with the product.
// Small matrices with known results, rejected dimensions and ranks follow. Errors show in the
// shared Math_Error flag and its message.
template <class T>
void Check_Decomposition(const linalg_test::Case& c, double tol)
{
    const auto& A = c["A"];
    const int m = A.rows, n = A.cols;
    Matrix<T> a(m, n);
    // The values pass through float even when T is double, so both precisions decompose the same
    // rounded matrix.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) a(i, j) = static_cast<T>(static_cast<float>(A(i, j)));
    const Matrix<T> orig = a;
    std::vector<T> w(n);
    Matrix<T> v(n, n);
    if constexpr (std::is_same_v<T, float>)
        SVDcmp_sp(a, w, v);
    else
        SVDcmp_dp(a, w, v);
    ASSERT_FALSE(Math_Error) << Math_Error_Message.str();
    // w follows no order of size, so a copy is sorted to match the ascending references. w itself
    // must stay as it is, because w[k] belongs to column k of a and of v.
    std::vector<T> sorted = w;
    std::sort(sorted.begin(), sorted.end());
    // numpy gives min(m, n) values; the decomposition gives n, the extra ones zero.
    const auto& s = c["s"];
    // For a 2 x 3 matrix, s has 2 values and extra is 1: sorted[0] is compared with 0 and
    // sorted[1] with s[0].
    const int extra = n - s.size();
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(w[i], T(0));
        const double ref = i < extra ? 0.0 : s[i - extra];
        // The bound is absolute for small values and relative for large ones: tol near 0, 101 *
        // tol at 100.
        EXPECT_NEAR(sorted[i], ref, tol * (1 + std::fabs(ref)));
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            double r = 0;
            // v holds V and not its transpose, hence v(j, k). The sum is formed in double so that
            // adding up brings little error of its own in the float case.
            for (int k = 0; k < n; ++k) r += double(a(i, k)) * w[k] * v(j, k);
            EXPECT_NEAR(r, orig(i, j), tol * 4);
        }
        for (int i = 0; i < n; ++i) {
            double vv = 0;
            for (int k = 0; k < n; ++k) vv += double(v(k, i)) * v(k, j);
            EXPECT_NEAR(vv, i == j ? 1.0 : 0.0, tol * 4);
        }
    }
    // With fewer rows than columns, n columns of length m cannot all be orthonormal, so U is
    // checked only for m >= n.
    if (m >= n) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                double uu = 0;
                for (int k = 0; k < m; ++k) uu += double(a(k, i)) * a(k, j);
                EXPECT_NEAR(uu, i == j ? 1.0 : 0.0, tol * 4);
            }
    }
}

}  // namespace

TEST(SVD, SingleAndDoubleAgainstNumpy)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_svd.txt", 12)) {
        SCOPED_TRACE(c.label);
        // The float bound grows with the larger dimension: 1e-4 for a size of 5.
        Check_Decomposition<float>(c, 2e-5 * std::max(c["A"].rows, c["A"].cols));
        Check_Decomposition<double>(c, 1e-12);
    }
}

TEST(SVD, SmallCasesKeepTheirPositions)
{
    Matrix<float> a(2, 2);
    a(0, 0) = 1;
    a(1, 1) = 3;
    std::vector<float> w(2);
    Matrix<float> v(2, 2);
    SVDcmp_sp(a, w, v);
    // The values stay with their columns and are not sorted; the second matrix below gives 3
    // before 1.
    EXPECT_EQ(w, (std::vector<float>{1, 3}));
    // The minus signs in U and V cancel in the product: -1 * 1 * -1 gives back the element 1.
    EXPECT_EQ(a(0, 0), -1.0f);
    EXPECT_EQ(a(1, 1), -1.0f);
    EXPECT_EQ(v(0, 0), -1.0f);
    EXPECT_EQ(v(1, 1), -1.0f);

    Matrix<float> b(2, 2);
    b(0, 0) = 3;
    b(1, 1) = 1;
    SVDcmp_sp(b, w, v);
    EXPECT_EQ(w, (std::vector<float>{3, 1}));

    Matrix<double> c(3, 2);
    const double rows[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) c(i, j) = rows[i][j];
    std::vector<double> cw(2);
    Matrix<double> cv(2, 2);
    SVDcmp_dp(c, cw, cv);
    // The squares of the two values add up to 91, the sum of the squares of the elements 1 to 6.
    EXPECT_NEAR(cw[0], 0.514301, 1e-6);
    EXPECT_NEAR(cw[1], 9.525518, 1e-6);

    Matrix<float> z(2, 2);
    SVDcmp_sp(z, w, v);
    EXPECT_FALSE(Math_Error);
    EXPECT_EQ(w, (std::vector<float>{0, 0}));
    // With all values zero, U and V still have to be orthogonal; here both are the identity.
    EXPECT_EQ(z(0, 0), 1.0f);
    EXPECT_EQ(z(1, 1), 1.0f);
    EXPECT_EQ(v(0, 0), 1.0f);
    EXPECT_EQ(v(0, 1), 0.0f);

    Matrix<float> d(3, 3);
    d(0, 0) = 2;
    d(2, 2) = -5;
    std::vector<float> dw(3);
    Matrix<float> dv(3, 3);
    SVDcmp_sp(d, dw, dv);
    EXPECT_EQ(dw, (std::vector<float>{2, 0, 5}));
    // A singular value is never negative, so the sign of -5 has to sit in exactly one of the two
    // factors.
    EXPECT_EQ(d(2, 2) * dv(2, 2), -1.0f);
}

TEST(SVD, DimensionChecksAndEmpty)
{
    Matrix<float> a(2, 2, 1.0f);
    std::vector<float> w(2);
    Matrix<float> wide(2, 3);
    SVDcmp_sp(a, w, wide);
    EXPECT_TRUE(Math_Error);
    EXPECT_EQ(Math_Error_Message.str().substr(0, 69),
              " => Physical dimensions of arguments in SVDcmp_sp are not compatible ");
    // The call is rejected before a is overwritten, so its elements are still 1.
    EXPECT_EQ(a(0, 1), 1.0f);
    std::vector<double> w1(1);
    Matrix<double> ad(2, 2), vd(2, 2);
    // Here w1 is at fault, with 1 element for 2 columns; the message is the same.
    SVDcmp_dp(ad, w1, vd);
    EXPECT_EQ(Math_Error_Message.trimmed(), " => Physical dimensions of arguments in SVDcmp_dp are not compatible");

    Matrix<float> none(3, 0), vnone(0, 0);
    std::vector<float> wnone;
    SVDcmp_sp(none, wnone, vnone);
    // A matrix without columns is valid, and the call also clears the error left by the one
    // before.
    EXPECT_FALSE(Math_Error);
    int r = 5;
    Matrix_Rank_sp(none, 0.0f, r);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(Math_Error);
}

TEST(SVD, NegativeZeroSignAndHypotenuse)
{
    EXPECT_EQ(Hypotenuse_dp(3, 4), 5.0);
    EXPECT_EQ(Hypotenuse_sp(0, 0), 0.0f);
    const float t = 1e-39f;  // below the smallest normal number
    // Below the normal range the order of the arguments matters: the same two numbers give 0 one
    // way and a positive result the other.
    EXPECT_EQ(Hypotenuse_sp(t, 2 * t), 0.0f);
    EXPECT_GT(Hypotenuse_sp(2 * t, t), 0.0f);
    // A column whose leading element is -0: the Householder sign treats it as positive, so the
    // decomposition still reproduces the matrix.
    Matrix<float> a(2, 2);
    a(0, 0) = -0.0f;
    a(1, 0) = 1;
    a(0, 1) = 2;
    a(1, 1) = -0.0f;
    const Matrix<float> orig = a;
    std::vector<float> w(2);
    Matrix<float> v(2, 2);
    SVDcmp_sp(a, w, v);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            float r = 0;
            for (int k = 0; k < 2; ++k) r += a(i, k) * w[k] * v(j, k);
            EXPECT_NEAR(r, orig(i, j), 1e-6f);
        }
}

TEST(SVD, RanksAgainstMatrixRank)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_rank.txt", 10)) {
        if (!c.has("A")) continue;
        SCOPED_TRACE(c.label);
        const Matrix<double> a = c["A"].as_double();
        int r = -1;
        Matrix_Rank_dp(a, 1e-6, r);
        EXPECT_EQ(r, int(c["rank"][0]));
        const Matrix<float> af = c["A"].as_float();
        Matrix_Rank_sp(af, 1e-3f, r);
        EXPECT_EQ(r, int(c["rank"][0]));
    }
    Matrix<float> d(2, 2);
    d(0, 0) = 1;
    d(1, 1) = 3;
    int r = 0;
    // The singular values are 1 and 3, and only those above the tolerance count. A value equal to
    // it is left out, so 1.0 gives rank 1 and 0.5 gives rank 2. The tolerance is absolute:
    // relative to the largest value, 1/3 would fall below 0.5.
    Matrix_Rank_sp(d, 1.0f, r);
    EXPECT_EQ(r, 1);
    Matrix_Rank_sp(d, 0.5f, r);
    EXPECT_EQ(r, 2);
    Matrix_Rank_sp(Matrix<float>(2, 2), 0.0f, r);
    EXPECT_EQ(r, 0);
}
