// Site-symmetry constraints on the refinement codes of a position.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// Codes and multipliers of x, y, z of an atom at x, read from the symbols of the elements of its
// site stabiliser (the caller's when order, ops and translations are all given, else
// Get_Site_Stabilizer's). Coordinates with code <= 0 and |mult| > 0.001 are first numbered
// above next_code, x before y before z, also those the site then fixes. A fixed coordinate gets
// code and multiplier 0; a tied one the code of x (or y) with the multiplier its location gives
// (-1, 2 or 1/2). With unit, the stabiliser's elements and the result are listed there.
// Errors (Codes_Error, nothing changed): an order beyond 48 or the arrays given, an operator
// number outside the group, a stabiliser that cannot be computed.
void Get_Position_Constraints(const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& spg, int& next_code,
                              std::array<int, 3>& codes, std::array<float, 3>& mult,
                              std::optional<int> stabilizer_order = std::nullopt,
                              std::optional<std::span<const int>> stabilizer_ops = std::nullopt,
                              std::optional<std::span<const math3d::Vec3_SP>> stabilizer_trans = std::nullopt,
                              std::optional<int> unit = std::nullopt);

}  // namespace halvane::codes
