// Rotation matrices, Euler and diffractometer angles, frames of three points.
#include "halvane/structure/rotations.h"

#include <cmath>

#include "halvane/base/trig.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::geometry {

namespace {

using math3d::Matrix_Product_SP;
using math3d::Matrix_Times_Vector_SP;
using math3d::Norm_SP;

// Builds rotation matrices from angles and recovers angles from matrices, working in radians
// inside and converting on the way in and out. Frame_Angles_From_Points builds a matrix from three
// points and hands it to Get_PhiTheChi, which reports a matrix that is not orthogonal through the
// geometry error pair. Points_Give_Frame answers beforehand whether three points can make such a
// frame. Rotation_Onto_Vector stands apart and settles parallel and zero vectors before it forms
// an axis.
constexpr float Pi_SP = 3.1415927f;

bool Degrees(std::optional<std::string_view> code)
{
    // The test for an empty code must come before its first character is read.
    return code && !code->empty() && ((*code)[0] == 'D' || (*code)[0] == 'd');
}

// 90 with "D" becomes about 1.5708; without a code it stays 90 radians.
float To_Radians(float angle, std::optional<std::string_view> code)
{
    return Degrees(code) ? static_cast<float>(angle * mathgen::Deg_To_Rad) : angle;
}

float From_Radians(float angle, std::optional<std::string_view> code)
{
    return Degrees(code) ? static_cast<float>(angle * mathgen::Rad_To_Deg) : angle;
}

constexpr Mat3_SP Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Summed |M^T M - I|; a NaN anywhere fails the test.
bool Orthogonal(const Mat3_SP& m)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The dot product of columns i and j, which is 1 for a column with itself and 0 for
            // two different ones.
            const float p = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
            sum += std::fabs(p - Identity[i][j]);
        }
    // A matrix stretched by 1.00001 sums to about 6e-5 and fails. The determinant is not tested,
    // so a reflection passes.
    return sum <= 5.0e-5f;
}

// A zero vector gives NaN components, which Get_PhiTheChi later refuses through Orthogonal.
Vec3_SP Unit(const Vec3_SP& a)
{
    const float n = Norm_SP(a);
    return {a[0] / n, a[1] / n, a[2] / n};
}

}  // namespace

// At 90 degrees the second column is (0, 0, 1): y turns onto z.
Mat3_SP Rotation_Matrix_X(float angle, std::optional<std::string_view> code)
{
    const float a = To_Radians(angle, code), c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

// The minus sign sits in the lower row here, unlike in the other two: at 90 degrees z turns onto
// x.
Mat3_SP Rotation_Matrix_Y(float angle, std::optional<std::string_view> code)
{
    const float a = To_Radians(angle, code), c = std::cos(a), s = std::sin(a);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

// At 90 degrees the first column is (0, 1, 0): x turns onto y.
Mat3_SP Rotation_Matrix_Z(float angle, std::optional<std::string_view> code)
{
    const float a = To_Radians(angle, code), c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

Mat3_SP Matrix_From_PhiTheChi(float phi, float theta, float chi, std::optional<std::string_view> code)
{
    const float p = To_Radians(phi, code), t = To_Radians(theta, code), x = To_Radians(chi, code);
    const float cp = std::cos(p), sp = std::sin(p), ct = std::cos(t), st = std::sin(t);
    const float cc = std::cos(x), sc = std::sin(x);
    // The product written out. Get_PhiTheChi reads its angles from the last row and last column,
    // so the signs here and there must agree.
    return {{{cp * ct * cc - sp * sc, -cp * ct * sc - sp * cc, cp * st},
             {sp * ct * cc + cp * sc, -sp * ct * sc + cp * cc, sp * st},
             {-st * cc, st * sc, ct}}};
}

void Matrix_From_XYZ_Angles(float a1, float a2, float a3, Mat3_SP& m)
{
    // On a column vector the turn about z acts first and the one about x last.
    m = Matrix_Product_SP(Matrix_Product_SP(Rotation_Matrix_X(a1, "D"), Rotation_Matrix_Y(a2, "D")),
                          Rotation_Matrix_Z(a3, "D"));
}

void Get_PhiTheChi(const Mat3_SP& m, float& phi, float& theta, float& chi, std::optional<std::string_view> code)
{
    if (!Orthogonal(m))
        return Set_Geometry_Error(" Error in Get_PhiTheChi ... the input matrix is not orthogonal! ");
    float p = 0, t = 0, c = 0;
    // Takes in theta below about 0.26 degrees, and a rounded value such as 1.0000001, for which
    // acos has no result.
    if (std::fabs(m[2][2] - 1.0f) < 1.0e-5f) {
        // Only phi + chi is fixed: m11 = cos(phi + chi), m21 = sin(phi + chi).
        c = std::atan2(m[1][0], m[0][0]);
    } else if (std::fabs(1.0f + m[2][2]) < 1.0e-5f) {
        // Only chi - phi is fixed: m11 = -cos(chi - phi), m21 = sin(chi - phi).
        t = Pi_SP;
        c = std::atan2(m[1][0], -m[0][0]);
    } else {
        // Sin(theta) is positive here, so it cancels in both atan2 calls without changing a sign.
        // For phi 30, theta 90, chi 0 the last column is (0.866, 0.5, 0), which gives phi =
        // atan2(0.5, 0.866) = 30 degrees.
        t = std::acos(m[2][2]);
        p = std::atan2(m[1][2], m[0][2]);
        c = std::atan2(m[2][1], -m[2][0]);
    }
    phi = From_Radians(p, code);
    theta = From_Radians(t, code);
    chi = From_Radians(c, code);
}

void Get_OmegaChiPhi(const Mat3_SP& m, float& omega, float& chi, float& phi, std::optional<std::string_view> code)
{
    if (!Orthogonal(m))
        return Set_Geometry_Error(" Error in Get_OmegaChiPhi ... the input matrix is not orthogonal! ");
    float o = 0, c = 0, p = 0;
    if (std::fabs(m[2][2] - 1.0f) < 1.0e-5f) {
        // Only omega + phi is fixed: m11 = cos(omega + phi), m12 = sin(omega + phi).
        p = std::atan2(m[0][1], m[0][0]);
    } else if (std::fabs(1.0f + m[2][2]) < 1.0e-5f) {
        // Only phi - omega is fixed: m11 = -cos(phi - omega), m12 = -sin(phi - omega).
        c = Pi_SP;
        p = std::atan2(-m[0][1], -m[0][0]);
    } else {
        o = std::atan2(-m[1][2], m[0][2]);
        // The root is sin(chi) and never negative, which keeps chi within 0 to pi: a root of 0.866
        // with m33 = 0.5 gives 60 degrees.
        c = std::atan2(std::sqrt(m[2][0] * m[2][0] + m[2][1] * m[2][1]), m[2][2]);
        p = std::atan2(-m[2][1], -m[2][0]);
    }
    omega = From_Radians(o, code);
    chi = From_Radians(c, code);
    phi = From_Radians(p, code);
}

void Frame_Angles_From_Points(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p0, const Mat3_SP& t,
                              float& phi, float& theta, float& chi, Mat3_SP* frame,
                              std::optional<std::string_view> code)
{
    const Vec3_SP e1 = Unit(Matrix_Times_Vector_SP(t, {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}));
    const Vec3_SP w = Unit(Matrix_Times_Vector_SP(t, {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]}));
    const Vec3_SP e3 = Unit(math3d::Cross_Product_SP(e1, w));
    // Already of unit length, as e3 and e1 are perpendicular unit vectors. The order e3 x e1 keeps
    // the frame right-handed.
    const Vec3_SP e2 = math3d::Cross_Product_SP(e3, e1);
    Mat3_SP f{};
    for (int i = 0; i < 3; ++i) {
        f[i][0] = e2[i];
        f[i][1] = e3[i];
        f[i][2] = e1[i];
    }
    // Stored before the angles are sought, so the caller gets the matrix even when Get_PhiTheChi
    // refuses it.
    if (frame) *frame = f;
    Get_PhiTheChi(f, phi, theta, chi, code);
}

bool Points_Give_Frame(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p0, const Mat3_SP& t)
{
    Vec3_SP a{}, b{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t k = 0; k < 3; ++k) {
            a[r] += t[r][k] * (p1[k] - p0[k]);
            b[r] += t[r][k] * (p2[k] - p0[k]);
        }
    const double na = std::hypot(a[0], a[1], a[2]), nb = std::hypot(b[0], b[1], b[2]);
    const double nc = std::hypot(double(a[1]) * b[2] - double(a[2]) * b[1], double(a[2]) * b[0] - double(a[0]) * b[2],
                                 double(a[0]) * b[1] - double(a[1]) * b[0]);
    // The ratio of nc to na * nb is the sine of the angle at p0. The strict comparison turns away
    // zero lengths (0 > 0) and NaN, and isfinite an overflow.
    return nc > 1e-6 * na * nb && std::isfinite(nc);
}

void Rotation_Onto_Vector(const Vec3_SP& u, const Vec3_SP& v, Mat3_SP& r, Vec3_SP* axis, float* angle)
{
    if (angle) *angle = 0.0f;
    if (axis) *axis = {0, 0, 0};
    auto largest = [](const Vec3_SP& a) {
        int h = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(a[i]) > std::fabs(a[h])) h = i;
        return h;
    };
    // Parallel vectors have their largest component in the same place, and dividing by it avoids a
    // small divisor.
    const int h = largest(u), k = largest(v);
    bool parallel = false;
    if (h == k) {
        parallel = std::fabs(v[k]) <= 1.0e-5f;
        if (!parallel) {
            // For u = (0, 0, 2) and v = (0, 0, -4) f is -0.5 and u - f v vanishes; the product -8
            // below then selects -I.
            const float f = u[h] / v[k];
            parallel = true;
            for (int i = 0; i < 3; ++i)
                if (!(std::fabs(u[i] - f * v[i]) <= 1.0e-5f)) parallel = false;
        }
    }
    const float lu = Norm_SP(u), lv = Norm_SP(v);
    // A zero vector has no direction to turn: it is left as it is.
    if (parallel || !(lu > 0.0f) || !(lv > 0.0f)) {
        r = Identity;
        if (parallel && u[h] * v[k] < 0.0f)
            for (auto& row : r)
                for (float& e : row) e = -e;
        return;
    }
    // The order u x v sets the sense of the turn. The axis is handed out as it is, not scaled to
    // unit length: (1, 0, 0) and (0, 2, 0) give (0, 0, 2).
    const Vec3_SP n = math3d::Cross_Product_SP(u, v);
    const float a = mathgen::Acosd_SP((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / lu / lv);
    r = cells::Get_Axis_Rotation_Matrix(n, a);
    if (axis) *axis = n;
    if (angle) *angle = a;
}

}  // namespace halvane::geometry
