// Symmetric and Hermitian eigenproblems against numpy's eigh, and the ordering rules of the sort.
#include "halvane/base/eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "halvane/base/eigen_kernels.h"
#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

namespace {

// Gives 0 for an empty vector; callers take the maximum with 1, so small eigenvalues do not shrink
// the tolerance to nothing.
double Max_Abs(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

}  // namespace

TEST(Eigen, SymmetricAgainstEigh)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_eigen.txt", 14)) {
        // Symmetric and Hermitian cases share one fixture file: those with "A" are handled here,
        // those with "Re" in the next test.
        if (!c.has("A")) continue;
        SCOPED_TRACE(c.label);
        Matrix<float> a = c["A"].as_float();
        const int n = a.rows;
        // The upper triangle is never read: fill it with garbage.
        for (int j = 1; j < n; ++j)
            for (int i = 0; i < j; ++i) a(i, j) = 1e6f * float(i - j);
        const auto& ref = c["values"];
        const double scale = std::max(1.0, Max_Abs(ref.data));
        // Two entries more than the order, preset to 7, show that the call clears what lies beyond
        // the n eigenvalues.
        std::vector<float> values(n + 2, 7.0f), plain(n);
        Matrix<float> v(n, n);
        Diagonalize_SYMM(a, n, values, v);
        EXPECT_FALSE(Math_Error) << Math_Error_Message.str();
        // The form without vectors must find the same eigenvalues. It reuses a, so the first call
        // must have left the lower triangle intact.
        Diagonalize_SYMM(a, n, plain);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(values[i], ref[i], 4e-6 * n * scale) << i;
            EXPECT_NEAR(plain[i], values[i], 4e-6 * n * scale) << i;
            if (i > 0) {
                // Eigenvalues come out in descending order, the order in which the reference
                // values are compared too.
                EXPECT_GE(values[i - 1], values[i]);
            }
        }
        EXPECT_EQ(values[n], 0.0f);
        EXPECT_EQ(values[n + 1], 0.0f);
        // A v = lambda v with the lower triangle, and orthonormal columns.
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                double av = 0, vv = 0;
                for (int k = 0; k < n; ++k) {
                    // Taken from the fixture, because a holds garbage above its diagonal. Element
                    // (0, 2), for example, is read as (2, 0).
                    const double aik = i >= k ? c["A"](i, k) : c["A"](k, i);
                    av += aik * v(k, j);
                    // Here i and j both number columns: vv is the dot product of eigenvectors i
                    // and j, while av is row i of A times eigenvector j.
                    vv += double(v(k, i)) * v(k, j);
                }
                EXPECT_NEAR(av, values[j] * v(i, j), 4e-6 * n * scale);
                EXPECT_NEAR(vv, i == j ? 1.0 : 0.0, 4e-6 * n);
            }
        }
    }
}

TEST(Eigen, HermitianAgainstEigh)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_eigen.txt", 14)) {
        if (!c.has("Re")) continue;
        SCOPED_TRACE(c.label);
        const int n = c["Re"].rows;
        // Unlike the symmetric test, both triangles are filled with the true values, so this test
        // does not show which one is read.
        Matrix<Complex> a(n, n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a(i, j) = Complex(float(c["Re"](i, j)), float(c["Im"](i, j)));
        const auto& ref = c["values"];
        std::vector<float> values(n);
        Matrix<Complex> v(n, n);
        Diagonalize_HERM(a, n, values, v);
        EXPECT_FALSE(Math_Error);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(values[i], ref[i], 1e-5 * n) << i;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                std::complex<double> av = 0, vv = 0;
                for (int k = 0; k < n; ++k) {
                    av += std::complex<double>(a(i, k)) * std::complex<double>(v(k, j));
                    // The conjugate on the first factor makes this the Hermitian inner product;
                    // without it a complex unit column would not generally give 1.
                    vv += std::conj(std::complex<double>(v(k, i))) * std::complex<double>(v(k, j));
                }
                EXPECT_NEAR(std::abs(av - double(values[j]) * std::complex<double>(v(i, j))), 0.0, 1e-5 * n);
                EXPECT_NEAR(std::abs(vv - (i == j ? 1.0 : 0.0)), 0.0, 1e-5 * n);
            }
        }
    }
}

TEST(Eigen, OrderingOfEqualValues)
{
    std::vector<float> values(2);
    Matrix<float> v(2, 2);
    Matrix<float> id(2, 2);
    id(0, 0) = id(1, 1) = 1.0f;
    Diagonalize_SYMM(id, 2, values, v);
    EXPECT_EQ(values, (std::vector<float>{1, 1}));
    // For a repeated eigenvalue any orthonormal pair would be valid. The exact comparison fixes
    // the order of ties: the identity's columns come back swapped.
    EXPECT_EQ(v(0, 0), 0.0f);
    EXPECT_EQ(v(1, 0), 1.0f);
    EXPECT_EQ(v(0, 1), 1.0f);
    EXPECT_EQ(v(1, 1), 0.0f);

    Matrix<float> d(3, 3);
    d(0, 0) = 1;
    d(1, 1) = 3;
    d(2, 2) = 2;
    std::vector<float> dv(3);
    Matrix<float> dvec(3, 3);
    Diagonalize_SYMM(d, 3, dv, dvec);
    EXPECT_EQ(dv, (std::vector<float>{3, 2, 1}));
    // unit[j] is the row holding the j-th largest diagonal entry: 3 sits in row 1, 2 in row 2 and
    // 1 in row 0. The sign of a vector is left free, hence the fabs.
    const int unit[3] = {1, 2, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::fabs(dvec(i, j)), i == unit[j] ? 1.0f : 0.0f);

    Matrix<float> one(1, 1, 5.0f);
    std::vector<float> ov(1);
    Matrix<float> oz(1, 1);
    Diagonalize_SYMM(one, 1, ov, oz);
    EXPECT_EQ(ov[0], 5.0f);
    EXPECT_EQ(oz(0, 0), 1.0f);
}

TEST(Eigen, HermitianSmallCases)
{
    Matrix<Complex> a(1, 1, Complex(2.5f, 0));
    std::vector<float> values(1);
    Matrix<Complex> v(1, 1);
    Diagonalize_HERM(a, 1, values, v);
    EXPECT_EQ(values[0], 2.5f);
    // Any number of modulus 1 is a valid eigenvector here. The expected one is i, whereas the
    // symmetric routine gives 1 for order 1.
    EXPECT_EQ(v(0, 0), Complex(0, 1));

    Matrix<Complex> b(2, 2);
    b(0, 0) = b(1, 1) = Complex(2, 0);
    // The off-diagonal pair i and -i has modulus 1, so the eigenvalues are 2 + 1 = 3 and 2 - 1 =
    // 1.
    b(0, 1) = Complex(0, 1);
    b(1, 0) = Complex(0, -1);
    std::vector<float> bv(2);
    Diagonalize_HERM(b, 2, bv);
    EXPECT_NEAR(bv[0], 3.0f, 1e-6f);
    EXPECT_NEAR(bv[1], 1.0f, 1e-6f);
}

TEST(Eigen, DimensionErrors)
{
    Matrix<float> a(2, 2, 1.0f);
    std::vector<float> values(4, 9.0f);
    // Order 3 does not fit a 2 x 2 matrix. The refusal still clears the whole output, including
    // the fourth entry, which lies beyond n.
    Diagonalize_SYMM(a, 3, values);
    EXPECT_TRUE(Math_Error);
    // The leading blank belongs to the message; trimmed() keeps it.
    EXPECT_EQ(Math_Error_Message.trimmed(), " Diagonalize_SYMM: Error in dimension of input matrix: A(m,m) with m < n");
    EXPECT_EQ(values, std::vector<float>(4, 0.0f));
    Matrix<Complex> h(1, 1);
    Diagonalize_HERM(h, 2, values);
    // The newer message replaces the earlier one instead of being added to it.
    EXPECT_EQ(Math_Error_Message.trimmed(), " Diagonalize_HERM: Error in dimension of input matrix: A(m,m) with m < n");
    std::vector<float> short_values(1);
    // The matrix is large enough this time, but one output value cannot hold two eigenvalues,
    // which is an error as well.
    Diagonalize_SYMM(a, 2, short_values);
    EXPECT_TRUE(Math_Error);
}

TEST(Eigen, FastKernelMatchesThePlainLoopsBitForBit)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int n : {1, 2, 3, 17, 64, 129, 260}) {
        std::vector<float> a(static_cast<std::size_t>(n) * n);
        // One draw goes to both (i, j) and (j, i), so the matrix is exactly symmetric. Storage is
        // column-major, with the index widened before the multiplication.
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) a[i + std::size_t(j) * n] = a[j + std::size_t(i) * n] = u(gen);
        // Copied before either kernel runs, since each gets its matrix by a writable pointer and
        // both must start from identical input.
        std::vector<float> b = a;
        std::vector<float> d1(n), e1(n), d2(n), e2(n);
        eigen_kernels::Eigen_Symmetric_Vectors(a.data(), n, d1.data(), e1.data());
        eigen_kernels::Eigen_Symmetric_Vectors_Plain(b.data(), n, d2.data(), e2.data());
        ASSERT_EQ(d1, d2) << n;
        ASSERT_EQ(a, b) << n;
    }
}

TEST(Eigen, TridiagonalPieces)
{
    // tridiag(1, 2, 1) of order 4 has eigenvalues 2 - 2 cos(k pi / 5).
    std::vector<float> d = {2, 2, 2, 2}, e = {0, 1, 1, 1};
    // The eigenvalues replace the diagonal in d. The three couplings of the order 4 matrix sit in
    // e[1] to e[3], and e[0] is 0. No order is assumed for the result, so it is sorted before the
    // comparison.
    TQLI1(d, e, 4);
    EXPECT_FALSE(Math_Error);
    std::vector<float> v = d;
    Matrix<float> none(1, 1);
    Sort_Eigenpairs(v, none, 4, 0);
    // Counting with 5 - k matches the descending sort: k = 1 expects 2 - 2 cos(4 pi / 5) = 3.618
    // and k = 4 expects 2 - 2 cos(pi / 5) = 0.382.
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(v[k - 1], 2 - 2 * std::cos((5 - k) * M_PI / 5), 1e-5);
}
