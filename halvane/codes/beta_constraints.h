// Site-symmetry constraints on the refinement codes of anisotropic displacement parameters.
#pragma once

#include <optional>
#include <span>

#include "halvane/crystal/atom_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// The six betas (11, 22, 33, 12, 13, 23) of an atom at x, with their codes and multipliers,
// made to obey the site: the tensor constraints of the atom module on the stabiliser (the
// caller's when order and ops are both given), with its listing under the names "Betas" and
// "Beta". Parameters with code < 1 and |mult| > 0.01 are numbered above next_code first.
// Errors (Codes_Error, nothing changed): an order beyond 48 or the operators given, an
// operator number outside the group, a stabiliser that cannot be computed.
void Get_Beta_Constraints(const math3d::Vec3_SP& x, atoms::Tensor6_SP& betas, const symmetry::Space_Group_Type& spg,
                          int& next_code, atoms::Tensor6_I& codes, atoms::Tensor6_SP& mult,
                          std::optional<int> stabilizer_order = std::nullopt,
                          std::optional<std::span<const int>> stabilizer_ops = std::nullopt,
                          std::optional<int> unit = std::nullopt);

}  // namespace halvane::codes
