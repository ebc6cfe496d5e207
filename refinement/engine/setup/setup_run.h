// Completion of a job after its control file is read: data, resolution and reflection files, modes.
#pragma once

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

// Completes and checks the job for the calculation, writing the conditions of the run to the
// listing and the summary. Leaves Error_Flag (an open failure) or a positive Read_Error_Code
// (an inconsistent job, or an input this version does not handle) set when the job cannot go
// on; every step returns at once then, so nothing past the refusal is written.
void Setup_Run();

// True when a step of the set-up has refused the job (an open failure or a reading error).
bool Setup_Failed();

// The background code Nba was given with a minus sign.
bool Nba_Negative(Integer p);

}  // namespace bremtok::engine
