// Corrections of the variances of a pattern from its variance-correction file (Iwg = 3).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Modifies VAR of the npts points of pattern n from the pattern's .wgt file or corr_var.wgt;
// a missing or unreadable file gives a warning and leaves the variances as they are.
void Read_Variance_Corrections(Integer n, Integer npts);

}  // namespace bremtok::engine
