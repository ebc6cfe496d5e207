// Products of space-group operators, as records and as x,y,z texts: A.B applies B first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// (A.Rot B.Rot, A.Rot B.Tr + A.Tr); the translation is brought into [0,1) unless reduce is
// given as false. No failure, no module state.
Symmetry_Operator_Type Compose_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b,
                                                  std::optional<bool> reduce = std::nullopt);

// The product of two x,y,z texts written into result (which keeps its size()). Errors of the
// reader stay in the module error pair; the product is formed from what was read.
void Compose_Xyz_Operators(std::string_view first, std::string_view second, std::string& result,
                           std::optional<bool> reduce = std::nullopt);

}  // namespace halvane::symmetry
