// 3D vectors and matrices: closed-form algebra, rotations, planes and coordinate conversions.
#include "halvane/base/math3d.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace halvane::math3d;

// Checks the 3D algebra, rotations, planes and coordinate conversions for real, integer and
// complex element types. Small cases worked by hand pin signs, index order, thresholds and
// degenerate input. AlgebraAgainstNumpy reads fixture records whose first word selects the
// operation; Fields keeps the remaining words, and Vec and Rows cut operands out of them by
// position, with the references behind. Tolerances follow the precision of the variant, and
// integer results must match exactly.
TEST(Vector3D, CrossProductMatrixActsAsRightCross)
{
    const Mat3_SP m = Cross_Product_Matrix_SP({1, 2, 3});
    const Vec3_SP w{4, 5, 6};
    Vec3_SP r{};
    // Applies the matrix of v = {1, 2, 3} to w by hand, which must give w x v: 5*3 - 6*2 = 3, 6*1
    // - 4*3 = -6, 4*2 - 5*1 = 3. The opposite order would flip every sign.
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * w[0] + m[i][1] * w[1] + m[i][2] * w[2];
    EXPECT_EQ(r, (Vec3_SP{3, -6, 3}));
    EXPECT_EQ(Cross_Product_SP(w, {1, 2, 3}), r);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m[i][i], 0.0f);
}

TEST(Vector3D, OuterProductDoesNotConjugate)
{
    const std::complex<double> i(0, 1);
    const Mat3_C_DP m = Outer_Product_3D_C_DP({i, 0.0, 0.0}, {i, 0.0, 0.0});
    // i times i is -1; conjugating one factor would give +1.
    EXPECT_EQ(m[0][0], std::complex<double>(-1, 0));
}

TEST(Vector3D, InverseThresholdIsSmallestNormal)
{
    const float tiny = std::numeric_limits<float>::min();
    Mat3_SP a{{{tiny, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // The determinant equals the smallest normal float here and still counts as singular, which is
    // reported as a zero matrix. Twice that value is inverted.
    EXPECT_EQ(Get_Inverse_3x3_SP(a), Mat3_SP{});
    a[0][0] = 2 * tiny;
    const Mat3_SP inv = Get_Inverse_3x3_SP(a);
    // The reciprocal is 2^125, still inside the float range.
    EXPECT_FLOAT_EQ(inv[0][0], 1.0f / (2 * tiny));
    EXPECT_EQ(inv[1][1], 1.0f);
}

TEST(Vector3D, RotateAboutZ)
{
    // A positive angle turns x towards y. The first component may keep a small residue of the
    // cosine of 90 degrees.
    const Vec3_SP r = Rotate_About_Z({1, 0, 0}, 90.0f);
    EXPECT_NEAR(r[0], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(r[1], 1.0f);
    EXPECT_EQ(r[2], 0.0f);
}

namespace {

constexpr double Pi = 3.141592653589793;

// One fixture record: inputs are float32 or integer texts (read as float, then widened, so the
// double variants see exactly the values the references were computed from), references float64.
struct Fields {
    std::vector<std::string> t;
    double in(std::size_t i) const { return std::strtof(t[i].c_str(), nullptr); }
    double ref(std::size_t i) const { return std::strtod(t[i].c_str(), nullptr); }
};

// Takes every word left in the stream, so the kind must be extracted first; index 0 is then the
// first operand number.
Fields Read_Fields(std::istringstream& s)
{
    Fields f;
    std::string w;
    while (s >> w) f.t.push_back(w);
    return f;
}

// Reads nine fields row by row from at: with at = 0, element [1][2] is field 5.
template <class T>
Mat3<T> Rows(const Fields& f, std::size_t at)
{
    Mat3<T> m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = static_cast<T>(f.in(at + 3 * i + j));
    return m;
}

// Reads three consecutive fields. With a complex T the imaginary parts become zero.
template <class T>
Vec3<T> Vec(const Fields& f, std::size_t at)
{
    return {static_cast<T>(f.in(at)), static_cast<T>(f.in(at + 1)), static_cast<T>(f.in(at + 2))};
}

}  // namespace

TEST(Vector3D, AlgebraAgainstNumpy)
{
    int count = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("vector3d.txt", 880)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        const Fields v = Read_Fields(s);
        ++count;
        if (kind == "cross") {
            const Vec3_SP c = Cross_Product_SP(Vec<float>(v, 0), Vec<float>(v, 3));
            const Vec3_DP d = Cross_Product_DP(Vec<double>(v, 0), Vec<double>(v, 3));
            // Complex operands with zero imaginary parts must reproduce the real product.
            const Vec3_C_DP z = Cross_Product_C_DP(Vec<std::complex<double>>(v, 0), Vec<std::complex<double>>(v, 3));
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(c[i], v.ref(6 + i), 2e-5);
                EXPECT_NEAR(d[i], v.ref(6 + i), 1e-12);
                EXPECT_NEAR(z[i].real(), v.ref(6 + i), 1e-12);
            }
        } else if (kind == "triple") {
            EXPECT_NEAR(Triple_Product_R(Vec<float>(v, 0), Vec<float>(v, 3), Vec<float>(v, 6)), v.ref(9), 4e-4);
        } else if (kind == "crossi") {
            // Operands and expected vector pass through float on their way to int, so fixture
            // integers up to 2^24 in magnitude are sure to arrive unchanged.
            EXPECT_EQ(Cross_Product_I(Vec<int>(v, 0), Vec<int>(v, 3)), Vec<int>(v, 6));
        } else if (kind == "triplei") {
            EXPECT_EQ(Triple_Product_I(Vec<int>(v, 0), Vec<int>(v, 3), Vec<int>(v, 6)), static_cast<int>(v.ref(9)));
        } else if (kind == "deti") {
            EXPECT_EQ(Determinant_3x3_I(Rows<int>(v, 0)), static_cast<int>(v.ref(9)));
        } else if (kind == "det") {
            EXPECT_NEAR(Determinant_3x3_R(Rows<float>(v, 0)), v.ref(9), 1e-5 * 125);
        } else if (kind == "inv") {
            const Mat3_SP a = Get_Inverse_3x3_SP(Rows<float>(v, 0));
            const Mat3_DP b = Get_Inverse_3x3_DP(Rows<double>(v, 0));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Condition numbers are below 50: a few units of single precision each.
                    EXPECT_NEAR(a[i][j], v.ref(9 + 3 * i + j), 5e-5);
                    EXPECT_NEAR(b[i][j], v.ref(9 + 3 * i + j), 1e-12);
                }
        } else if (kind == "mvmod") {
            // The relative part follows the size of the modulus, and the absolute part keeps the
            // tolerance usable when the modulus is near zero.
            EXPECT_NEAR(Matrix_Vector_Modulus(Rows<float>(v, 0), Vec<float>(v, 9)), v.ref(12), 1e-6 * v.ref(12) + 1e-5);
        } else if (kind == "sph") {
            float r, t, p;
            // Without a code the angles come back in radians, as the references are stored. The
            // double call below asks for degrees, so its references are scaled by 180 / Pi.
            Get_Spherical_From_Cartesian_SP(Vec<float>(v, 0), r, t, p);
            EXPECT_NEAR(r, v.ref(3), 1e-6 * v.ref(3));
            EXPECT_NEAR(t, v.ref(4), 2e-6);
            EXPECT_NEAR(p, v.ref(5), 2e-6);
            double rd, td, pd;
            Get_Spherical_From_Cartesian_DP(Vec<double>(v, 0), rd, td, pd, "Degrees");
            EXPECT_NEAR(rd, v.ref(3), 1e-14 * v.ref(3));
            EXPECT_NEAR(td, v.ref(4) * 180 / Pi, 1e-12);
            EXPECT_NEAR(pd, v.ref(5) * 180 / Pi, 1e-12);
            Vec3_DP back;
            // Going back needs the same unit as the angles above. The result is compared with the
            // input fields, not with a reference.
            Get_Cartesian_From_Spherical_DP(rd, td, pd, back, "d");
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v.in(i), 1e-13);
        } else if (kind == "cyl") {
            float r, p, z;
            Get_Cylindrical_From_Cartesian_SP(Vec<float>(v, 0), r, p, z);
            EXPECT_NEAR(r, v.ref(3), 1e-6 * v.ref(3));
            EXPECT_NEAR(p, v.ref(4), 2e-6);
            // The height passes through the conversion unchanged, so it is compared exactly.
            EXPECT_EQ(z, static_cast<float>(v.ref(5)));
            double rd, pd, zd;
            Get_Cylindrical_From_Cartesian_DP(Vec<double>(v, 0), rd, pd, zd);
            Vec3_DP back;
            Get_Cartesian_From_Cylindrical_DP(rd, pd, zd, back);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v.in(i), 1e-13);
        } else {
            ADD_FAILURE() << kind;
        }
    }
    EXPECT_GT(count, 800);
}

TEST(Vector3D, IntegerOverflowWraps)
{
    // Not detected, but defined: two's-complement wrap of 32-bit products.
    const int big = 1 << 20;
    const Vec3_I c = Cross_Product_I({big, 0, 0}, {0, big, 0});
    EXPECT_EQ(c[2], 0);  // 2^40 wraps to 0
    // Element [2][1] is minus the first component. Negating the smallest int wraps to the same
    // value.
    EXPECT_EQ(Cross_Product_Matrix_I({std::numeric_limits<int>::min(), 0, 0})[2][1], std::numeric_limits<int>::min());
    EXPECT_EQ(Outer_Product_3D_I({3, 0, 0}, {0, -4, 0})[0][1], -12);
    EXPECT_EQ(Determinant_3x3_I(Mat3_I{{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}}), 24);
}

TEST(Vector3D, ComplexAndOtherFamilies)
{
    const std::complex<float> i(0, 1);
    const Vec3_C_SP u{i, 0.0f, 0.0f}, v{0.0f, i, 0.0f};
    EXPECT_EQ(Cross_Product_C_SP(u, v)[2], std::complex<float>(-1, 0));  // i * i, no conjugation
    EXPECT_EQ(Outer_Product_3D_C_SP(u, u)[0][0], std::complex<float>(-1, 0));
    // The rows for a vector v are (0, v2, -v1), (-v2, 0, v0) and (v1, -v0, 0), counting components
    // from zero. The component 3i therefore appears at [0][1] and negated at [1][0].
    const Mat3_C_DP m = Cross_Product_Matrix_C_DP({1.0, 2.0, std::complex<double>(0, 3)});
    EXPECT_EQ(m[0][1], std::complex<double>(0, 3));
    EXPECT_EQ(m[1][0], std::complex<double>(0, -3));
    EXPECT_EQ(Cross_Product_Matrix_C_SP({1.0f, 2.0f, 3.0f})[2][1], std::complex<float>(-1, 0));
    EXPECT_EQ(Cross_Product_Matrix_DP({1, 2, 3})[2][0], 2.0);
    // The row comes from the first vector and the column from the second: [2][1] is 3 * 5.
    EXPECT_EQ(Outer_Product_3D_SP({1, 2, 3}, {4, 5, 6})[2][1], 15.0f);
    EXPECT_EQ(Outer_Product_3D_DP({1, 2, 3}, {4, 5, 6})[1][2], 12.0);
    EXPECT_EQ(Cross_Product_Matrix_I({1, 2, 3})[0][2], -2);
    // The second row is twice the first, so the determinant is zero and the result is the zero
    // matrix.
    EXPECT_EQ(Get_Inverse_3x3_DP(Mat3_DP{{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}), Mat3_DP{});
}

TEST(Vector3D, RotationsAndPlane)
{
    // All three rotations are right-handed: about X, y goes to z; about Y, z goes to x.
    const Vec3_SP x = Rotate_About_X({0, 1, 0}, 90.0f);
    EXPECT_NEAR(x[1], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(x[2], 1.0f);
    const Vec3_SP y = Rotate_About_Y({0, 0, 1}, 90.0f);
    EXPECT_FLOAT_EQ(y[0], 1.0f);
    EXPECT_NEAR(y[2], 0.0f, 1e-7f);
    const Vec3_SP z = Rotate_About_Z({1, 2, 3}, -30.0f);
    // A rotation about Z keeps the distance from the axis, here the root of 1 + 4, and leaves z
    // untouched.
    EXPECT_NEAR(std::hypot(z[0], z[1]), std::sqrt(5.0f), 1e-6f);
    EXPECT_EQ(z[2], 3.0f);

    float a, b, c, d;
    // The plane is a*x + b*y + c*z + d = 0 with a normal that is not scaled to length 1: the edges
    // from the first point have the cross product (1, 1, 1), and d is -1.
    Plane_Through_Three_Points({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, a, b, c, d);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, -1.0f);
    // Points on one line span no plane, and all four coefficients come back as zero.
    Plane_Through_Three_Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, a, b, c, d);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(d, 0.0f);
}

TEST(Vector3D, CoordinateConversionEdges)
{
    float r, phi, z;
    Get_Cylindrical_From_Cartesian_SP({1e-6f, 1e-6f, 5.0f}, r, phi, z);
    // With x and y this small the angle is set to 0, where atan2 would give Pi / 4. The radius is
    // still computed from them.
    EXPECT_EQ(phi, 0.0f);
    EXPECT_FLOAT_EQ(r, std::sqrt(2.0f) * 1e-6f);
    EXPECT_EQ(z, 5.0f);
    Get_Cylindrical_From_Cartesian_SP({0, -2, 1}, r, phi, z, "D");
    EXPECT_FLOAT_EQ(phi, -90.0f);

    float t, p;
    Get_Spherical_From_Cartesian_SP({0, 0, -2}, r, t, p);
    EXPECT_EQ(r, 2.0f);
    // The second output is the angle from the positive z axis, so a point below the origin gives
    // Pi. On the axis the azimuth is undefined and comes back as 0.
    EXPECT_FLOAT_EQ(t, static_cast<float>(Pi));
    EXPECT_EQ(p, 0.0f);
    Get_Spherical_From_Cartesian_SP({0, 0, -2}, r, t, p, "D");
    EXPECT_FLOAT_EQ(t, 180.0f);
    // At the origin the ratio z / r would be 0 / 0; both angles must be 0 instead of NaN.
    Get_Spherical_From_Cartesian_SP({0, 0, 0}, r, t, p, "D");
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(p, 0.0f);
    double rd, td, pd;
    Get_Spherical_From_Cartesian_DP({0, 0, 3}, rd, td, pd);
    EXPECT_EQ(td, 0.0);
    EXPECT_EQ(pd, 0.0);

    // Only the first character of the code matters; anything else, or nothing, is radians.
    struct Code { std::optional<std::string_view> code; bool degrees; };
    const Code codes[] = {{"D", true}, {"d", true}, {"Degrees please", true}, {"dx", true},
                          {"R", false}, {"", false}, {" D", false}, {std::nullopt, false}};
    for (const Code& c : codes) {
        Vec3_SP xyz;
        // In degrees this point is (0, 2, 0). Read as radians, z is 2 * cos(90), about -0.9, so
        // the bound of 0.1 below tells the two units apart.
        Get_Cartesian_From_Spherical_SP(2.0f, 90.0f, 90.0f, xyz, c.code);
        if (c.degrees) {
            EXPECT_NEAR(xyz[0], 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(xyz[1], 2.0f);
            EXPECT_NEAR(xyz[2], 0.0f, 1e-6f);
        } else {
            Vec3_SP rad;
            Get_Cartesian_From_Spherical_SP(2.0f, 90.0f, 90.0f, rad);
            EXPECT_EQ(xyz, rad);
            EXPECT_GT(std::abs(xyz[2]), 0.1f);
        }
        Vec3_SP cyl;
        Get_Cartesian_From_Cylindrical_SP(1.0f, 180.0f, 7.0f, cyl, c.code);
        EXPECT_EQ(cyl[2], 7.0f);
        // 180 degrees puts x at -1, while the cosine of 180 radians is about -0.6, so x is near -1
        // exactly when the code means degrees.
        EXPECT_EQ(std::abs(cyl[0] + 1.0f) < 1e-6f, c.degrees);
    }
}
