// The "Information on Space Group" listing of a Shubnikov group: its symbol, the description of
// its space group and every operator with its symmetry element.
#pragma once

#include <optional>

#include "halvane/magnetic/shubnikov_group.h"

namespace halvane::magnetic {

// Onto unit (the console, 6, when absent). The time reversals are not listed.
void Write_Shubnikov_Group_Info(const Shubnikov_Group_Type& shub, std::optional<int> unit = std::nullopt);

}  // namespace halvane::magnetic
