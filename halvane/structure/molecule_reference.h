// The reference atoms of a molecule's internal frame: brought to the head of the atom list,
// and the Cartesian coordinates referred to the frame they define.
#pragma once

#include <optional>

#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// Moves the origin, X-axis and XY-plane atoms (defaults 1, 2, 3) to positions 1, 2, 3, the
// others following in their old order; with connectivity every Connect entry is renumbered.
// Clears the error pair first. Positions that coincide, or that must move and lie outside the
// molecule, are refused.
void Fix_Reference(Molecule_Type& in, Molecule_Type* out = nullptr, std::optional<int> origin = std::nullopt,
                   std::optional<int> x_axis = std::nullopt, std::optional<int> xy_plane = std::nullopt);

// After Fix_Reference: atom 1 at the origin, atom 2 on +x, atom 3 in the xy plane at positive
// y, right-handed. frame gets the new axes (columns) in the old frame. Needs three atoms, the
// first two apart and the three not on one line.
void Fix_Orient_Cartesian(Molecule_Type& in, Molecule_Type* out = nullptr, std::optional<int> origin = std::nullopt,
                          std::optional<int> x_axis = std::nullopt, std::optional<int> xy_plane = std::nullopt,
                          Mat3_SP* frame = nullptr);

}  // namespace halvane::molecules
