// A complete magnetic space group re-expressed in another setting of larger or equal cell.
#pragma once

#include <string_view>

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_state.h"

namespace halvane::magnetic {

// out = in in the setting "a',b',c';o1,o2,o3" (the new basis vectors in terms of a, b, c, then
// the origin shift; any case, parentheses allowed): operators x' = M^-1 (x - o), the lattice
// translations of the new cell as centring vectors, the operators completed with them, the
// anti-translations, the centre of symmetry and the texts. Errors (Mag_Error, cleared on
// entry): " => The string containing the setting change is empty!", " => The transformation
// matrix should have a positive determinant!" (a smaller cell too), " => Error! The total
// multiplicity has not been recovered", more than 192 lattice translations, and a rotation
// that the change makes non-integral.
void Set_Magnetic_Space_Group(std::string_view setting, const Magnetic_Space_Group_Type& in,
                              Magnetic_Space_Group_Type& out);

}  // namespace halvane::magnetic
