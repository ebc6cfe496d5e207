// The least-squares cycles of a job.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Runs up to ncy cycles; sets abort_flag to 1 when the refinement gives up (divergence, a
// singular matrix), after which the job skips its final output.
void Refinement_Cycles(Integer& abort_flag, Integer ncy);

}  // namespace bremtok::engine
