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
// The numbers of the explicit form (the BNS number, the counts, the vectors, the time inversions)
// are read through the reading layer, each whole: one that does not hold, or is left out, fails
// with the form's message and Magnetic_Group_Refusal naming the value; source says where the
// lines stand (the file, and its line number of lines[0]; none: the lines' own numbers).
struct Group_Lines_Source {
    std::string_view file;
    int line_of_first = 1;
};
void Set_Magnetic_Group_From_Pcr(std::span<const std::string> lines, int first, int last,
                                 Magnetic_Space_Group_Type& MGp, std::string_view mode,
                                 std::optional<std::string_view> notation = std::nullopt,
                                 const Group_Lines_Source& source = {});

// The reading layer's words on the value that failed the last call (the file, the line, the
// item and the word as written), "" when no value did.
const std::string& Magnetic_Group_Refusal();

// The text with each lower-case x, y, z written u, v, w (mxmymz false) or mx, my, mz (true),
// blanks dropped; other characters as they are.
std::string Xyz_To_Moment_Symbol(std::string_view text, bool mxmymz);

}  // namespace halvane::magnetic
