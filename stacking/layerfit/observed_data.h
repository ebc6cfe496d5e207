// The observed data of a refinement: the pattern, or the streaks joined into one pattern, its
// background file and the background patterns.
#pragma once

#include "halvane/patterns/diffraction_pattern.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

// Reads them into pattern, taking the powder range from the pattern when the input gave none
// (model and engine). False after its console message when a file cannot be read.
bool Read_Observed_Data(Lfit_State& s, halvane::patterns::Diffraction_Pattern_Type& pattern,
                        stacking::Stacking_Model& m = stacking::Model());

}  // namespace bremtok::layerfit
