// The step of the set-up that reads the observed pattern of a pattern and prepares its points.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Reads the observed data of pattern p (|Job| <= 1 or Job 4) through Read_Pattern_Data into
// TXV, Y, VAR, NPTS, Thmin, Step and Thmax, applies the model corrections of its correction
// file and the weighting choices, and lists the range of the scattering variable. A failure
// leaves Error_Flag (an open failure) or a reading error of the job (Setup_Failed).
void Read_Observed_Pattern(Integer p);

}  // namespace bremtok::engine
