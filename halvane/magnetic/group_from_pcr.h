// A magnetic space group from the description lines of a magnetic phase in the control file:
// the database form (a symbol or number and "Transform from standard:") or the explicit form
// (symbol and number, counts, centring and anti-centring vectors, operator lines).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_state.h"

namespace halvane::magnetic {

// MGp from lines first..last (1-based numbers into lines; a line past the end of the list or
// after last counts as blank; only the first 132 characters of a line are looked at). mode
// "pcr", "kvf" (not implemented: a console message) or "database", any case; a block with a
// line holding "transform from standard:" (any case) takes the database form. With notation
// present (callers pass "uvw") the moment texts use u,v,w. MGp starts from its declared values
// and the reset. Failures set Mag_Error (which is not cleared on entry) with the messages of
// the explicit and the database form, and those of Set_Magnetic_Group_BNS.
void Set_Magnetic_Group_From_Pcr(std::span<const std::string> lines, int first, int last,
                                 Magnetic_Space_Group_Type& MGp, std::string_view mode,
                                 std::optional<std::string_view> notation = std::nullopt);

// The text with each lower-case x, y, z written u, v, w (mxmymz false) or mx, my, mz (true),
// blanks dropped; other characters as they are.
std::string Xyz_To_Moment_Symbol(std::string_view text, bool mxmymz);

}  // namespace halvane::magnetic
