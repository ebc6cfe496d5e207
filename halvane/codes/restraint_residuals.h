// The listing of the distance, angle and torsion restraints after a run: observed and
// calculated values, their deviations in sigmas and the cost of each kind.
#pragma once

#include <optional>

#include "halvane/crystal/atom_list.h"

namespace halvane::codes {

// Writes the sections of the restraint lists that hold any (unit 6 when absent), atom names
// from atoms. A restraint with sigma 0 shows asterisks for its deviation and adds nothing to
// the cost; an atom number outside the list shows a blank name. Changes nothing.
void Write_Restraint_Residuals(const atoms::Atom_List_Type& atoms, std::optional<int> unit = std::nullopt);

}  // namespace halvane::codes
