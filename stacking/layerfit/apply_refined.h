// The values of the refined-parameter list into the model and the diffraction engine, and the
// move of the list to the final least-squares solution.
#pragma once

#include <span>

#include "halvane/fitting/lsq/lsq_records.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

// values(j - 1) for list entry j: each quantity its name tells, in the engine's units (angles in
// radians, positions x 2 pi). Names pointing past the engine's tables change nothing.
void Apply_Refined_Values(std::span<const float> values, Lfit_State& s = Lfit(),
                          stacking::Stacking_Model& m = stacking::Model());

// Ref_Value(j) += multiplier(j) x (final value - Value_By_Number) of its parameter, with the
// engine's multipliers; then the list is applied.
void Apply_Final_Solution(const halvane::lsq::LSQ_State_Vector_Type& vs, Lfit_State& s = Lfit(),
                          stacking::Stacking_Model& m = stacking::Model());

}  // namespace bremtok::layerfit
