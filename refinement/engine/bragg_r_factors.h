// Bragg R-factors of the powder phases: the observed integrated intensities by the Rietveld
// partition of each pattern, the Bragg, RF and magnetic R-factors, and the extraction step of the
// profile-matching phases.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// For every active pattern and every contributing phase: R_Bragg(phase, pattern) and its lines
// (the listing, unit 7, when list is set; the console always). The phases given with integrated
// data go to Xtal_R_Factors (mode 0, pass handed on). A profile-matching phase with |Jbt| 2 takes
// its F^2 one step towards the observed partition (a second-wavelength reflection the F^2 of the
// nearest earlier one with the same indices).
void Bragg_R_Factors(bool list, Integer pass);

}  // namespace bremtok::engine
