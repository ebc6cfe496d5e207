// The model written back as a complete .lfit input file: the refined input after a fit, the
// template of the CIF road.
#pragma once

#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

// Writes the model on an open unit, values from the engine where it holds the working copy
// (atoms divided by 2 pi, gamma in degrees). The codes are put back into file form first and
// stay so. False when the unit refuses a record, or after its message on standard output when
// the profile kind or the run mode has no layout; the caller then discards the file.
bool Write_Refined_Input(Lfit_State& state, int unit);

}  // namespace bremtok::layerfit
