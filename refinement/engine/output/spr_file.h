// The profile-points file (.spr) of a pattern: per point where a profile-matching reflection peaks, the observed and calculated values and the contribution of every reflection of the listed phase.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Pattern n (its npts points): the file named by Spr_File(n) (the job code when blank; ".spr"
// added when the name has no dot), which the control-file reader reads back for Ipr -1 and -2.
// The listed phase is the last with Jbt 2. Fewer than two selected points give the header with
// no points. The file goes to a temporary file renamed over it when complete; a failure to
// write it is told with Write_Message and the result is false.
bool Write_SPR_File(Integer n, Integer npts);

}  // namespace bremtok::engine
