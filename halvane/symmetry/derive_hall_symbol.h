// The Hall symbol of a group known only by its reduced operators, centring and inversion
// centre, and its identification in the space-group table.
#pragma once

#include <string>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Builds the symbol from the lattice letter, the inversion and at most four generators chosen
// among the first Num_Reduced_Ops operators, then looks it up in SpaceGroup_Table (which must be
// loaded). Found: Hall_Symbol, Spg_Number, HM_Symbol, Laue_Class, Point_Group, Setting_Choice
// and Asym_Unit from the entry. Not found: Hall_Symbol the derived symbol, HM_Symbol "Unknown",
// and Setting_Type "User-provided generators" when it was blank. A symbol that does not start
// with "-" is stored with one blank in front. text (when given) receives the 20-character
// symbol. Does not clear the error pair. Errors, the record then unchanged: " Error in
// generators" (a fifth generator would be needed) and a reduced count beyond the operators
// held or beyond 24.
void Derive_Hall_Symbol(Space_Group_Type& spg, std::string* text = nullptr);

}  // namespace halvane::symmetry
