// The end-of-run output of a job: listings, the refined control file, pattern and structure files.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The job driver passes 16.
void Final_Output(Integer unit);

}  // namespace bremtok::engine
