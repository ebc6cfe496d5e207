// Rotation matrices and orientation angles: 10^4 random rotations from scipy through the
// Euler routines and back, their degenerate branches, the orthogonality test and its
// untouched outputs, frames of three points and rotations of one vector onto another.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/rotations.h"

using namespace halvane;
using namespace halvane::geometry;

namespace {

// Degrees per radian: dividing by it gives the radians std::sin takes, multiplying turns a radian
// result into degrees.
constexpr double Deg = 57.29577951308232;

// Distance between two directions in degrees, from 0 to 180, so that angles a full turn apart
// count as equal: 179 and -179 give fmod 358, then -2, then 2.
double Angle_Difference(double a, double b)
{
    // fmod keeps the result strictly between -360 and 360, so a single correction by 360 is enough
    // below.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return std::fabs(d);
}

Mat3_SP Product(const Mat3_SP& a, const Mat3_SP& b)
{
    // The braces zero the matrix, which the loops need because they add into it.
    Mat3_SP m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

double Max_Difference(const Mat3_SP& a, const Mat3_SP& b)
{
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d = std::max(d, std::fabs(static_cast<double>(a[i][j]) - b[i][j]));
    return d;
}

// The active rotation of a unit quaternion (x, y, z, w), as scipy builds it.
Mat3_SP Quaternion_Matrix(double x, double y, double z, double w)
{
    // Holds for unit quaternions only, since nothing here divides by the length. With x = y = 0
    // and z = w = 0.7071 the first column is (0, 1, 0): x turns onto y by 90 degrees. The elements
    // are worked out in double and rounded once to float, which keeps the reference more exact
    // than the routines under test.
    const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    Mat3_SP r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<float>(m[i][j]);
    return r;
}

// The vector stands as a column on the right of the matrix, so the columns of m are the images of
// x, y and z.
Vec3_SP Apply(const Mat3_SP& m, const Vec3_SP& v)
{
    Vec3_SP r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

}  // namespace

TEST(Rotations, TenThousandRandomRotationsThroughTheEulerRoutines)
{
    const auto rows = bremtok_test::Fixture_Numbers("rotations_scipy.txt", 10000);
    // The error flag stays set until it is cleared, so one clearing here and one check after the
    // loop cover the calls of the whole loop.
    Clear_Geometry_Error();
    for (const auto& q : rows) {
        ASSERT_EQ(q.size(), 7u);
        // Each row holds the quaternion x, y, z, w and then phi, theta, chi in degrees.
        const Mat3_SP m = Quaternion_Matrix(q[0], q[1], q[2], q[3]);
        const double phi = q[4], theta = q[5], chi = q[6];
        SCOPED_TRACE(std::to_string(phi) + " " + std::to_string(theta) + " " + std::to_string(chi));
        // The matrix of scipy's ZYZ angles is the quaternion's.
        EXPECT_LT(Max_Difference(Matrix_From_PhiTheChi(static_cast<float>(phi), static_cast<float>(theta),
                                                       static_cast<float>(chi), "D"),
                                 m),
                  3e-6);
        // Angles whose sine of theta is small are fixed less well by a single-precision matrix.
        const double tol = 1e-3 + 2e-5 / std::max(std::sin(theta / Deg), 1e-6);
        float p = 0, t = 0, c = 0;
        Get_PhiTheChi(m, p, t, c, "D");
        // tol is about 0.001 degrees at theta 90 and 0.021 where the sine of theta is 0.001; the
        // floor of 1e-6 in it prevents a division by zero.
        EXPECT_LT(Angle_Difference(t, theta), tol);
        EXPECT_LT(Angle_Difference(p, phi), tol);
        EXPECT_LT(Angle_Difference(c, chi), tol);
        // The rebuilt matrix is held to a fixed limit even at small theta: there it depends almost
        // only on phi + chi, so opposite errors of the two angles cancel.
        EXPECT_LT(Max_Difference(Matrix_From_PhiTheChi(p, t, c, "D"), m), 1e-5);
        float pr = 0, tr = 0, cr = 0;
        // Without the code the same angles come back in radians, hence the factor Deg before they
        // are compared.
        Get_PhiTheChi(m, pr, tr, cr);
        EXPECT_NEAR(pr * Deg, p, 1e-3);
        EXPECT_NEAR(tr * Deg, t, 1e-3);

        // Omega, chi and phi describe the matrix as Rz(-omega) Ry(chi) Rz(-phi). Set against
        // Rz(phi) Ry(theta) Rz(chi), the first and last angles change sign and the middle one is
        // theta.
        float omega = 0, ch = 0, ph = 0;
        Get_OmegaChiPhi(m, omega, ch, ph, "D");
        EXPECT_LT(Angle_Difference(omega, -phi), tol);
        EXPECT_LT(Angle_Difference(ch, theta), tol);
        EXPECT_LT(Angle_Difference(ph, -chi), tol);
        const Mat3_SP back = Product(Product(Rotation_Matrix_Z(-omega, "D"), Rotation_Matrix_Y(ch, "D")),
                                     Rotation_Matrix_Z(-ph, "D"));
        EXPECT_LT(Max_Difference(back, m), 1e-5);

        // The axis of the matrix runs against the quaternion's, 2 sin(angle) long.
        Vec3_SP axis{};
        float angle = 0;
        Axis_Angle_From_Matrix(m, axis, angle);
        // q and -q are the same rotation, so |w| gives the turn between 0 and 180 degrees: w =
        // -0.5 gives 2 * 60 = 120. The cap at 1 keeps acos from returning NaN when a rounded w
        // lies slightly above it.
        const double w = std::min(std::fabs(q[3]), 1.0), turn = 2.0 * std::acos(w) * Deg;
        // The cosine of the angle is flat near 0 and 180 degrees, so float elements fix the angle
        // less well there; the limit grows with 1 / sin(turn), up to about 0.1 degrees.
        EXPECT_NEAR(angle, turn, 2e-3 + 1e-4 / std::max(std::sin(turn / Deg), 1e-3));
        if (turn < 179.0) {
            // Since the turn was taken from |w|, the vector part has to change sign with a
            // negative w; n scales it to unit length. For w = 0.5 and z = 0.866 the expected z
            // component is -2 * 0.866 = -1.732.
            const double sign = q[3] < 0 ? -1.0 : 1.0, n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(axis[i], -2.0 * std::sin(turn / Deg) * sign * q[i] / n, 2e-5);
        }
    }
    EXPECT_FALSE(Geometry_Error);
}

TEST(Rotations, AxisMatricesAndTheirAngleCodes)
{
    // A positive angle turns x onto y, y onto z and z onto x, the right-handed sense, for the
    // three matrices checked here.
    const Vec3_SP y = Apply(Rotation_Matrix_Z(90, "D"), {1, 0, 0});
    EXPECT_NEAR(y[0], 0, 1e-7);
    EXPECT_NEAR(y[1], 1, 1e-7);
    // Without a code the angle is in radians.
    EXPECT_NEAR(Apply(Rotation_Matrix_Z(90), {1, 0, 0})[0], std::cos(90.0), 1e-6);
    EXPECT_NEAR(Apply(Rotation_Matrix_X(90, "d"), {0, 1, 0})[2], 1, 1e-7);
    EXPECT_NEAR(Apply(Rotation_Matrix_Y(90, "Deg"), {0, 0, 1})[0], 1, 1e-7);
    // A code that does not ask for degrees leaves the angle in radians: the sine of 90 radians is
    // 0.894, not 1.
    EXPECT_NEAR(Apply(Rotation_Matrix_Y(90, "x"), {0, 0, 1})[0], std::sin(90.0), 1e-6);

    Mat3_SP m{};
    // Three unequal angles, one of them negative, make a swapped factor or a wrong sign show in
    // the product.
    Matrix_From_XYZ_Angles(20, -35, 110, m);
    const Mat3_SP expected =
        Product(Product(Rotation_Matrix_X(20, "D"), Rotation_Matrix_Y(-35, "D")), Rotation_Matrix_Z(110, "D"));
    EXPECT_LT(Max_Difference(m, expected), 1e-6);
    // Rx(a1) Ry(a2) Rz(a3) turns z by Rx Ry only: Rz leaves it.
    const Vec3_SP z = Apply(m, {0, 0, 1});
    EXPECT_NEAR(z[0], std::sin(-35 / Deg), 1e-6);
}

TEST(Rotations, SpecificAnglesAndDegenerateBranches)
{
    Clear_Geometry_Error();
    float p = 0, t = 0, c = 0;
    Get_PhiTheChi(Matrix_From_PhiTheChi(30, 60, 45, "D"), p, t, c, "D");
    EXPECT_NEAR(p, 30, 1e-4);
    EXPECT_NEAR(t, 60, 1e-4);
    EXPECT_NEAR(c, 45, 1e-4);

    float o = 0, ch = 0, ph = 0;
    // The outer factors carry the negated angles, so the expected omega and phi are the positive
    // 10 and 25.
    const Mat3_SP g = Product(Product(Rotation_Matrix_Z(-10, "D"), Rotation_Matrix_Y(40, "D")), Rotation_Matrix_Z(-25, "D"));
    Get_OmegaChiPhi(g, o, ch, ph, "D");
    EXPECT_NEAR(o, 10, 1e-4);
    EXPECT_NEAR(ch, 40, 1e-4);
    EXPECT_NEAR(ph, 25, 1e-4);

    // theta 0 and 180 (and chi 0 and 180): phi or omega is 0, the other angle takes the turn
    // and the angles rebuild the matrix.
    struct Case {
        float phi, theta, chi;
    };
    // At theta 0 the matrix is Rz(phi + chi), at 180 it is Ry(180) Rz(chi - phi), so the two
    // angles cannot be told apart. {30, 180, 50} must give chi 20; {-75, 180, 160} gives 235, for
    // which -125 is just as good.
    for (const Case k : {Case{30, 0, 50}, Case{-100, 0, 170}, Case{30, 180, 50}, Case{-75, 180, 160}, Case{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(k.phi) + " " + std::to_string(k.theta) + " " + std::to_string(k.chi));
        const Mat3_SP m = Matrix_From_PhiTheChi(k.phi, k.theta, k.chi, "D");
        Get_PhiTheChi(m, p, t, c, "D");
        EXPECT_EQ(p, 0.0f);
        EXPECT_NEAR(t, k.theta, 1e-4);
        EXPECT_NEAR(Angle_Difference(c, k.theta == 0 ? k.phi + k.chi : k.chi - k.phi), 0.0, 1e-3);
        EXPECT_LT(Max_Difference(Matrix_From_PhiTheChi(p, t, c, "D"), m), 2e-6);

        const Mat3_SP n = Product(Product(Rotation_Matrix_Z(-k.phi, "D"), Rotation_Matrix_Y(k.theta, "D")),
                                  Rotation_Matrix_Z(-k.chi, "D"));
        // The last angle is not compared directly; the rebuilt matrix below fails if it does not
        // carry the whole turn.
        Get_OmegaChiPhi(n, o, ch, ph, "D");
        EXPECT_EQ(o, 0.0f);
        EXPECT_NEAR(ch, k.theta, 1e-4);
        const Mat3_SP back = Product(Product(Rotation_Matrix_Z(-o, "D"), Rotation_Matrix_Y(ch, "D")), Rotation_Matrix_Z(-ph, "D"));
        EXPECT_LT(Max_Difference(back, n), 2e-6);
    }
    // The radian value of theta at 180 is the single-precision pi.
    Get_PhiTheChi(Matrix_From_PhiTheChi(0, 180, 0, "D"), p, t, c);
    EXPECT_EQ(t, 3.1415927f);
    EXPECT_FALSE(Geometry_Error);
}

TEST(Rotations, NonOrthogonalMatricesLeaveTheOutputs)
{
    Mat3_SP m = Matrix_From_PhiTheChi(30, 60, 45, "D");
    // Stretches the second column by 0.1 percent. The columns stay perpendicular, but this one has
    // a squared length of about 1.002, enough to be refused.
    for (auto& row : m) row[1] *= 1.001f;
    // Distinct starting values show whether a refused call has written to any of the outputs.
    float p = 1, t = 2, c = 3;
    Clear_Geometry_Error();
    Get_PhiTheChi(m, p, t, c, "D");
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " Error in Get_PhiTheChi ... the input matrix is not orthogonal!");
    EXPECT_EQ(p, 1.0f);
    EXPECT_EQ(t, 2.0f);
    EXPECT_EQ(c, 3.0f);
    Clear_Geometry_Error();
    Get_OmegaChiPhi(m, p, t, c);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " Error in Get_OmegaChiPhi ... the input matrix is not orthogonal!");
    EXPECT_EQ(p, 1.0f);
    // A NaN is no orthogonal matrix either.
    Mat3_SP bad{};
    bad[0][0] = std::nanf("");
    Clear_Geometry_Error();
    Get_PhiTheChi(bad, p, t, c);
    EXPECT_TRUE(Geometry_Error);
    // A later success does not clear the failure.
    Get_PhiTheChi(Matrix_From_PhiTheChi(30, 60, 45, "D"), p, t, c, "D");
    // Callers that want to judge a single call have to clear the flag before it.
    EXPECT_TRUE(Geometry_Error);
    EXPECT_NEAR(p, 30, 1e-4);
}

TEST(Rotations, FramesOfThreePoints)
{
    float p = 9, t = 9, c = 9;
    Mat3_SP f{};
    const Mat3_SP identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // The origin of the frame is the third point, not the first. Theta is 0 here, so the angles
    // come from the degenerate case.
    Frame_Angles_From_Points({0, 0, 1}, {1, 0, 0}, {0, 0, 0}, identity, p, t, c, &f, "D");
    EXPECT_EQ(Max_Difference(f, identity), 0.0);
    EXPECT_EQ(p, 0.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(c, 0.0f);

    // An oblique cell: z of the frame from p0 to p1, x in the plane on the side of p2, and the
    // angles give the frame back.
    const Mat3_SP cell{{{5, 1, -0.5f}, {0, 6, 0.8f}, {0, 0, 7}}};
    const Vec3_SP p0{0.1f, 0.2f, 0.3f}, p1{0.3f, 0.1f, 0.5f}, p2{0.2f, 0.5f, 0.1f};
    Frame_Angles_From_Points(p1, p2, p0, cell, p, t, c, &f, "D");
    // The cell matrix turns fractional differences into Cartesian ones: z is (0.8, -0.44, 1.4).
    const Vec3_SP z = Apply(cell, {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]});
    const Vec3_SP w = Apply(cell, {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]});
    const float lz = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    float xw = 0, zw = 0, fz = 0;
    for (int i = 0; i < 3; ++i) {
        // The columns of f are the frame's axes. The sums below project p2 - p0 onto x (positive)
        // and onto y (zero, as y stands normal to the plane), and check that x is perpendicular to
        // z.
        EXPECT_NEAR(f[i][2], z[i] / lz, 1e-6);
        xw += f[i][0] * w[i];
        zw += f[i][1] * w[i];
        fz += f[i][0] * f[i][2];
    }
    EXPECT_GT(xw, 0.0f);
    EXPECT_NEAR(zw, 0.0f, 1e-5);
    EXPECT_NEAR(fz, 0.0f, 1e-6);
    EXPECT_LT(Max_Difference(Matrix_From_PhiTheChi(p, t, c, "D"), f), 2e-6);
}

TEST(Rotations, OneVectorOntoAnother)
{
    Mat3_SP r{};
    Vec3_SP axis{9, 9, 9};
    float angle = 9;
    // Only directions count: the lengths 2 and 5 differ, yet the result is the exact identity,
    // with a zero axis and angle.
    Rotation_Onto_Vector({0, 0, 2}, {0, 0, 5}, r, &axis, &angle);
    EXPECT_EQ(Max_Difference(r, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 0.0);
    EXPECT_EQ(axis, (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(angle, 0.0f);
    Rotation_Onto_Vector({0, 0, 2}, {0, 0, -5}, r);
    // Opposite vectors give minus the identity, whose determinant is -1, unlike the turn by 90
    // degrees below.
    EXPECT_EQ(Max_Difference(r, {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}), 0.0);
    Rotation_Onto_Vector({1, 0, 0}, {0, 1, 0}, r, &axis, &angle);
    EXPECT_LT(Max_Difference(r, Rotation_Matrix_Z(90, "D")), 1e-6);
    EXPECT_EQ(axis, (Vec3_SP{0, 0, 1}));
    EXPECT_FLOAT_EQ(angle, 90.0f);

    // Random pairs: a proper rotation that turns u along v.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> uni(-3.0f, 3.0f);
    for (int n = 0; n < 500; ++n) {
        const Vec3_SP u{uni(gen), uni(gen), uni(gen)}, v{uni(gen), uni(gen), uni(gen)};
        Rotation_Onto_Vector(u, v, r);
        const Vec3_SP ru = Apply(r, u);
        const float lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        const float lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A rotation keeps the length of u, so ru / lu is a unit vector and can be compared with v
        // / lv.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ru[i] / lu, v[i] / lv, 2e-4);
        // The transpose of r, written out row by row, times r.
        const Mat3_SP rtr = Product({{{r[0][0], r[1][0], r[2][0]}, {r[0][1], r[1][1], r[2][1]}, {r[0][2], r[1][2], r[2][2]}}}, r);
        EXPECT_LT(Max_Difference(rtr, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 1e-5);
    }
}
