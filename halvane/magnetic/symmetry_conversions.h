// Between the two descriptions of a magnetic structure: a magnetic space group turned into the
// propagation-vector description, and back to a fresh group record.
#pragma once

#include <string_view>

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"

namespace halvane::magnetic {

// mode "MC" (any case): the operators as they are, in the magnetic cell; "CC": in the crystal
// cell of the parent, which needs the parent and the transformation from it. One magnetic
// operator per operator and one zero propagation vector. Another mode leaves ms reset.
// Failures set Mag_Error (not cleared on entry).
void Magnetic_Symmetry_From_Group(const Magnetic_Space_Group_Type& g, std::string_view mode, Magnetic_Symmetry_Type& ms);

// g released and reset: declared values, then Reset_Magnetic_Space_Group. Nothing of ms is
// carried over.
void Magnetic_Group_From_Symmetry(const Magnetic_Symmetry_Type& ms, Magnetic_Space_Group_Type& g);

}  // namespace halvane::magnetic
