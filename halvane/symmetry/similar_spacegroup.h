// An ordinary space group (integer rotations) describing a given group in a new cell and
// origin: the operators that stay integral with conventional translations there, with the
// centring of the new lattice and the centre of symmetry, closed and named from the tables.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// mat, orig and conv as in Setting_Change_NonConv; latt (its first character) imposes the
// lattice letter of the new cell. spgs may be a proper subgroup of spg when operators do not
// survive the new setting. Clears the error flag. Errors: "Inversion Matrix Failed on:
// similar_SG" (singular matrix, spgs at its default), and those of the builder and the Hall
// symbol, left in the pair.
void similar_SG(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, const Space_Group_Type& spg,
                Space_Group_Type& spgs, std::optional<std::string_view> conv = std::nullopt,
                std::optional<std::string_view> latt = std::nullopt);

}  // namespace halvane::symmetry
