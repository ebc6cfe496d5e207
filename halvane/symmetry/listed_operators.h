// A complete operator list as a file gives it (centrings included): read, tested for closure,
// compared with a group, and made into the group it is.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Reads every text ("x,y,z", "-x+1/2,y,-z") into ops; false at the first that does not read,
// with the operator reader's error pair set.
bool Read_Listed_Operators(std::span<const std::string> texts, std::vector<Symmetry_Operator_Type>& ops);

// True when no operator is listed twice and the product of any two listed operators is listed,
// translations compared modulo whole cells: the list is a whole group.
bool Operators_Form_Group(std::span<const Symmetry_Operator_Type> ops);

// True when each operator is one of the group's own (its Ops, centrings included), modulo whole
// cells.
bool Group_Holds_Operators(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops);

// True when the group's operators are exactly the listed ones.
bool Group_Is_Listed(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops);

// The group of a list that forms a group (the texts read as ops): the table setting of the IT
// number `number` (0: any of the list's crystal system) whose operators are the listed ones
// when there is one, so that the group keeps its symbols; else the group generated from the list. False, with spg reset, when
// neither gives exactly the listed operators.
bool Set_SpaceGroup_From_Listed(std::span<const std::string> texts, std::span<const Symmetry_Operator_Type> ops,
                                int number, Space_Group_Type& spg);

}  // namespace halvane::symmetry
