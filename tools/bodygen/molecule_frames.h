// Bodygen's working step: each molecule referred to its XYZ_Frame, converted into every
// coordinate kind, listed, and written as rigid-body blocks.
#pragma once

#include "tools/bodygen/bodygen_input.h"
#include "tools/bodygen/rigid_body_blocks.h"

namespace bremtok::bodygen {

// The cell listing, then every molecule's listings (and, for a framed one, its blocks) on
// Output_Unit, messages on the console. A framed molecule is placed in the crystal by its
// frame (centre P3, the frame's angles), so that its blocks rebuild it; one whose points or
// missing cell give no frame is reported and gets no conversions and no blocks.
void Convert_Molecules(Bodygen_Job& job, Converted_Molecules& work);

}  // namespace bremtok::bodygen
