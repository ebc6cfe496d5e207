// The reader of a pattern's instrumental resolution file into Resolution_Tables.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Reads Irf_File(m) into the resolution tables of pattern m. A failure sets Error_Flag and
// Error_Text of Job().Error; the control-file reader then returns at once.
void Read_Resolution_File(Integer& m);

}  // namespace bremtok::engine
