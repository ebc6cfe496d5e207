// 3-vectors and 3x3 matrices: products, determinants, inverses, rotations, the plane through
// three points and Cartesian / cylindrical / spherical conversions. Layout: see math3d.h.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <string_view>

#include "halvane/base/math3d_state.h"

namespace halvane::math3d {

// m[i][j] is element (i+1, j+1): row i+1, column j+1.
template <class T>
using Vec3 = std::array<T, 3>;
template <class T>
using Mat3 = std::array<std::array<T, 3>, 3>;

using Vec3_I = Vec3<std::int32_t>;
using Vec3_SP = Vec3<float>;
using Vec3_DP = Vec3<double>;
using Vec3_C_SP = Vec3<std::complex<float>>;
using Vec3_C_DP = Vec3<std::complex<double>>;
using Mat3_I = Mat3<std::int32_t>;
using Mat3_SP = Mat3<float>;
using Mat3_DP = Mat3<double>;
using Mat3_C_SP = Mat3<std::complex<float>>;
using Mat3_C_DP = Mat3<std::complex<double>>;

// u x v. The integer variants wrap on overflow (two's complement), as 32-bit hardware does.
Vec3_I Cross_Product_I(const Vec3_I& u, const Vec3_I& v);
Vec3_SP Cross_Product_SP(const Vec3_SP& u, const Vec3_SP& v);
Vec3_DP Cross_Product_DP(const Vec3_DP& u, const Vec3_DP& v);
Vec3_C_SP Cross_Product_C_SP(const Vec3_C_SP& u, const Vec3_C_SP& v);
Vec3_C_DP Cross_Product_C_DP(const Vec3_C_DP& u, const Vec3_C_DP& v);

// u . (v x w).
std::int32_t Triple_Product_I(const Vec3_I& u, const Vec3_I& v, const Vec3_I& w);
float Triple_Product_R(const Vec3_SP& u, const Vec3_SP& v, const Vec3_SP& w);

// det A, expanded along the first column.
std::int32_t Determinant_3x3_I(const Mat3_I& a);
float Determinant_3x3_R(const Mat3_SP& a);

// M with M w = w x v: rows (0, v3, -v2), (-v3, 0, v1), (v2, -v1, 0).
Mat3_I Cross_Product_Matrix_I(const Vec3_I& v);
Mat3_SP Cross_Product_Matrix_SP(const Vec3_SP& v);
Mat3_DP Cross_Product_Matrix_DP(const Vec3_DP& v);
Mat3_C_SP Cross_Product_Matrix_C_SP(const Vec3_C_SP& v);
Mat3_C_DP Cross_Product_Matrix_C_DP(const Vec3_C_DP& v);

// M(i, j) = u(i) v(j), no conjugation.
Mat3_I Outer_Product_3D_I(const Vec3_I& u, const Vec3_I& v);
Mat3_SP Outer_Product_3D_SP(const Vec3_SP& u, const Vec3_SP& v);
Mat3_DP Outer_Product_3D_DP(const Vec3_DP& u, const Vec3_DP& v);
Mat3_C_SP Outer_Product_3D_C_SP(const Vec3_C_SP& u, const Vec3_C_SP& v);
Mat3_C_DP Outer_Product_3D_C_DP(const Vec3_C_DP& u, const Vec3_C_DP& v);

// Adjugate over determinant; the zero matrix unless |det| exceeds the smallest positive
// normal number of the precision. No error is reported.
// The adjugate B, B(i, j) the cofactor of A(j, i): A B = det(A) I.
Mat3_SP Adjugate_3x3_SP(const Mat3_SP& a);
Mat3_DP Adjugate_3x3_DP(const Mat3_DP& a);
Mat3_SP Get_Inverse_3x3_SP(const Mat3_SP& a);
Mat3_DP Get_Inverse_3x3_DP(const Mat3_DP& a);

// M v in single precision, each component summed over the columns in order.
Vec3_SP Matrix_Times_Vector(const Mat3_SP& m, const Vec3_SP& v);

// |M v| in single precision.
float Matrix_Vector_Modulus(const Mat3_SP& m, const Vec3_SP& v);

// Rotation by angle degrees, counter-clockwise seen with the axis pointing at the viewer.
Vec3_SP Rotate_About_X(const Vec3_SP& v, float angle);
Vec3_SP Rotate_About_Y(const Vec3_SP& v, float angle);
Vec3_SP Rotate_About_Z(const Vec3_SP& v, float angle);

// a x + b y + c z + d = 0 through the points; (a, b, c) = (p2 - p1) x (p3 - p1), not
// normalised; degenerate points give all zero.
void Plane_Through_Three_Points(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p3, float& a, float& b,
                                float& c, float& d);

// Coordinate conversions. The angle code selects degrees when its first character is D or d;
// otherwise, or when absent, angles are in radians. theta is the polar angle from +z, phi the
// azimuth from +x.
void Get_Cartesian_From_Cylindrical_SP(float r, float phi, float z, Vec3_SP& xyz,
                                       std::optional<std::string_view> code = std::nullopt);
void Get_Cartesian_From_Cylindrical_DP(double r, double phi, double z, Vec3_DP& xyz,
                                       std::optional<std::string_view> code = std::nullopt);
void Get_Cylindrical_From_Cartesian_SP(const Vec3_SP& xyz, float& r, float& phi, float& z,
                                       std::optional<std::string_view> code = std::nullopt);
void Get_Cylindrical_From_Cartesian_DP(const Vec3_DP& xyz, double& r, double& phi, double& z,
                                       std::optional<std::string_view> code = std::nullopt);
void Get_Cartesian_From_Spherical_SP(float r, float theta, float phi, Vec3_SP& xyz,
                                     std::optional<std::string_view> code = std::nullopt);
void Get_Cartesian_From_Spherical_DP(double r, double theta, double phi, Vec3_DP& xyz,
                                     std::optional<std::string_view> code = std::nullopt);
void Get_Spherical_From_Cartesian_SP(const Vec3_SP& xyz, float& r, float& theta, float& phi,
                                     std::optional<std::string_view> code = std::nullopt);
void Get_Spherical_From_Cartesian_DP(const Vec3_DP& xyz, double& r, double& theta, double& phi,
                                     std::optional<std::string_view> code = std::nullopt);

}  // namespace halvane::math3d
