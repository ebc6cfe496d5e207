// The reader of the control file (.pcr) on unit 1 into the job model.
#pragma once

#include <optional>

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Reads the control file open on unit 1: the title and header, then sizes, allocates and
// resets the job model (Read_Dim_File, Allocate_Job_Arrays, Init_Job) and fills it. A reading
// error leaves Read_Error_Code and the error lines of Job().Error set. With request 1 and no
// pattern listing with Ls2 = 4, Ls2 of pattern 1 becomes 4.
void Read_Control_File(std::optional<Integer> request = std::nullopt);

}  // namespace bremtok::engine
