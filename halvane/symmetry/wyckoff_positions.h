// The last step of the space-group builder: the special Wyckoff positions of the group from
// the Wyckoff table, each with its distinct images as x,y,z texts, and the final letter case of
// the Hermann-Mauguin symbol.
#pragma once

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// When the first 12 characters of HM_Symbol name a Wyckoff-table entry (exact match, case
// included), Wyckoff receives its positions: the representative triplet and its images under
// the operators without centring translations, an image being new when neither its text nor the
// text of any of its centring-shifted copies is stored yet; Multp = Num_Centring x the texts
// stored. Then characters 2 to 20 of HM_Symbol are put in lower case. The error pair is left
// clear (its message may hold the last representative read). Error: an orbit of more than 48
// texts, or more operators than the group holds.
void Fill_Wyckoff_Positions(Space_Group_Type& spg);

}  // namespace halvane::symmetry
