// The site stabiliser a constraint routine works with: the caller's, checked, or computed.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// Operators (1-based into Ops, identity first) with the lattice translation of each.
struct Stabilizer_Entries {
    std::vector<int> ops;
    std::vector<math3d::Vec3_SP> translations;
};

// The caller's entries when order and ops are given (translations zero where absent), else
// Get_Site_Stabilizer's for x. False, with Codes_Error set and the routine named in the
// message, for an order below 0, beyond the arrays given or beyond 48, an operator number
// outside the group, or a stabiliser that cannot be computed.
bool Take_Stabilizer(std::string_view routine, const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& spg,
                     std::optional<int> order, std::optional<std::span<const int>> ops,
                     std::optional<std::span<const math3d::Vec3_SP>> translations, Stabilizer_Entries& out);

}  // namespace halvane::codes
