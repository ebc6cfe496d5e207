// Orbits of positions written symbolically ("x,1/4,z"): the texts of all distinct images under a
// built space group, for listings of equivalent positions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// orbit[0] is text itself (left-adjusted), then the distinct images under operators
// 2..Multiplicity/Num_Centring, an image equal to an earlier one up to a centring vector being
// dropped. Every entry of orbit is blanked first (each keeps its size()); mult is the number
// filled. A blank text gives mult 0; a record without centring count (default state) gives the
// text alone. When orbit is too small the error pair is set and mult stops at its size.
void Get_Symbolic_Orbit(const Space_Group_Type& spg, std::string_view text, int& mult, std::span<std::string> orbit);

}  // namespace halvane::symmetry
