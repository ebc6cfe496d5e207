// Symmetry constraints that a site imposes on a symmetric second-rank tensor (susceptibility,
// displacement in the beta convention): zero, tied, opposite and halved components, with their
// refinement codes and multipliers.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "halvane/crystal/atom_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::atoms {

// The tensor transforms with the integer rotation R of an operator as T -> R T R^T; its six
// components are T11, T22, T33, T12, T13, T23. Step by step: components with code < 1 and a
// multiplier above 0.01 in magnitude are numbered above last_code; the probe tensor is summed
// over the site stabiliser (the caller's, when both stabiliser arguments are given, else
// Get_Site_Stabilizer's); the pattern of equal, opposite, halved and zero entries of the sum
// picks the constraints, which are imposed on tens_val, codes and multipliers. With unit, six
// lines of diagnostics are written there.
// Errors (atom module's pair; nothing is changed): a stabiliser order beyond the operators
// given or beyond 48, an operator number that names no operator of the group, a stabiliser that
// cannot be computed.
// The names the listing gives the values and the summed matrix ("Codes on <values>",
// "<matrix>_TOT matrix").
struct Tensor_Listing_Names {
    std::string_view values = "TensVal";
    std::string_view matrix = "Tensor";
};
void Get_Tensor_Constraints(const Vec3_SP& position, Tensor6_SP& tens_val, const symmetry::Space_Group_Type& spg,
                            int& last_code, Tensor6_I& codes, Tensor6_SP& multipliers,
                            std::optional<int> stabiliser_order = std::nullopt,
                            std::optional<std::span<const int>> stabiliser_ops = std::nullopt,
                            std::optional<int> unit = std::nullopt, const Tensor_Listing_Names& names = {});

// The covariance of the coordinates of an atom at position whose coordinate deviations are
// sigmas, under its site's constraints: the coordinates the site leaves free are the independent
// parameters (x before y before z), each with the deviation given for it and no correlation, and
// the covariance is J diag(s^2) J^T through the site's linear relations J (the fixed subspace of
// the stabiliser's rotations), so that each image R x + t of the atom has the covariance
// R C R^T whichever operator of the site made it. Plain is true when C is diag(sigmas^2) as given
// (every coordinate free and untied, or fixed with deviation 0): the caller may then use the
// deviations themselves. A stabiliser that cannot be computed leaves the position unconstrained.
struct Position_Covariance {
    math3d::Mat3_SP C{};
    bool Plain = true;
};
Position_Covariance Get_Position_Covariance(const Vec3_SP& position, const Vec3_SP& sigmas,
                                            const symmetry::Space_Group_Type& spg);

}  // namespace halvane::atoms
