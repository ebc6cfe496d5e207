// Laue classes and point groups: their five-character symbols by number, and the naming of the
// Laue class and point group of a group from its reduced operators.
#pragma once

#include <array>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Laue_Class_Symbols[n - 1] is Laue class n (1..16), Point_Group_Symbols[n - 1] point group n
// (1..41).
extern const std::array<text::Fixed_Text<5>, 16> Laue_Class_Symbols;
extern const std::array<text::Fixed_Text<5>, 41> Point_Group_Symbols;

// symbol (its own length kept) receives entry number. Clears the error pair on entry; a number
// out of range leaves symbol unchanged and sets " Laue Number Incorrect" or
// " Point Group Number Incorrect".
void Laue_Symbol_Of_Number(int number, std::string& symbol);
void Point_Group_Symbol_Of_Number(int number, std::string& symbol);

// Laue class and point group of the group's first Num_Reduced_Ops operators (their rotations),
// with Centring_Kind (1 acentric) and Hexagonal_Ops. Settings are told apart from the positions
// in Standard_Rotations of its 2-folds or mirrors, whichever of them the group holds, so every
// listing order of the same group gets the same names; a centrosymmetric group's 2-fold stands
// for the mirror it makes with the inversion. Both outputs blank when the counts fit no group.
// Clears the error pair on entry. Errors: " No symmetry operators are given",
// " Rotation Not Determined" (a matrix that is no point operation), and a reduced count beyond
// the operators held; both outputs are then blank.
void Find_Laue_And_Point_Group(const Space_Group_Type& spg, std::string& laue_class, std::string& point_group);

}  // namespace halvane::symmetry
