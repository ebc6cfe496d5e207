// The set-up's reading of the observed pattern of one pattern: data, corrections, weights, range.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// For pattern n (|Job| <= 1 or Job = 4): reads its data file (Read_Pattern_Data), applies the
// model corrections of an intensity-correction file (Cor = 2, kind 2), turns Prf 1 into -3 for
// data read point by point, applies the weighting choice Iwg and lists the range of the
// scattering variable on the summary (unit 8) and the listing (unit 7). A correction that
// cannot be applied (a zero factor, model 2 at a zero abscissa) stops the run.
void Read_Observed_Pattern(Integer n);

}  // namespace bremtok::engine
