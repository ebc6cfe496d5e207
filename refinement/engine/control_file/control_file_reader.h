// The reader of the control file (.pcr) open on unit 1 into the job model.
#pragma once

#include <optional>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the control file open on unit 1 from its first line to its end: the title and header,
// then the sizing and reset of the job model (Read_Dim_File, Allocate_Job_Arrays, Init_Job),
// then the sections in file order, the symmetry constraints and the plot line. A reading error
// leaves Read_Error_Code and the error lines of Job().Error set (the model holds what was read
// so far); a resolution file that cannot be read leaves Error_Flag set instead. With request 1
// and no pattern listing with Ls2 = 4, Ls2 of pattern 1 becomes 4.
void Read_Control_File(std::optional<Integer> request = std::nullopt);

}  // namespace bremtok::engine
