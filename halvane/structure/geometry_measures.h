// Angles, distances and torsions, plain and with standard deviations from the cell and the
// coordinates: the measuring core of the geometry module.
//
// Positions in a cell are fractional; a difference d becomes Cartesian as Cr_Orth_cel d.
// Angles are in degrees unless a routine says radians. Single precision throughout, but for
// Distance_In_Cell_DP.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/geometry_state.h"

namespace halvane::geometry {

using math3d::Mat3_SP;
using math3d::Vec3_DP;
using math3d::Vec3_SP;

// Torsion a-b-c-d of four Cartesian points in the IUPAC sign, as Torsion_With_Sigma's (positive
// when, seen from b towards c, a turns clockwise onto d); 0 when a normal is shorter than 1e-5.
float Torsion_Angle_Points(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, const Vec3_SP& d);

// The same torsion with the opposite sign (0 without a plane): the convention of the Z-matrix
// records (zmatrix_placement), whose stored torsions and placements are built on it.
float Zmatrix_Torsion_Points(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, const Vec3_SP& d);

// The same from the three bond vectors b - a, c - b, d - c.
float Torsion_Angle_Vectors(const Vec3_SP& u1, const Vec3_SP& u2, const Vec3_SP& u3);

// x into (-pi, pi], through a truncating remainder of x + 6 pi: below -6 pi the negative
// remainder comes back as it is.
float Wrap_Angle_Radians(float x);
std::vector<float> Wrap_Angles_Radians(std::span<const float> x);

// Angle between u and v, with the metric g when given (then g must be n x n for vectors of n
// elements, or the angle is 0). 0 when either length is below 1e-5. Without g the product runs
// over the elements the two vectors share.
float Angle_Between_Vectors(std::span<const float> u, std::span<const float> v,
                            std::optional<mathgen::Matrix_View<float>> g = std::nullopt);
float Angle_Between_Int_Vectors(std::span<const int> u, std::span<const int> v,
                                std::optional<mathgen::Matrix_View<float>> g = std::nullopt);

// x + 10 less its truncation: into [0, 1) for x from -10 on (mathgen::Reduce_Into_Unit_Cell).
float Reduce_Coordinate(float x);
std::vector<float> Reduce_Coordinates(std::span<const float> x);

// |Cr_Orth_cel (x2 - x1)|.
float Distance_In_Cell(const Vec3_SP& x1, const Vec3_SP& x2, const cells::Cell_Type& cell);
double Distance_In_Cell_DP(const Vec3_DP& x1, const Vec3_DP& x2, const cells::Cell_Type& cell);

// Distance of two Cartesian points (code absent, "C" or "c") or of two spherical ones (r,
// theta, phi in degrees; "S" or "s"); any other first character gives 0.
float Distance_By_Coord_Type(const Vec3_SP& p1, const Vec3_SP& p2,
                             std::optional<std::string_view> code = std::nullopt);

// Distance x1-x2 with its first-order standard deviation from the coordinate deviations s1, s2
// and the cell's Cell_Lengths_Std and Cell_Angles_Std (degrees). d[k] is the derivative of
// Cr_Orth_cel with respect to cell parameter k+1 (a, b, c, alpha, beta, gamma; per radian) in
// the cell's own frame. Two coincident positions give distance 0 and deviation 0.
void Distance_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                         const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& s1, const Vec3_SP& s2,
                         float& dist, float& sigma);

// The same for images x1 = R1 y1 + t1 and x2 = R2 y2 + t2 of atoms whose own coordinates y1,
// y2 have the deviations s1, s2: the images' covariances are R s^2 R^T, and with one_atom the
// two images are of one atom (s1 serves both), so that their errors move together.
void Image_Distance_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                               const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                               const math3d::Mat3_I& r2, const Vec3_SP& s1, const Vec3_SP& s2, bool one_atom,
                               float& dist, float& sigma);

// The same with the covariances c1, c2 (fractional) of the atoms' own coordinates, as a site's
// constraints tie them (atoms::Get_Position_Covariance); with one_atom c1 serves both.
void Image_Distance_With_Covariance(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                                    const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                                    const math3d::Mat3_I& r2, const Mat3_SP& c1, const Mat3_SP& c2, bool one_atom,
                                    float& dist, float& sigma);

// Angle at x2 of x1-x2-x3 with a standard deviation from the three distance deviations, the
// correlations between them neglected. Clears the error pair; a distance of 1e-4 or less sets
// it and leaves both outputs 0.
void Angle_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                      const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& x3, const Vec3_SP& s1,
                      const Vec3_SP& s2, const Vec3_SP& s3, float& angle, float& sigma);

// Signed torsion x1-x2-x3-x4 (positive when, seen from atom 2 towards atom 3, atom 1 turns
// clockwise onto atom 4) with the first-order deviation for an isotropic Cartesian deviation
// per atom, taken from its coordinate deviations through the absolute values of Cr_Orth_cel.
// Clears the error pair; a bond of 1e-4 or less, a bond angle within 0.9999 of straight or a
// negative variance set it and leave both outputs 0.
void Torsion_With_Sigma(const cells::Cell_Type& cell, const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& x3,
                        const Vec3_SP& x4, const Vec3_SP& s1, const Vec3_SP& s2, const Vec3_SP& s3,
                        const Vec3_SP& s4, float& torsion, float& sigma);

// Angle (degrees) and unnormalised axis of a rotation matrix. Away from 180 degrees the axis
// is (R23 - R32, R31 - R13, R12 - R21), which points against the axis of an active rotation.
void Axis_Angle_From_Matrix(const Mat3_SP& r, Vec3_SP& axis, float& angle);

}  // namespace halvane::geometry
