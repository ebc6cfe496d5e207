// Copy of a space group in a non-conventional setting back into an ordinary record, when every
// rotation of it is an integer matrix.
#pragma once

#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// spg becomes the default record, then a copy of spgn's header, centring vectors, operator texts
// and operators (rotations rounded, halves away from zero). An element r with 0.5 < 100|r| <
// 99.5 makes the copy impossible: "No copy was possible for SpgN to Spg " and spg stays at its
// default. Hexagonal_Ops, the Wyckoff data and the asymmetric unit are left at their defaults.
void Copy_SpgN_To_Spg(const NonConv_Space_Group_Type& spgn, Space_Group_Type& spg);

}  // namespace halvane::symmetry
