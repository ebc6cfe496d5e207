// The "Metrics Data" answer of the symmetry calculators: direct and reciprocal parameters,
// volumes, metric tensors, the Cartesian frame and the Busing-Levy matrices of a cell.
#pragma once

#include "halvane/crystal/cell_type.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

// Replaces the text with the listing of the cell.
void Write_Cell_Information(const halvane::cells::Cell_Type& cell, Output_Text& out);

}  // namespace bremtok::spintab
