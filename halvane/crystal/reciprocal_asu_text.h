// The reciprocal-space asymmetric unit of a group's Laue class as two lines of text, the
// printable companion of Select_Asu_Hkl.
#pragma once

#include <optional>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::reflections {

// Writes " => Reciprocal Asymmetric Unit " and then three blanks, " [", the five characters of
// Laue_Class as stored, "]  " and the 110-character region text (123 characters in all) on
// unit, the console when absent. The region is chosen by Spg_Number within 1..230 (for 3..15
// by the unique-axis letter of Setting_Choice, "b" when it is none of a, b, c), else by the
// text of Laue_Class; a class outside the twelve sets the error pair " SpaceGroup Laue Wrong"
// and nothing is written.
void Write_Hkl_Asu_Text(const symmetry::Space_Group_Type& spg, std::optional<int> unit = std::nullopt);

}  // namespace halvane::reflections
