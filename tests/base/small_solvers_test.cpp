// 3x3 Jacobi eigenproblem (against numpy's eigh), the 3x3 inverse and the small integer solvers.
#include "halvane/base/small_solvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/math3d_state.h"
#include "linalg_fixture.h"

using namespace halvane::math3d;

TEST(Jacobi3x3, DocumentedCases)
{
    Vec3_SP values;
    Mat3_SP v;
    // The eigenvalues come back unsorted, here 3, 1, 3; values[k] belongs to column k of v.
    Diagonalize_Symmetric_3x3({{{2, 1, 0}, {1, 2, 0}, {0, 0, 3}}}, values, v);
    EXPECT_FALSE(Error_3D);
    EXPECT_NEAR(values[0], 3, 1e-6f);
    EXPECT_NEAR(values[1], 1, 1e-6f);
    EXPECT_NEAR(values[2], 3, 1e-6f);
    // Each row of cols is one expected eigenvector, hence cols[k][i] against v[i][k]. The signs
    // are pinned too, although a negated eigenvector would be just as valid.
    const Mat3_SP cols = {{{0.7071068f, 0.7071068f, 0}, {0.7071068f, -0.7071068f, 0}, {0, 0, 1}}};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i][k], cols[k][i], 1e-6f);

    // Only the upper triangle is read.
    Vec3_SP a, b;
    Mat3_SP va, vb;
    // Both matrices have 1, 2, 3, 5, 6, 9 on and above the diagonal and differ below it, so the
    // results must agree exactly, not just closely.
    Diagonalize_Symmetric_3x3({{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, a, va);
    Diagonalize_Symmetric_3x3({{{1, 2, 3}, {2, 5, 6}, {3, 6, 9}}}, b, vb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(va, vb);

    Diagonalize_Symmetric_3x3({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, values, v);
    EXPECT_FALSE(Error_3D);
    for (float x : values) EXPECT_NEAR(x, 1, 1e-6f);
    // Any orthonormal set diagonalizes the identity, and the solver returns one other than the
    // axes. An already diagonal input therefore does not promise an identity v.
    EXPECT_NE(v, (Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));

    // The zero matrix is reported as not converging, yet values is still written: the ones of the
    // call before become zeros. The message keeps its leading blank after trimmed().
    Diagonalize_Symmetric_3x3(Mat3_SP{}, values, v);
    EXPECT_TRUE(Error_3D);
    EXPECT_EQ(Error_3D_Message.trimmed(), " Convergence not reached in diagonalization");
    EXPECT_EQ(values, (Vec3_SP{0, 0, 0}));

    Diagonalize_Symmetric_3x3({{{1e-8f, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, values, v);
    EXPECT_NE(v, (Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST(Jacobi3x3, AgainstEigh)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_eigen.txt", 14)) {
        if (c.label != "symmetric_3") continue;
        Mat3_SP a{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] = static_cast<float>(c["A"](i, j));
        Vec3_SP values;
        Mat3_SP v;
        Diagonalize_Symmetric_3x3(a, values, v);
        EXPECT_FALSE(Error_3D);
        // The fixture lists its eigenvalues from the largest down, so a copy is sorted for that
        // comparison. values itself keeps its order, because the check below pairs values[k] with
        // column k.
        Vec3_SP sorted = values;
        std::sort(sorted.begin(), sorted.end(), std::greater<float>());
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(sorted[k], c["values"][k], 2e-6);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                // Checks A v = value * v for each column. This holds whichever sign the solver
                // gives a vector, so no reference vectors are needed; summing in double keeps the
                // check's own rounding well below the 2e-6 limit.
                double av = 0;
                for (int j = 0; j < 3; ++j) av += double(a[i][j]) * v[j][k];
                EXPECT_NEAR(av, values[k] * v[i][k], 2e-6);
            }
    }
}

TEST(Invert3x3, RegularAndSingular)
{
    Mat3_SP inv;
    // Starts at neither 0 nor 1, so the value compared below must have been set by the call.
    int fail = -1;
    Invert_Matrix_3x3({{{2, 0, 0}, {0, 4, 0}, {1, 0, 1}}}, inv, fail);
    EXPECT_EQ(fail, 0);
    EXPECT_FALSE(Error_3D);
    EXPECT_EQ(inv, (Mat3_SP{{{0.5f, 0, 0}, {0, 0.25f, 0}, {-0.5f, 0, 1}}}));
    // det = 1e-21: the adjugate comes back undivided.
    const Mat3_SP tiny = {{{1e-7f, 0, 0}, {0, 1e-7f, 0}, {0, 0, 1e-7f}}};
    // The first cofactor is 1e-7 * 1e-7 = 1e-14, while a true inverse would hold 1e7 there. A
    // caller that ignores fail would go on with the tiny number.
    Invert_Matrix_3x3(tiny, inv, fail);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(Error_3D);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Singular Matrix: inversion imposible");
    EXPECT_FLOAT_EQ(inv[0][0], 1e-14f);
}

namespace {

// A solution is a line or a point: coordinate j is x[j] + slope[j] * t, where t is the free
// parameter numbered param[j]. Coordinates with the same number move together; param 0 marks a
// fixed coordinate.
struct Solution3 { Vec3_SP x, slope; Vec3_I param; };

void Expect_Solution(const Vec3_SP& x, const Vec3_SP& slope, const Vec3_I& param, const Solution3& want)
{
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(x[j], want.x[j], 1e-6f) << j;
        EXPECT_NEAR(slope[j], want.slope[j], 1e-6f) << j;
    }
    EXPECT_EQ(param, want.param);
}

}  // namespace

TEST(SmallSystems, OneEquation)
{
    Vec2_SP x, s;
    Vec2_I p;
    // x is free as t, so y = (3 - t) / 2 = 1.5 - 0.5 t; both coordinates carry parameter 1.
    Solve_Linear_System_1x2({1, 2}, 3, x, s, p);
    EXPECT_EQ(x, (Vec2_SP{0, 1.5f}));
    EXPECT_EQ(s, (Vec2_SP{1, -0.5f}));
    EXPECT_EQ(p, (Vec2_I{1, 1}));
    Solve_Linear_System_1x2({0, 4}, 2, x, s, p);
    EXPECT_EQ(x, (Vec2_SP{0, 0.5f}));
    EXPECT_EQ(p, (Vec2_I{1, 0}));
    // With no coefficients left the right side has to vanish, and 1e-5 is already too much for
    // this solver; the 2x2 and 2x3 solvers still accept it.
    Solve_Linear_System_1x2({0, 0}, 1e-5f, x, s, p);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent solution (1x2)");

    Vec3_SP x3, s3;
    Vec3_I p3;
    // The missing z is free on its own and takes number 3, its own coordinate, while x and y share
    // number 1.
    Solve_Linear_System_1x3({1, 2, 0}, 2, x3, s3, p3);
    Expect_Solution(x3, s3, p3, {{0, 1, 0}, {1, -0.5f, 1}, {1, 1, 3}});
    Solve_Linear_System_1x3({0, 0, 4}, 2, x3, s3, p3);
    Expect_Solution(x3, s3, p3, {{0, 0, 0.5f}, {1, 1, 0}, {1, 2, 0}});
    // Three nonzero coefficients describe a plane, where one coordinate would depend on two
    // parameters. There is room for one slope per coordinate, so the case is reported as an error.
    Solve_Linear_System_1x3({1, 2, 4}, 2, x3, s3, p3);
    EXPECT_TRUE(Error_3D);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent case ax+by+cz=t (1x3)");
    Expect_Solution(x3, s3, p3, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
    Solve_Linear_System_1x3({0, 0, 0}, 1e-5f, x3, s3, p3);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent solution (1 x 3)");
}

TEST(SmallSystems, TwoByTwo)
{
    Vec2_SP x, s;
    Vec2_I p;
    Solve_Linear_System_2x2({{{1, 2}, {2, 4}}}, {1, 7}, x, s, p);
    EXPECT_FALSE(Error_3D);
    EXPECT_EQ(x, (Vec2_SP{0, 0.5f}));
    EXPECT_EQ(s, (Vec2_SP{1, -0.5f}));
    EXPECT_EQ(p, (Vec2_I{1, 1}));
    // The determinant is 1, so there is a single point and both parameter numbers are 0.
    Solve_Linear_System_2x2({{{2, 1}, {1, 1}}}, {3, 2}, x, s, p);
    EXPECT_EQ(x, (Vec2_SP{1, 1}));
    EXPECT_EQ(p, (Vec2_I{0, 0}));
    Solve_Linear_System_2x2({{{0, 0}, {0, 0}}}, {1e-5f, 0}, x, s, p);
    EXPECT_FALSE(Error_3D);
    EXPECT_EQ(p, (Vec2_I{1, 2}));
    Solve_Linear_System_2x2({{{0, 0}, {0, 0}}}, {2e-5f, 0}, x, s, p);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent solution (2x2)");
    // Proportional rows with a zero column.
    Solve_Linear_System_2x2({{{0, 3}, {0, 6}}}, {1.5f, 9}, x, s, p);
    EXPECT_EQ(x, (Vec2_SP{0, 0.5f}));
    EXPECT_EQ(s, (Vec2_SP{1, 0}));
    EXPECT_EQ(p, (Vec2_I{1, 0}));
}

TEST(SmallSystems, TwoByThree)
{
    Vec3_SP x, s;
    Vec3_I p;
    // The second row fixes x = 14 / 7 = 2. What remains is 3y + 5z = 1 - 4, so y is free and z =
    // -0.6 - 0.6 t.
    Solve_Linear_System_2x3({{{2, 3, 5}, {7, 0, 0}}}, {1, 14}, x, s, p);
    EXPECT_FLOAT_EQ(x[0], 2);
    EXPECT_EQ(p, (Vec3_I{0, 2, 2}));
    EXPECT_FLOAT_EQ(s[2], -0.6f);
    EXPECT_FLOAT_EQ(x[2], (1 - 4) / 5.0f);
    Solve_Linear_System_2x3({{{0, 1, 1}, {1, 1, 0}}}, {1, -0.5f}, x, s, p);
    Expect_Solution(x, s, p, {{0, -0.5f, 1.5f}, {1, -1, 1}, {1, 1, 1}});
    // Here x = 0.5 is constant and still carries number 2, with slope 0. Whether a coordinate
    // moves is therefore told by its slope, not by param alone.
    Solve_Linear_System_2x3({{{1, 1, 1}, {0, 2, 2}}}, {1.5f, 2}, x, s, p);
    Expect_Solution(x, s, p, {{0.5f, 0, 1}, {0, 1, -1}, {2, 2, 2}});
    Solve_Linear_System_2x3({{{0, 0, 0}, {0, 0, 0}}}, {1e-5f, 1e-5f}, x, s, p);
    EXPECT_FALSE(Error_3D);
    EXPECT_EQ(p, (Vec3_I{1, 2, 3}));
    // One zero column: the other two form a 2x2 system whose parameter numbers are translated.
    Solve_Linear_System_2x3({{{0, 1, 2}, {0, 2, 4}}}, {1, 2}, x, s, p);
    Expect_Solution(x, s, p, {{0, 0, 0.5f}, {1, 1, -0.5f}, {1, 2, 2}});
}

TEST(SmallSystems, ThreeByThree)
{
    Vec3_SP x, s;
    Vec3_I p;
    Solve_Linear_System_3x3({{{1, 2, 0}, {0, 1, 1}, {1, 0, 1}}}, {1, 2, 3}, x, s, p);
    Expect_Solution(x, s, p, {{1, 0, 2}, {0, 0, 0}, {0, 0, 0}});
    // The second row is twice the first, right side included, so two equations remain: z = 3 and x
    // + 2y = 1 - 9 = -8, which gives y = -4 - 0.5 t.
    Solve_Linear_System_3x3({{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}, {1, 2, 3}, x, s, p);
    Expect_Solution(x, s, p, {{0, -4, 3}, {1, -0.5f, 0}, {1, 1, 0}});
    Solve_Linear_System_3x3({{{1, 1, 0}, {0, 0, 0}, {0, 1, 1}}}, {1, 5, 3}, x, s, p);
    EXPECT_FALSE(Error_3D);
    Expect_Solution(x, s, p, {{0, 1, 2}, {1, -1, 1}, {1, 1, 1}});
    // All rows reduce to x + y + z = 1, a plane, and the error text is that of the one-equation
    // solver.
    Solve_Linear_System_3x3({{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}}, {1, 2, 3}, x, s, p);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent case ax+by+cz=t (1x3)");
    Solve_Linear_System_3x3(Mat3_I{}, {1e-5f, 0, 0}, x, s, p);
    EXPECT_EQ(Error_3D_Message.trimmed(), "Inconsistent system (3 x 3)");
    // This call follows two failed ones, so the flag has to be cleared by the solver itself. Each
    // coordinate is free and is numbered after itself.
    Solve_Linear_System_3x3(Mat3_I{}, {0, 0, 0}, x, s, p);
    EXPECT_FALSE(Error_3D);
    EXPECT_EQ(p, (Vec3_I{1, 2, 3}));
    // A symmetry operation's rotation minus the identity: the two-fold axis along z leaves the
    // line (0, 0, t) in place.
    Solve_Linear_System_3x3({{{-2, 0, 0}, {0, -2, 0}, {0, 0, 0}}}, {0, 0, 0}, x, s, p);
    Expect_Solution(x, s, p, {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}});
}
