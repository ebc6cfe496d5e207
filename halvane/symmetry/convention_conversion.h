// Operators of a space group rewritten between the IT setting and the tabulated conventions
// "ML", "KO", "BC" and "ZA" of the setting-convention table, in exact rational arithmetic, and
// the inversion of one setting transformation.
#pragma once

#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Mi the inverse of m rounded to integers, Oi = -(inverse) o. Clears the error pair. Errors:
// "Inversion Matrix Failed" (singular; Mi and Oi zero) and " Invert_Setting: the inverse is not
// an integer matrix" (|det m| other than 1: Mi is then only the rounded inverse).
void Invert_Setting(const math3d::Mat3_I& m, const math3d::Vec3_SP& o, math3d::Mat3_I& mi, math3d::Vec3_SP& oi);

// Every operator of spg from the from_code setting to the to_code setting (through IT) by the
// table's transformations: W becomes A W A^-1 exactly, translations reduced into [0,1); the texts
// of the reduced operators are rewritten; nothing else of spg changes. trans_text receives the
// table text of the convention (of to_code for X to Y), inv_text its exact inverse (fractions
// where the cell changes volume). The table's transformations start from the standard setting
// with origin choice 2 and hexagonal axes: a group given as "IT" in origin choice 1 (or any other
// origin of the standard cell) is moved to that origin first; one in another setting is refused.
// Errors: " Blank Option", " Space Group Not Defined...", " Unknown setting convention: <code>",
// "Inversion Matrix Failed", " Convert_Setting_Convention: the group is not in the standard
// setting of its number", " Convert_Setting_Convention: a rotation is not integral in the new
// setting" and " Convert_Setting_Convention: a translation is not a multiple of 1/48"; with
// every error after the number check only Setting_Type has changed.
void Convert_Setting_Convention(std::string_view from_code, std::string_view to_code, Space_Group_Type& spg,
                                std::string& trans_text, std::string& inv_text);

}  // namespace halvane::symmetry
