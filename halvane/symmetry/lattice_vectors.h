// Lattice translations of a named lattice, and the multiplication table of a space group's
// operators modulo its lattice.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// True when v is an integer vector (within mathgen::Math_Eps), whatever the letter, or when it
// differs by an integer vector from a centring translation of the lattice: A, B, C, I, R, F in
// either case; "Z" (upper case only) takes translations 2.. of Current_Lattice. The letter is
// compared with trailing blanks ignored; any other letter (P included) has no centring.
bool Is_Lattice_Vector(const math3d::Vec3_SP& v, std::string_view lat);

// The centring translations Is_Lattice_Vector tries after the integer test (none for P and any
// letter it does not know); for "Z" a view of Current_Lattice, valid until that changes.
std::span<const math3d::Vec3_SP> Centring_Translations(std::string_view lat);

// table(i, j) (0-based storage, 1-based values) = k when operator i applied after operator j
// equals operator k modulo the lattice of Lattice_Letter. Covers the Num_Reduced_Ops operators
// (twice as many for a centric group); with full present and true, all Multiplicity operators
// modulo whole cells. Every element is zeroed first. Does not clear the error pair. Errors:
// " Problems constructing the multiplication Table of the space group: <HM symbol>" (a product
// without a partner; the table is then partly filled), a table smaller than n x n, and counts
// beyond the operators held (the table then stays zero).
void Build_Multiplication_Table(const Space_Group_Type& spg, mathgen::Matrix<int>& table,
                                std::optional<bool> full = std::nullopt);

}  // namespace halvane::symmetry
