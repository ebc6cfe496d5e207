// The "Metrics Data" answer of the symmetry calculators: direct and reciprocal parameters,
// volumes, metric tensors, the Cartesian frame and the Busing-Levy matrices of a cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/crystal/cell_type.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

// Replaces the text with the listing of the cell.
void Write_Cell_Information(const halvane::cells::Cell_Type& cell, Output_Text& out);

// The cell of "Metrics Data" from the typed axes and angles (three reals each, blanks or commas
// between): nullopt when there is none, with the message to show ("Bad unit cell parameters!",
// "Bad unit cell angles!", the cell module's), blank for blank angles.
std::optional<halvane::cells::Cell_Type> Cell_From_Fields(std::string_view axes, std::string_view angles,
                                                          std::string& message);
// The cell in the typed setting (blanks removed; not the standard one): the message of the
// parser or of the cell module when it cannot be had, the cell unchanged.
std::optional<std::string> Cell_In_Setting(std::string_view setting, halvane::cells::Cell_Type& cell);

}  // namespace bremtok::spintab
