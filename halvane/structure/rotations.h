// Rotation matrices about the axes and from Euler angles, the angles of an orthogonal matrix
// back (phi, theta, chi and omega, chi, phi), the frame of three points and the rotation of one
// vector onto another.
//
// Matrices are math3d::Mat3_SP [row][col] acting on column vectors; rotations are active and
// right-handed. An angle code whose first character is "D" or "d" means degrees, anything
// else (or none) radians.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/structure/geometry_state.h"

namespace halvane::geometry {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

Mat3_SP Rotation_Matrix_X(float angle, std::optional<std::string_view> code = std::nullopt);
Mat3_SP Rotation_Matrix_Y(float angle, std::optional<std::string_view> code = std::nullopt);
Mat3_SP Rotation_Matrix_Z(float angle, std::optional<std::string_view> code = std::nullopt);

// Rz(phi) Ry(theta) Rz(chi); its third column has polar angle theta and azimuth phi.
Mat3_SP Matrix_From_PhiTheChi(float phi, float theta, float chi, std::optional<std::string_view> code = std::nullopt);

// Rx(a1) Ry(a2) Rz(a3), the angles always in degrees.
void Matrix_From_XYZ_Angles(float a1, float a2, float a3, Mat3_SP& m);

// The angles of m = Rz(phi) Ry(theta) Rz(chi): theta in [0, pi], phi and chi in (-pi, pi]; at
// theta 0 or pi (|m33 -+ 1| < 1e-5) phi is 0 and chi takes the whole turn. A matrix whose
// M^T M differs from the identity by more than 5e-5 (summed absolute differences) sets the
// error pair and leaves the outputs as they were. A success does not clear the pair.
void Get_PhiTheChi(const Mat3_SP& m, float& phi, float& theta, float& chi,
                   std::optional<std::string_view> code = std::nullopt);

// The angles of m = Rz(-omega) Ry(chi) Rz(-phi), chi in [0, pi]; at chi 0 or pi omega is 0.
// Failure as Get_PhiTheChi.
void Get_OmegaChiPhi(const Mat3_SP& m, float& omega, float& chi, float& phi,
                     std::optional<std::string_view> code = std::nullopt);

// The frame of three fractional points, t turning fractional differences Cartesian: z from p0
// to p1, x in the plane on the side of p2, y the normal; its matrix has the columns x, y, z
// and goes to frame when given; the angles are Get_PhiTheChi's of it. Coincident or collinear
// points have no frame (the lengths are divided by unchecked).
void Frame_Angles_From_Points(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p0, const Mat3_SP& t,
                              float& phi, float& theta, float& chi, Mat3_SP* frame = nullptr,
                              std::optional<std::string_view> code = std::nullopt);

// Whether the three points of Frame_Angles_From_Points make a frame under t: p1 apart from p0
// and p2 off their line (the cross product of the Cartesian differences above 1e-6 of the
// product of their lengths). A zero t (no cell) makes none.
bool Points_Give_Frame(const Vec3_SP& p1, const Vec3_SP& p2, const Vec3_SP& p0, const Mat3_SP& t);

// A rotation r with r u along v: about u x v by their angle; I for parallel vectors and -I
// (not a rotation) for antiparallel ones, with axis and angle then 0.
void Rotation_Onto_Vector(const Vec3_SP& u, const Vec3_SP& v, Mat3_SP& r, Vec3_SP* axis = nullptr,
                          float* angle = nullptr);

}  // namespace halvane::geometry
