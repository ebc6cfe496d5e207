// The bonds of a Cartesian molecule from its distances, and the Z-matrix references N1, N2, N3
// of every atom among the atoms before it.
#pragma once

#include <optional>

#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// Bonded: dmin <= d <= dmax (defaults 0.6 and 3.0) and not both hydrogen (symbol "H"). When
// some atom after the first follows none of its partners, the atoms are first reordered by a
// scan of the bond table's rows, atoms without a partner appended in their old order. Fills
// Connect; Has_Connectivity is left as it was. Nothing happens without atoms.
void Connectivity(Molecule_Type& m, std::optional<float> dmin = std::nullopt, std::optional<float> dmax = std::nullopt);

}  // namespace halvane::molecules
