// Tolerance tests, limits and metric products of the general mathematics module.
#include "halvane/base/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvane::mathgen;

namespace {

// Restores the default tolerance however a test ends.
struct Eps_Guard {
    // Exercises comparisons within a tolerance, saturating conversions to int, limit checks and
    // products with a metric tensor. The comparisons depend on the global Math_Eps, so the test
    // that changes it holds an Eps_Guard. Matrices are passed as nested arrays, as Matrix or as
    // views on plain storage, and are addressed by row and column in each form, although Matrix
    // stores its elements by column. A count or shape that doesn't fit gives false or a fixed tiny
    // number.
    ~Eps_Guard() { Init_Eps(); }
};

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(Tolerance, StateAndReset)
{
    // This holds only while no earlier test leaves another tolerance behind.
    EXPECT_EQ(Math_Eps, 1.0e-5f);
    Math_Error = true;
    Math_Error_Message = "something failed";
    Clear_Math_Error();
    EXPECT_FALSE(Math_Error);
    // The message has a fixed length of 150 and is cleared to blanks, not to an empty string.
    EXPECT_EQ(Math_Error_Message.str(), std::string(150, ' '));
}

TEST(Tolerance, NintRoundsHalvesAwayAndSaturates)
{
    struct Case { double x; int n; };
    // 2147483646.5 rounds up to the largest int without leaving the range; the larger values stop
    // there. The smallest int is written as -2147483647 - 1 because 2147483648 is no int literal.
    const Case cases[] = {{2.5, 3},   {-2.5, -3}, {2.4999, 2}, {-0.5, -1},       {0.49, 0},
                          {3e9, 2147483647}, {-3e9, -2147483647 - 1}, {1e300, 2147483647},
                          {2147483647.6, 2147483647}, {-2147483648.6, -2147483647 - 1}, {2147483646.5, 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(Nint(c.x), c.n) << c.x;
        // 1e300 doesn't fit into a float, so it is tested only as a double.
        if (std::abs(c.x) < 1e38) {
            EXPECT_EQ(Nint(static_cast<float>(c.x)), c.n) << c.x;
        }
    }
    EXPECT_EQ(Nint(Nan), 0);
    EXPECT_EQ(Nint(std::numeric_limits<float>::infinity()), 2147483647);
    // Rounded by hand: the library's llround on every half and its neighbours, and far out.
    for (int k = -4000; k <= 4000; ++k)
        for (const double scale : {0.5, 1.0e3 + 0.5, 4194304.5, 1.0e9 + 0.5}) {
            // 4194304.5 is 2^22 + 0.5, in the last range, up to 2^23, where a float can still hold
            // a half.
            const double x = k * scale;
            // The neighbours catch rounding by adding 0.5 and cutting off: for the double just
            // below 0.5 that sum comes out as 1, though the right answer is 0.
            for (const double y : {x, std::nextafter(x, 1e300), std::nextafter(x, -1e300)}) {
                // Within 2.0e9 the result fits into an int and must agree with llround; further
                // out Nint saturates and the two differ.
                if (std::abs(y) < 2.0e9) {
                    EXPECT_EQ(Nint(y), std::llround(y)) << y;
                }
                const float f = static_cast<float>(y);
                for (const float g : {f, std::nextafter(f, 1e30f), std::nextafter(f, -1e30f)}) {
                    if (std::abs(g) < 2.0e9f) {
                        EXPECT_EQ(Nint(g), std::llround(g)) << g;
                    }
                }
            }
        }
}

// Fortran's INT of a number read from outside: toward zero, saturated beyond the 32-bit range,
// and 0 for a NaN, where a bare cast is undefined (UBSan stops on it).
TEST(Tolerance, IntTowardZeroTruncatesSaturatesAndTakesNaNAsZero)
{
    struct Case { double x; int n; };
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.999, 0}, {-0.999, 0}, {7.0, 7},
                          {2147483647.9, 2147483647}, {-2147483648.9, -2147483647 - 1},
                          {2147483648.0, 2147483647}, {-2147483649.0, -2147483647 - 1}, {1e300, 2147483647}, {-1e300, -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Int_Toward_Zero(c.x), c.n) << c.x;
        // Close to 2^31 floats lie 128 apart, so 2147483647.9 would turn into 2147483648 before
        // the call. Such values are tested only as doubles.
        if (std::abs(c.x) < 2147483000.0) {
            EXPECT_EQ(Int_Toward_Zero(static_cast<float>(c.x)), c.n) << c.x;
        }
    }
    EXPECT_EQ(Int_Toward_Zero(3e29f), 2147483647);
    EXPECT_EQ(Int_Toward_Zero(-3e29f), -2147483647 - 1);
    EXPECT_EQ(Int_Toward_Zero(Nan), 0);
    EXPECT_EQ(Int_Toward_Zero(-Nan), 0);
    EXPECT_EQ(Int_Toward_Zero(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Int_Toward_Zero(std::numeric_limits<float>::infinity()), 2147483647);
    EXPECT_EQ(Int_Toward_Zero(-std::numeric_limits<double>::infinity()), -2147483647 - 1);
}

TEST(Tolerance, ZeroAndIntegerFollowMathEps)
{
    Eps_Guard guard;
    Set_Eps(0.1f);
    // The bound is inclusive: a value equal to the tolerance still counts as zero.
    EXPECT_TRUE(Is_Zero_R(0.1f));
    EXPECT_TRUE(Is_Zero_R(-0.1f));
    EXPECT_FALSE(Is_Zero_R(0.11f));
    // The modulus decides, not the single parts: 0.06 and 0.08 give 0.1, while 0.06 and 0.09 give
    // about 0.108, although each part is below 0.1.
    EXPECT_TRUE(Is_Zero_C({0.06f, 0.08f}));
    EXPECT_FALSE(Is_Zero_C({0.06f, 0.09f}));
    Init_Eps();
    EXPECT_EQ(Math_Eps, 1.0e-5f);
    struct Case { float x; bool integer; };
    // 2.000005 is off by half the tolerance and passes; 2.0001 is off by ten times as much as
    // allowed. 3e9 is whole but beyond the range of int, and counts as not integer.
    const Case cases[] = {{2.000005f, true}, {2.0001f, false}, {2.5f, false}, {-2.5f, false},
                          {-7.0f, true},     {0.0f, true},     {1e-6f, true}, {Nan, true},
                          {3e9f, false}};
    for (const Case& c : cases) EXPECT_EQ(Is_Integer(c.x), c.integer) << c.x;
    EXPECT_TRUE(Is_Zero_R(Nan));  // only "greater than" fails
}

TEST(Tolerance, IntegerVectorsAndMatrices)
{
    EXPECT_TRUE(Is_Integer_Vector(std::vector<float>{}));
    EXPECT_TRUE(Is_Integer_Vector(std::vector<float>{1.0f, -2.000001f, 3.0f}));
    EXPECT_FALSE(Is_Integer_Vector(std::vector<float>{1.0f, 0.5f}));
    EXPECT_TRUE(Is_Integer_Matrix(Matrix<float>{}));
    EXPECT_TRUE(Is_Integer_Matrix(Matrix<float>::From_Rows({{1, 0, 0}, {0, -1, 0}})));
    const std::array<std::array<float, 3>, 3> rot{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1.0001f}}};
    EXPECT_FALSE(Is_Integer_Matrix(rot));
}

TEST(Tolerance, EqualVectorsAndMatrices)
{
    const std::vector<int> a{1, 2, 3}, b{1, 2, 4};
    EXPECT_TRUE(Is_Equal_Vector_I(a, b, 2));
    // The third elements, 3 and 4, differ, and only a count of 3 reaches them.
    EXPECT_FALSE(Is_Equal_Vector_I(a, b, 3));
    EXPECT_TRUE(Is_Equal_Vector_I(a, b, 0));
    EXPECT_FALSE(Is_Equal_Vector_I(a, b, 4));  // beyond the vectors
    // The first pair differs by 5e-6, within the default tolerance of 1e-5, and the second by
    // 2e-5.
    const std::vector<float> r{1.0f, 2.0f}, s{1.000005f, 2.00002f};
    EXPECT_TRUE(Is_Equal_Vector_R(r, s, 1));
    EXPECT_FALSE(Is_Equal_Vector_R(r, s, 2));

    // The leading block of a larger column-major array, and a nested array [row][col].
    const int big[] = {1, 4, 9, 2, 5, 9, 9, 9, 9};  // 3 x 3 column by column: rows (1 2 9) (4 5 9)
    // The last argument is the column length of the whole array: element (i, j) is big[i + 3 * j],
    // so (1, 0) is 4 and (0, 1) is 2.
    const auto view = Matrix_View<int>::Column_Major(big, 2, 2, 3);
    const std::array<std::array<int, 2>, 2> nested{{{1, 2}, {4, 5}}};
    EXPECT_TRUE(Is_Equal_Matrix_I(view, nested, 2));
    EXPECT_EQ(view(1, 0), 4);
    // Order 3 goes beyond the 2 x 2 shapes, which gives false rather than a read past them.
    EXPECT_FALSE(Is_Equal_Matrix_I(view, nested, 3));
    const Matrix<float> m = Matrix<float>::From_Rows({{1, 2}, {3, 4}});
    Matrix<float> p = m;
    p(1, 1) = 4.00002f;
    EXPECT_TRUE(Is_Equal_Matrix_R(m, p, 1));
    EXPECT_FALSE(Is_Equal_Matrix_R(m, p, 2));
    EXPECT_EQ(m.data, (std::vector<float>{1, 3, 2, 4}));  // stored column by column
}

TEST(Tolerance, Collinearity)
{
    using VR = std::vector<float>;
    using VI = std::vector<int>;
    using VC = std::vector<std::complex<float>>;
    // A pair of zeros is passed over and the others share the ratio 2. A zero against a nonzero
    // element, as in the next case, rules collinearity out.
    EXPECT_TRUE(Is_Collinear_R(VR{0, 2, 4}, VR{0, 1, 2}, 3));
    EXPECT_FALSE(Is_Collinear_R(VR{0, 2, 4}, VR{1, 1, 2}, 3));
    EXPECT_TRUE(Is_Collinear_R(VR{1, 2}, VR{-2, -4}, 2));
    EXPECT_FALSE(Is_Collinear_R(VR{1, 2}, VR{1, 2.1f}, 2));
    EXPECT_TRUE(Is_Collinear_R(VR{0, 0}, VR{1e-6f, 0}, 2));  // both count as zero
    EXPECT_FALSE(Is_Collinear_R(VR{0, 0}, VR{1, 0}, 2));
    EXPECT_TRUE(Is_Collinear_I(VI{}, VI{}, 0));
    EXPECT_TRUE(Is_Collinear_I(VI{2, -4, 6}, VI{-1, 2, -3}, 3));
    EXPECT_FALSE(Is_Collinear_I(VI{2, -4, 6}, VI{-1, 2, 3}, 3));
    EXPECT_FALSE(Is_Collinear_I(VI{0, 1}, VI{1, 1}, 2));
    const std::complex<float> i(0, 1);
    // 1 / i and i / -1 are both -i. In the next case the second ratio is i, so the vectors differ
    // in direction although all moduli agree.
    EXPECT_TRUE(Is_Collinear_C(VC{1.0f, i}, VC{i, -1.0f}, 2));  // ratio -i
    EXPECT_FALSE(Is_Collinear_C(VC{1.0f, i}, VC{i, 1.0f}, 2));
}

TEST(Tolerance, Limits)
{
    // Row 0 holds the lower limits and row 1 the upper ones, with one column per coordinate. Both
    // ends belong to the range.
    const std::array<std::array<float, 2>, 2> lim{{{0, 0}, {1, 1}}};
    EXPECT_TRUE(Is_In_Limits_SP(2, lim, std::vector<float>{0, 1}));
    EXPECT_FALSE(Is_In_Limits_SP(2, lim, std::vector<float>{0, 1.0001f}));
    // Comparisons with NaN are false, so the check must ask whether a value is inside; asking
    // whether it is outside would let NaN through.
    EXPECT_FALSE(Is_In_Limits_SP(2, lim, std::vector<float>{Nan, 0.5f}));
    EXPECT_TRUE(Is_In_Limits_SP(0, lim, std::vector<float>{}));
    EXPECT_FALSE(Is_In_Limits_SP(3, lim, std::vector<float>{0, 0, 0}));  // limits too small
    const Matrix<int> li = Matrix<int>::From_Rows({{-2, 0, 5}, {2, 0, 9}});
    EXPECT_TRUE(Is_In_Limits_I(3, li, std::vector<int>{-2, 0, 9}));
    EXPECT_FALSE(Is_In_Limits_I(3, li, std::vector<int>{-2, 1, 9}));
    // Only the first two coordinates are checked, so 99 in the third doesn't matter.
    EXPECT_TRUE(Is_In_Limits_I(2, li, std::vector<int>{-2, 0, 99}));
    const Matrix<double> ld = Matrix<double>::From_Rows({{0.5}, {0.75}});
    EXPECT_TRUE(Is_In_Limits_DP(1, ld, std::vector<double>{0.75}));
    EXPECT_FALSE(Is_In_Limits_DP(1, ld, std::vector<double>{0.7500000001}));
}

TEST(Tolerance, MetricProducts)
{
    std::array<std::array<float, 3>, 3> g{};
    g[0][0] = 25.0f;
    g[1][1] = 4.0f;
    g[2][2] = 9.0f;
    g[0][1] = g[1][0] = 2.0f;
    EXPECT_FLOAT_EQ(Metric_Modulus_R(std::vector<float>{1, 0, 0}, g), 5.0f);
    // The off-diagonal element enters twice: 25 + 4 + 2 * 2 = 33 under the root.
    EXPECT_FLOAT_EQ(Metric_Modulus_I(std::vector<int>{1, 1, 0}, g), std::sqrt(33.0f));
    // The first vector picks row 0 of g, (25, 2, 0), whose product with (0, 1, 1) is 2.
    EXPECT_FLOAT_EQ(Metric_Dot_Product_I(std::vector<int>{1, 0, 0}, std::vector<int>{0, 1, 1}, g), 2.0f);
    EXPECT_FLOAT_EQ(Metric_Dot_Product_R(std::vector<float>{0, 0, 1}, std::vector<float>{0, 0, 2}, g), 18.0f);
    const std::array<std::array<float, 2>, 2> g2{{{25, 0}, {0, 1}}};
    const struct { float value; } bad[] = {
        {Metric_Modulus_R(std::vector<float>{1, 0, 0}, g2)},
        {Metric_Modulus_I(std::vector<int>{1, 0, 0}, g2)},
        {Metric_Dot_Product_R(std::vector<float>{1, 0}, std::vector<float>{1, 0, 0}, g)},
        {Metric_Dot_Product_I(std::vector<int>{1, 0, 0}, std::vector<int>{1, 0, 0}, g2)},
        // 9 elements as 1 x 9 has the right count but no square shape
        {Metric_Modulus_R(std::vector<float>{1, 0, 0}, Matrix<float>(1, 9, 1.0f))},
    };
    // Shapes that don't fit give the smallest normal float instead of a product. It is returned as
    // a constant, so the exact comparison holds.
    for (const auto& b : bad) EXPECT_EQ(b.value, 1.1754944e-38f);
}
