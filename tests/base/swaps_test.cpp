// Exchanges (plain and masked) and traces.
#include "halvane/base/swaps.h"

#include <gtest/gtest.h>

#include <vector>

#include "halvane/base/math_state.h"

using namespace halvane::mathgen;

// Exchanges scalars, vectors and matrices in place, whole or only where a mask is true, and adds
// up diagonals. Arguments of different shape raise the shared Math_Error flag, which the test that
// reads it clears before each call.
TEST(Swaps, ScalarsVectorsMatrices)
{
    int i = 1, j = 2;
    Swap(i, j);
    EXPECT_EQ(i, 2);
    Complex a(1, 2), b(3, 4);
    Swap_C(a, b);
    EXPECT_EQ(a, Complex(3, 4));
    std::vector<float> u = {1, 2}, v = {3, 4};
    Swap_R_Vector(u, v);
    EXPECT_EQ(u, (std::vector<float>{3, 4}));
    Matrix<int> m(2, 3, 1), n(2, 3, 5);
    Swap_I_Matrix(m, n);
    EXPECT_EQ(m(1, 2), 5);
    EXPECT_EQ(n(0, 0), 1);
}

TEST(Swaps, MaskedForms)
{
    std::vector<float> a = {1, 2}, b = {3, 4};
    const bool mask[2] = {true, false};
    Masked_Swap_R_Vector(a, b, mask);
    EXPECT_EQ(a, (std::vector<float>{3, 2}));
    EXPECT_EQ(b, (std::vector<float>{1, 4}));
    float x = 1, y = 2;
    Masked_Swap_R(x, y, false);
    EXPECT_EQ(x, 1.0f);
    Matrix<float> p(2, 2, 1.0f), q(2, 2, 9.0f);
    const bool mm[4] = {true, false, false, true};
    // The mask is read column by column, so its first and last entries are the diagonal elements
    // (0,0) and (1,1).
    Masked_Swap_R_Matrix(p, q, Matrix_View<bool>::Column_Major(mm, 2, 2, 2));
    EXPECT_EQ(p(0, 0), 9.0f);
    EXPECT_EQ(p(1, 0), 1.0f);
    EXPECT_EQ(q(1, 1), 1.0f);
}

TEST(Swaps, DifferentShapesAreReported)
{
    Clear_Math_Error();
    std::vector<float> a = {1, 2, 3}, b = {4, 5};
    Swap_R_Vector(a, b);
    EXPECT_TRUE(Math_Error);
    // A refused exchange must not swap even the two elements that both vectors have.
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    // Without this the flag from the vectors would hide a missing report for the matrices.
    Clear_Math_Error();
    Matrix<float> p(2, 2), q(2, 3);
    Swap_R_Matrix(p, q);
    EXPECT_TRUE(Math_Error);
}

TEST(Traces, RectangularAndEmpty)
{
    Matrix<float> a(2, 3);
    a(0, 0) = 1.5f;
    a(1, 1) = 2.0f;
    // This lies off the diagonal and must not count: a 2 x 3 matrix has two diagonal elements, 1.5
    // + 2.
    a(0, 2) = 100.0f;
    EXPECT_EQ(Trace_R(a), 3.5f);
    Matrix<int> empty(0, 0);
    EXPECT_EQ(Trace_I(empty), 0);
    Matrix<Complex> c(2, 2);
    c(0, 0) = Complex(1, 1);
    c(1, 1) = Complex(2, -3);
    EXPECT_EQ(Trace_C(c), Complex(3, -2));
}
