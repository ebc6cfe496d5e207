// Niggli reduction of a lattice given as a Niggli matrix, six parameters, a cell record or three
// basis vectors, with the reduced cell, the normalised Niggli parameters and the integer
// transformation onto the reduced cell.
//
// The Niggli matrix is two rows of three reals: row 0 = A, B, C (a.a, b.b, c.c), row 1 =
// b.c, a.c, a.b (half of xi, eta, zeta). The reduction follows Krivy and Gruber with the
// tolerance eps = 1e-4 (ABC)^(1/6) and at most 100 passes. Failures go to the cell module's
// error pair (cell_type.h). The transformation M (rows: new axes in the old ones) is the
// first integer matrix with entries -2..2 and determinant 1, in the order of
// Match_Cell_Transformation, whose cell matches the reduced one within 0.3; when none does,
// it is the product of the reduction steps themselves (integral, determinant 1), never a
// matrix that does not lead to the reduced cell.
#pragma once

#include <array>

#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

using Niggli_Matrix = std::array<Vec3_SP, 2>;
// A/C, B/C, xi/C, eta/C, zeta/C of the reduced form (xi, eta, zeta not halved).
using Niggli_Parameters = std::array<float, 5>;
using Cell_Parameters = std::array<float, 6>;  // a, b, c, alpha, beta, gamma

inline constexpr int Niggli_Pass_Limit = 100;
inline constexpr std::string_view Niggli_Limit_Message =
    " The limit of iterations in Niggli_Cell_NiggliMat has been reached!";
inline constexpr std::string_view Niggli_Angles_Message = " The provided angles cannot set a unit cell!";
inline constexpr std::string_view Niggli_Vectors_Message =
    " The three input vectors are nor linearly independent!";

// Reduces the matrix in place (also when the pass limit is reached, then with the values of
// the last pass and no other output). The transformation is produced only together with the
// reduced cell; without the cell it is left untouched. A matrix that is not the metric of a
// lattice (not finite or not positive definite) is refused with " Bad cell parameters " and
// left as it was.
void Niggli_Cell_NiggliMat(Niggli_Matrix& n, Niggli_Parameters* normalised = nullptr,
                           Cell_Type* reduced = nullptr, Mat3_SP* transformation = nullptr);

// The six parameters are replaced by the reduced ones (kept on failure).
void Niggli_Reduce_Parameters(Cell_Parameters& p, Niggli_Parameters* normalised = nullptr,
                              Cell_Type* reduced = nullptr, Mat3_SP* transformation = nullptr);

// Angles that cannot make a cell (one falling short of the sum of the other two by less than a
// degree) are refused. The six values are replaced by the reduced ones only when no reduced
// cell is asked for.
void Niggli_Reduce_Scalars(float& a, float& b, float& c, float& alpha, float& beta, float& gamma,
                           Niggli_Parameters* normalised = nullptr, Cell_Type* reduced = nullptr,
                           Mat3_SP* transformation = nullptr);

// The cell is replaced by the reduced one (frame "C", no standard deviations) only when no
// reduced cell is asked for.
void Niggli_Reduce_Cell(Cell_Type& cell, Niggli_Parameters* normalised = nullptr, Cell_Type* reduced = nullptr,
                        Mat3_SP* transformation = nullptr);

// Three basis vectors (|a.(b x c)| >= 1e-4), left unchanged.
void Niggli_Reduce_Vectors(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c,
                           Niggli_Parameters* normalised = nullptr, Cell_Type* reduced = nullptr,
                           Mat3_SP* transformation = nullptr);

}  // namespace halvane::cells
