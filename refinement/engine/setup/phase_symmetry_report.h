// The symmetry report of a phase for the listing and the symmetry file.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Writes on unit where the symmetry of phase n comes from (its space-group symbol, a Shubnikov
// group or operators of the control file), every stored operator with its rotation and
// translation and, for magnetic and modulated phases, the moment and displacement matrices or
// the basis vectors of each operator, and the time-reversal line. Returns the hexagonal flag
// the operators were named with (the group's own, Laue 8 to 12 for operators of the control
// file, the library's current flag for a Shubnikov group), which is also left as the symmetry
// library's Hexagonal_Flag for its later listings. Codes outside the rotation tables are named
// "??", never looked up. A group symbol without a group number is refused (Setup_Failed).
bool Write_Phase_Symmetry(Integer n, int unit);

}  // namespace bremtok::engine
