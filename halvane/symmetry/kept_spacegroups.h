// The space-group builder over a symbol alone, with the groups of the last symbols kept per
// thread: readers that meet the same symbol file after file, or try the same settings, build
// each once.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// The group Set_SpaceGroup(symbol, record, std::nullopt, std::nullopt, mode) builds, with the
// error pair and Hexagonal_Flag as that build leaves them, its Wyckoff positions found when asked
// for (Wyckoff_Positions: the readers that keep groups seldom list them); nullptr when it fails. A group built
// without error is kept under the exact symbol and mode texts and the tolerance of its operator
// texts (Math_Eps); for a kept group the setting and Wyckoff tables are loaded when they are
// not, as the builder leaves them. The record stays valid until the next call.
const Space_Group_Type* Kept_SpaceGroup(std::string_view symbol, std::optional<std::string_view> mode = std::nullopt);

// Drops this thread's kept groups and their storage, so that the next call of each symbol builds
// it as the first read of a program does (the benchmark of a first read).
void Forget_Kept_SpaceGroups();

}  // namespace halvane::symmetry
