// Linear-dependence tests: the documented cases and numpy's matrix_rank on integer data.
#include "halvane/base/linear_dependence.h"

#include <gtest/gtest.h>

#include <vector>

#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

namespace {

// Checks whether a vector is reported as a linear combination of the rows or columns of a matrix,
// for real, integer and complex data. The vector's length picks the side: a length equal to the
// column count is tested against rows, one equal to the row count against columns. Small matrices
// are built from nested lists, and further integer data comes from a fixture with known answers.
// The answer returns in the last argument, errors through the shared math state.
Matrix<float> Row_Matrix(std::initializer_list<std::initializer_list<float>> rows)
{
    const int nr = static_cast<int>(rows.size());
    // The first row sets the width, so the outer list must not be empty and no later row may be
    // longer.
    const int nc = static_cast<int>(rows.begin()->size());
    Matrix<float> m(nr, nc);
    int i = 0;
    for (const auto& r : rows) {
        int j = 0;
        for (float x : r) m(i, j++) = x;
        ++i;
    }
    return m;
}

}  // namespace

TEST(LinearDependence, RealCases)
{
    struct Case { std::vector<float> v; Matrix<float> b; bool dependent; };
    // The vector (0, 0, 1e-7) counts as zero and therefore as dependent. (1, 1, 1) has a third
    // component that neither column reaches, while (1, 1, 0) is their sum.
    const Case cases[] = {
        {{1, 0, 0}, Row_Matrix({{0, 1, 0}}), false},
        {{2, 4, 6}, Row_Matrix({{1, 2, 3}}), true},
        {{0, 0, 1e-7f}, Row_Matrix({{1, 0, 0}}), true},
        {{5, 7}, Row_Matrix({{1, 0}, {0, 1}}), true},
        {{1, 1, 1}, Row_Matrix({{1, 0}, {0, 1}, {0, 0}}), false},
        {{1, 1, 0}, Row_Matrix({{1, 0}, {0, 1}, {0, 0}}), true},
    };
    for (const Case& c : cases) {
        // Starting from the wrong answer makes the check fail if the call does not set dep.
        bool dep = !c.dependent;
        Linear_DependentR(c.v, static_cast<int>(c.v.size()), c.b, c.b.rows, c.b.cols, dep);
        EXPECT_EQ(dep, c.dependent);
        EXPECT_FALSE(Math_Error);
    }
}

TEST(LinearDependence, Messages)
{
    bool dep = false;
    Matrix<float> b(2, 4);
    Linear_DependentR(std::vector<float>(3), 3, b, 2, 4, dep);
    EXPECT_TRUE(dep);
    EXPECT_EQ(Math_Error_Message.trimmed(), " Linear_DependentR: input dimension of vector incompatible with matrix");
    Linear_DependentR(std::vector<float>(3), 3, b, 3, 3, dep);
    EXPECT_EQ(Math_Error_Message.trimmed(), " Linear_DependentR: Error in dimension of input matrix or vector");
    Matrix<int> bi(2, 4);
    // Length 5 fits neither 2 rows nor 4 columns, yet the size message is expected: the vector's
    // real size is checked before the shapes are compared.
    Linear_DependentI(std::vector<int>(2), 5, bi, 2, 4, dep);
    EXPECT_EQ(Math_Error_Message.trimmed(), " Linear_DependentI: Error in dimension of input matrix or vector");
    Matrix<Complex> bc(2, 4);
    Linear_DependentC(std::vector<Complex>(3), 3, bc, 2, 4, dep);
    EXPECT_EQ(Math_Error_Message.trimmed(), " Linear_DependentC: input dimension of vector incompatible with matrix");
}

TEST(LinearDependence, ComplexCoefficients)
{
    Matrix<Complex> row(1, 2);
    // row(0, 1) is not set, so the test relies on a new Matrix starting at zero.
    row(0, 0) = Complex(1, 0);
    bool dep = false;
    Linear_DependentC(std::vector<Complex>{Complex(0, 1), Complex(0, 0)}, 2, row, 1, 2, dep);
    EXPECT_TRUE(dep);
    Linear_DependentC(std::vector<Complex>{Complex(0, 0), Complex(1, 0)}, 2, row, 1, 2, dep);
    EXPECT_FALSE(dep);
    // Column test: (1, i, 0) against the column (i, -1, 0) = i (1, i, 0).
    Matrix<Complex> col(3, 1);
    col(0, 0) = Complex(0, 1);
    col(1, 0) = Complex(-1, 0);
    Linear_DependentC(std::vector<Complex>{Complex(1, 0), Complex(0, 1), Complex(0, 0)}, 3, col, 3, 1, dep);
    EXPECT_TRUE(dep);
    // Multiplied by i this vector is (i, 1, 0), whose second entry has the opposite sign to the
    // column's.
    Linear_DependentC(std::vector<Complex>{Complex(1, 0), Complex(0, -1), Complex(0, 0)}, 3, col, 3, 1, dep);
    EXPECT_FALSE(dep);
}

TEST(LinearDependence, IntegerDataAgainstMatrixRank)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_rank.txt", 10)) {
        // Looking up B in a case without it would throw.
        if (!c.has("B")) continue;
        SCOPED_TRACE(c.label);
        const auto& B = c["B"];
        Matrix<int> b(B.rows, B.cols);
        for (int j = 0; j < B.cols; ++j)
            for (int i = 0; i < B.rows; ++i) b(i, j) = static_cast<int>(B(i, j));
        const std::vector<int> v = c["v"].ints();
        bool dep = false;
        Linear_DependentI(v, static_cast<int>(v.size()), b, B.rows, B.cols, dep);
        EXPECT_EQ(dep, c["dependent"][0] != 0);
        const Matrix<float> bf = B.as_float();
        Linear_DependentR(c["v"].floats(), static_cast<int>(v.size()), bf, B.rows, B.cols, dep);
        EXPECT_EQ(dep, c["dependent"][0] != 0);
    }
}
