// Cells and lattice bases derived from a Cell_Type: zone bases, cells on new axes, primitive
// cells of centred ones, the search for a matrix onto a target cell, and the derivatives of
// the crystal-to-Cartesian matrix with respect to the six cell parameters.
//
// Transformation matrices are Mat3_SP indexed m[row][col]; their rows give the new axes in
// the old ones (a' = sum_j M(1,j) a_j), except where a routine says otherwise. New cells are
// built by Set_Crystal_Cell without frame code or standard deviations (Frame_Letter "C").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

using math3d::Vec3_I;

// Two shortest non-parallel lattice vectors of the plane through the origin perpendicular to
// a zone axis.
struct Zone_Basis_Type {
    std::int32_t Layer = 0;  // 0: the plane through the origin, the only one computed here
    Vec3_I Zone_Axis{};      // as the caller gave it, signs kept
    Vec3_I Basis_1{};        // shortest vector of the plane
    Vec3_I Basis_2{};        // shortest vector not parallel to Basis_1
};

// Which lattice Get_Basis_From_Uvw works in.
enum class Zone_Lattice {
    Reciprocal,  // plane of reflections of the zone [uvw]; limit = smallest d-spacing (A)
    Direct,      // direct-lattice plane normal to the reciprocal vector; limit = longest length (A)
};

// ok is true when two non-parallel vectors lie within the limit. When it is false the bases
// hold what is left of the placeholders (71, 121, 113) and (117, 91, -111). A zero axis or a
// limit that is not positive and finite gives ok false at once.
void Get_Basis_From_Uvw(float limit, const Vec3_I& uvw, const Cell_Type& cell, Zone_Basis_Type& zone,
                        bool& ok, Zone_Lattice lattice = Zone_Lattice::Reciprocal);

// The cell on the axes M: G' = M GD M^T, or M^T GD M (the columns are the new axes) when the
// first two characters of the code are exactly "IT" or "it". A singular M fails as
// Set_Crystal_Cell does (" Bad cell parameters ").
void Transform_Cell(const Cell_Type& cell, const Mat3_SP& m, Cell_Type& new_cell,
                    std::optional<std::string_view> code = std::nullopt);

// Primitive cell of an A-, B-, C-, I-, R- (obverse) or F-centred cell, chosen by the first
// non-blank character in either case, with its matrix. Any other letter: a copy of the cell
// (its frame included) and the identity.
void Primitive_Cell_From_Centred(std::string_view lattice, const Cell_Type& cell, Cell_Type& primitive,
                                 Mat3_SP& m);

// Search of the integer matrices with entries -2..2 and determinant 1, in the order M(1,1),
// M(2,1), M(3,1), M(1,2), ..., M(3,3) from outermost to innermost, each rising from -2, for
// the first whose cell (Transform_Cell) lies within tol of the target: the sum of the three
// length differences (A) and the three angle differences (degrees) below tol (0.3 when
// absent). The result is that of the whole ordered search; only candidates whose rows can
// match are tried. No match: ok false and M the last matrix of determinant 1 in that order.
void Match_Cell_Transformation(const Cell_Type& cell, const std::array<float, 6>& target, Mat3_SP& m,
                               bool& ok, std::optional<float> tol = std::nullopt);

// D[k][i][j] = d Cr_Orth_cel(i+1, j+1) / d p(k+1), p = (a, b, c, alpha, beta, gamma): per
// angstrom for the lengths, per radian for the angles, in the frame x along a (code starting
// "A" or "a") or z along c (any other code, or none), at the cell's parameters.
using Cell_Matrix_Derivatives = std::array<Mat3_SP, 6>;
void Get_Cartesian_Matrix_Derivatives(const Cell_Type& cell, Cell_Matrix_Derivatives& d,
                                      std::optional<std::string_view> frame = std::nullopt);

}  // namespace halvane::cells
