// A magnetic space group completed from the flat list of operators a magnetic CIF gives
// (every symmetry operation times every centring): identity first, translations and
// anti-translations apart, the centre found, representatives, the canonical order.
#pragma once

#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// g holds Multiplicity operators in Ops, MOps (Phase the time reversal), Op_Symbols and
// MOp_Symbols. On return the lists are in the library's order (representatives, their
// inverses when -1 is at the origin, one block per anti-translation, one per centring) with
// Mag_Type, the translations, the centre and Num_Reduced_Ops set (Centring_Kind 0 centric off
// the origin, 1 acentric, 2 centric at the origin). The operators are put in order of their
// translation norms by the one index sort (mathgen::SORT_R). Failures (no identity, a list
// that the representatives do not account for, a list that is not a group: some operator
// given is not in the list rebuilt from the representatives) set Mag_Error; the record is
// then partly updated and must not be used.
void Complete_Magnetic_Group_From_Ops(Magnetic_Space_Group_Type& g);

}  // namespace halvane::magnetic
