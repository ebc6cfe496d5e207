// The structure on show written back as a structure file (background, cell, box, view, group,
// atoms, bond rules, the magnetic block, polyhedra), and the listing of the moments of every
// magnetic atom at every position and translation inside the box.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "viewer/quaternions.h"

namespace bremtok::vistrom {

// The writer's pair: set on a refusal or a failed write, never cleared by the writer.
extern bool VSR_Write_Error;
extern halvane::text::Fixed_Text<1024> VSR_Write_Message;

// edited: the file open in the program's editor window, if any; saving over it is refused. The
// file is written beside its name and renamed over it only when every line and the close went
// through, so a failed write leaves the old file and sets the pair.
void Write_VSR_File(std::string_view name, const Quaternion& view,
                    std::optional<std::string_view> edited = std::nullopt);
void Write_Bond_Rules(int unit);
void Write_Magnetic_Section(int unit);
void Write_Moment_List(int unit);

}  // namespace bremtok::vistrom
