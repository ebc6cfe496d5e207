// 3D vector and matrix algebra, rotations, planes and coordinate conversions.
#include "halvane/base/vector3d.h"

#include <cmath>
#include <limits>

#include "halvane/base/trig.h"

namespace halvane::math3d {

namespace {

using std::int32_t;
using std::uint32_t;

using mathgen::Deg_To_Rad;
using mathgen::Rad_To_Deg;
// Kept in double so that a theta of either precision is widened before it is compared with it.
constexpr double Pi = 3.141592653589793;

// 32-bit integer arithmetic that wraps instead of overflowing (overflow is not detected).
struct Wrap {
    // Held unsigned because unsigned arithmetic is modulo 2^32 by definition, while signed
    // overflow would be undefined behaviour.
    uint32_t v;
    Wrap(int32_t x) : v(static_cast<uint32_t>(x)) {}
    // The unused int only tells this constructor, which takes a raw bit pattern, from the one
    // taking a signed value.
    explicit Wrap(uint32_t x, int) : v(x) {}
    friend Wrap operator*(Wrap a, Wrap b) { return Wrap(a.v * b.v, 0); }
    friend Wrap operator+(Wrap a, Wrap b) { return Wrap(a.v + b.v, 0); }
    friend Wrap operator-(Wrap a, Wrap b) { return Wrap(a.v - b.v, 0); }
    Wrap operator-() const { return Wrap(0u - v, 0); }
    // Reads the pattern back as two's complement: 2147483647 + 1 comes out as -2147483648. As
    // conversions run both ways, mixing a Wrap with a plain int in one operation is ambiguous, so
    // both operands have to be wrapped.
    operator int32_t() const { return static_cast<int32_t>(v); }
};

// T is the stored type and E the type the arithmetic runs in. Converting back to T only after the
// subtraction lets products that overflow still cancel correctly modulo 2^32 when E is Wrap.
template <class T, class E = T>
Vec3<T> Cross(const Vec3<T>& u, const Vec3<T>& v)
{
    return {T(E(u[1]) * E(v[2]) - E(u[2]) * E(v[1])), T(E(u[2]) * E(v[0]) - E(u[0]) * E(v[2])),
            T(E(u[0]) * E(v[1]) - E(u[1]) * E(v[0]))};
}

template <class T, class E = T>
Mat3<T> Cross_Matrix(const Vec3<T>& v)
{
    const T zero{};
    // The minus is applied in E, so the most negative int32 wraps to itself instead of
    // overflowing.
    return {{{zero, T(E(v[2])), T(-E(v[1]))}, {T(-E(v[2])), zero, T(E(v[0]))}, {T(E(v[1])), T(-E(v[0])), zero}}};
}

template <class T, class E = T>
Mat3<T> Outer(const Vec3<T>& u, const Vec3<T>& v)
{
    Mat3<T> m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = T(E(u[i]) * E(v[j]));
    return m;
}

template <class T, class E = T>
T Determinant(const Mat3<T>& a)
{
    // Takes 1-based row and column numbers and lifts each element into E, so that the whole
    // expansion runs in E.
    auto e = [&](int i, int j) { return E(a[i - 1][j - 1]); };
    // The second bracket has its two products swapped, which absorbs the minus sign of that
    // cofactor; hence the three terms are simply added.
    return T(e(1, 1) * (e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3)) + e(2, 1) * (e(3, 2) * e(1, 3) - e(3, 3) * e(1, 2)) +
             e(3, 1) * (e(2, 3) * e(1, 2) - e(2, 2) * e(1, 3)));
}

template <class T>
Mat3<T> Adjugate(const Mat3<T>& a)
{
    Mat3<T> b{};
    // b[i][j] is the cofactor of a[j][i].
    b[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    b[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    b[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    b[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    b[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    b[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    b[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    b[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    b[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    return b;
}

template <class T>
Mat3<T> Inverse(const Mat3<T>& a)
{
    Mat3<T> b = Adjugate(a);
    // Row 0 of a times column 0 of b is the determinant, so the cofactors already computed are
    // reused.
    const T det = a[0][0] * b[0][0] + a[0][1] * b[1][0] + a[0][2] * b[2][0];
    // Written as a negated comparison so that a NaN determinant also gives the zero matrix. The
    // bound is absolute, not relative to the elements: in float, a diagonal matrix of 1e-13 has
    // determinant 1e-39, below about 1.18e-38, and counts as singular.
    if (!(std::abs(det) > std::numeric_limits<T>::min())) return Mat3<T>{};
    for (auto& row : b)
        for (T& x : row) x /= det;
    return b;
}

bool Degrees(const std::optional<std::string_view>& code)
{
    // The order matters: presence is tested before the dereference, and emptiness before the first
    // character is read.
    return code && !code->empty() && ((*code)[0] == 'D' || (*code)[0] == 'd');
}

// Angle conversions: single variants multiply in double and store in single.
inline float To_Rad(float x) { return static_cast<float>(static_cast<double>(x) * Deg_To_Rad); }
inline float To_Deg(float x) { return static_cast<float>(static_cast<double>(x) * Rad_To_Deg); }
// Overloading on float and double lets the templates below use one name and get the conversion for
// their own precision.
inline double To_Rad(double x) { return x * Deg_To_Rad; }
inline double To_Deg(double x) { return x * Rad_To_Deg; }

template <class T>
void Cartesian_From_Cylindrical(T r, T phi, T z, Vec3<T>& xyz, const std::optional<std::string_view>& code)
{
    if (Degrees(code)) phi = To_Rad(phi);
    xyz = {r * std::cos(phi), r * std::sin(phi), z};
}

template <class T>
void Cylindrical_From_Cartesian(const Vec3<T>& xyz, T& r, T& phi, T& z, const std::optional<std::string_view>& code)
{
    const T eps = static_cast<T>(Eps_3D);
    z = xyz[2];
    // r is written before phi is worked out from xyz, so the outputs must not refer to elements of
    // xyz.
    r = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1]);
    // Near the axis the azimuth is undefined or mostly noise, so it is set to 0. r keeps its small
    // value, and converting back then puts the point on the +x side.
    if (std::abs(xyz[1]) > eps || std::abs(xyz[0]) > eps)
        phi = std::atan2(xyz[1], xyz[0]);
    else
        phi = T(0);
    if (Degrees(code)) phi = To_Deg(phi);
}

template <class T>
void Cartesian_From_Spherical(T r, T theta, T phi, Vec3<T>& xyz, const std::optional<std::string_view>& code)
{
    if (Degrees(code)) {
        theta = To_Rad(theta);
        phi = To_Rad(phi);
    }
    const T st = std::sin(theta);
    xyz = {r * st * std::cos(phi), r * st * std::sin(phi), r * std::cos(theta)};
}

template <class T>
void Spherical_From_Cartesian(const Vec3<T>& xyz, T& r, T& theta, T& phi, const std::optional<std::string_view>& code)
{
    r = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
    if (r > T(0)) {
        T c = xyz[2] / r;
        // Rounding can push the ratio just past 1 in magnitude, where acos would return NaN.
        if (std::abs(c) > T(1)) c = std::copysign(T(1), c);
        theta = std::acos(c);
        const double eps = static_cast<double>(Eps_3D);
        // On the z axis phi has no meaning and becomes 0. A tolerance is needed because the float
        // nearest to pi differs from Pi by about 8.7e-8. The test assumes radians, so it has to
        // precede the conversion to degrees.
        if (std::abs(static_cast<double>(theta)) < eps || std::abs(static_cast<double>(theta) - Pi) < eps)
            phi = T(0);
        else
            phi = std::atan2(xyz[1], xyz[0]);
    } else {
        // Reached at the origin, which has no direction, and also when r is NaN, since r > 0 is
        // then false.
        theta = T(0);
        phi = T(0);
    }
    if (Degrees(code)) {
        theta = To_Deg(theta);
        phi = To_Deg(phi);
    }
}

}  // namespace

Vec3_I Cross_Product_I(const Vec3_I& u, const Vec3_I& v) { return Cross<int32_t, Wrap>(u, v); }
Vec3_SP Cross_Product_SP(const Vec3_SP& u, const Vec3_SP& v) { return Cross(u, v); }
Vec3_DP Cross_Product_DP(const Vec3_DP& u, const Vec3_DP& v) { return Cross(u, v); }
Vec3_C_SP Cross_Product_C_SP(const Vec3_C_SP& u, const Vec3_C_SP& v) { return Cross(u, v); }
Vec3_C_DP Cross_Product_C_DP(const Vec3_C_DP& u, const Vec3_C_DP& v) { return Cross(u, v); }

std::int32_t Triple_Product_I(const Vec3_I& u, const Vec3_I& v, const Vec3_I& w)
{
    const Vec3_I c = Cross_Product_I(v, w);
    // c may have wrapped already, but the result still equals the exact triple product modulo
    // 2^32. The sum is a Wrap, converted to int32 on return.
    return Wrap(u[0]) * Wrap(c[0]) + Wrap(u[1]) * Wrap(c[1]) + Wrap(u[2]) * Wrap(c[2]);
}

float Triple_Product_R(const Vec3_SP& u, const Vec3_SP& v, const Vec3_SP& w)
{
    // In exact arithmetic this is the determinant with rows u, v, w; rounding may make it differ
    // slightly from Determinant_3x3_R.
    const Vec3_SP c = Cross_Product_SP(v, w);
    return u[0] * c[0] + u[1] * c[1] + u[2] * c[2];
}

std::int32_t Determinant_3x3_I(const Mat3_I& a) { return Determinant<int32_t, Wrap>(a); }
float Determinant_3x3_R(const Mat3_SP& a) { return Determinant(a); }

Mat3_I Cross_Product_Matrix_I(const Vec3_I& v) { return Cross_Matrix<int32_t, Wrap>(v); }
Mat3_SP Cross_Product_Matrix_SP(const Vec3_SP& v) { return Cross_Matrix(v); }
Mat3_DP Cross_Product_Matrix_DP(const Vec3_DP& v) { return Cross_Matrix(v); }
Mat3_C_SP Cross_Product_Matrix_C_SP(const Vec3_C_SP& v) { return Cross_Matrix(v); }
Mat3_C_DP Cross_Product_Matrix_C_DP(const Vec3_C_DP& v) { return Cross_Matrix(v); }

Mat3_I Outer_Product_3D_I(const Vec3_I& u, const Vec3_I& v) { return Outer<int32_t, Wrap>(u, v); }
Mat3_SP Outer_Product_3D_SP(const Vec3_SP& u, const Vec3_SP& v) { return Outer(u, v); }
Mat3_DP Outer_Product_3D_DP(const Vec3_DP& u, const Vec3_DP& v) { return Outer(u, v); }
Mat3_C_SP Outer_Product_3D_C_SP(const Vec3_C_SP& u, const Vec3_C_SP& v) { return Outer(u, v); }
Mat3_C_DP Outer_Product_3D_C_DP(const Vec3_C_DP& u, const Vec3_C_DP& v) { return Outer(u, v); }

Mat3_SP Adjugate_3x3_SP(const Mat3_SP& a) { return Adjugate(a); }
Mat3_DP Adjugate_3x3_DP(const Mat3_DP& a) { return Adjugate(a); }
Mat3_SP Get_Inverse_3x3_SP(const Mat3_SP& a) { return Inverse(a); }
Mat3_DP Get_Inverse_3x3_DP(const Mat3_DP& a) { return Inverse(a); }

Vec3_SP Matrix_Times_Vector(const Mat3_SP& m, const Vec3_SP& v)
{
    Vec3_SP y{};
    for (int i = 0; i < 3; ++i) y[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return y;
}

float Matrix_Vector_Modulus(const Mat3_SP& m, const Vec3_SP& v)
{
    const Vec3_SP y = Matrix_Times_Vector(m, v);
    // The squares are not scaled, so a component above about 1.8e19 overflows to infinity.
    return std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
}

Vec3_SP Rotate_About_X(const Vec3_SP& v, float angle)
{
    const float c = mathgen::Cosd_SP(angle);
    const float s = mathgen::Sind_SP(angle);
    return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
}

Vec3_SP Rotate_About_Y(const Vec3_SP& v, float angle)
{
    const float c = mathgen::Cosd_SP(angle);
    const float s = mathgen::Sind_SP(angle);
    // The signs are the reverse of the other two rotations because a positive turn about y carries
    // z towards x: 90 degrees takes (0, 0, 1) to (1, 0, 0).
    return {c * v[0] + s * v[2], v[1], -s * v[0] + c * v[2]};
}

Vec3_SP Rotate_About_Z(const Vec3_SP& v, float angle)
{
    const float c = mathgen::Cosd_SP(angle);
    const float s = mathgen::Sind_SP(angle);
    return {c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]};
}

void Plane_Through_Three_Points(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p3, float& a, float& b,
                                float& c, float& d)
{
    const Vec3_SP u{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const Vec3_SP w{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    // The order of the points sets the sense of the normal: exchanging p2 and p3 changes the sign
    // of a, b, c and d.
    const Vec3_SP n = Cross_Product_SP(u, w);
    a = n[0];
    b = n[1];
    c = n[2];
    // For (1,0,0), (0,1,0), (0,0,1) the normal is (1,1,1) and d is -1. Substituting a point gives
    // a distance only after division by the length of (a, b, c).
    d = -(a * p2[0] + b * p2[1] + c * p2[2]);
}

void Get_Cartesian_From_Cylindrical_SP(float r, float phi, float z, Vec3_SP& xyz, std::optional<std::string_view> code)
{
    Cartesian_From_Cylindrical(r, phi, z, xyz, code);
}
void Get_Cartesian_From_Cylindrical_DP(double r, double phi, double z, Vec3_DP& xyz,
                                       std::optional<std::string_view> code)
{
    Cartesian_From_Cylindrical(r, phi, z, xyz, code);
}
void Get_Cylindrical_From_Cartesian_SP(const Vec3_SP& xyz, float& r, float& phi, float& z,
                                       std::optional<std::string_view> code)
{
    Cylindrical_From_Cartesian(xyz, r, phi, z, code);
}
void Get_Cylindrical_From_Cartesian_DP(const Vec3_DP& xyz, double& r, double& phi, double& z,
                                       std::optional<std::string_view> code)
{
    // The near-axis tolerance is the same Eps_3D as in single precision; double does not tighten
    // it.
    Cylindrical_From_Cartesian(xyz, r, phi, z, code);
}
void Get_Cartesian_From_Spherical_SP(float r, float theta, float phi, Vec3_SP& xyz,
                                     std::optional<std::string_view> code)
{
    Cartesian_From_Spherical(r, theta, phi, xyz, code);
}
void Get_Cartesian_From_Spherical_DP(double r, double theta, double phi, Vec3_DP& xyz,
                                     std::optional<std::string_view> code)
{
    Cartesian_From_Spherical(r, theta, phi, xyz, code);
}
void Get_Spherical_From_Cartesian_SP(const Vec3_SP& xyz, float& r, float& theta, float& phi,
                                     std::optional<std::string_view> code)
{
    Spherical_From_Cartesian(xyz, r, theta, phi, code);
}
void Get_Spherical_From_Cartesian_DP(const Vec3_DP& xyz, double& r, double& theta, double& phi,
                                     std::optional<std::string_view> code)
{
    // With code "d", (0, 0, -2) gives r = 2, theta = 180 and phi = 0.
    Spherical_From_Cartesian(xyz, r, theta, phi, code);
}

}  // namespace halvane::math3d
