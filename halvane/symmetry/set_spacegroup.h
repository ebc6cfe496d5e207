// The space-group builder: whatever a user wrote for a space group (an IT number, a
// Hermann-Mauguin or Hall symbol, generators or a complete operator list) into a filled
// Space_Group_Type with its full operator list and Wyckoff positions.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Builds spg from symbol. Without mode the text decides: one number is an IT number (the first
// table entry of that number, built from its Hall symbol); a table Hermann-Mauguin symbol is
// read as such (from the entry's Hall symbol when hall_request is present, and for the seven
// entries whose symbol reads otherwise); a table Hall symbol as Hall symbol; anything else as
// generators "GEN" when they are given, else as a Hall symbol the table does not hold. mode
// "HMS", "ITC" (the tabulated generators of the group), "HAL", "GEN" or "FIX" (the count texts
// of generators are the whole operator list; the first character of symbol, "Z" when blank,
// selects explicit centring), any case, leading blanks ignored, first three characters used.
// Only the presence of hall_request counts. Failures set the error pair (Symmetry_Error) with
// the message of the step that failed; the record must then not be used.
void Set_SpaceGroup(std::string_view symbol, Space_Group_Type& spg,
                    std::optional<std::span<const std::string>> generators = std::nullopt,
                    std::optional<int> count = std::nullopt, std::optional<std::string_view> mode = std::nullopt,
                    std::optional<std::string_view> hall_request = std::nullopt);

// Set_SpaceGroup(symbol, spg, std::nullopt, std::nullopt, mode) with the Wyckoff positions left
// to be found when asked for (Defer_Wyckoff_Positions): the build of readers that never list them.
void Set_SpaceGroup_Deferring_Wyckoff(std::string_view symbol, Space_Group_Type& spg,
                                      std::optional<std::string_view> mode = std::nullopt);

}  // namespace halvane::symmetry
