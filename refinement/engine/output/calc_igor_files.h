// The calculated pattern beside each data file (.calc) of a sequential run, and the IGOR text-wave profile file (Prf 2).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Ycal of pattern n over the plot range, as a data file named by the pattern's data file and
// ".calc" (equally spaced points eight to a line with decimals by ymax, else XYDATA x, y pairs).
// A file that cannot be written is told and the result is false.
bool Write_Calc_Pattern(Integer n, Real ymax);

// The IGOR file of pattern n on unit 17 (opened by the caller as the profile file): the
// pattern, one tick wave per phase, one wave per excluded region and the commands that draw
// them; wave numbers keep all their digits. Closes unit 17 (renamed over its file when whole);
// false when a write failed or the counts lie outside the job's arrays.
bool Write_PRF_IGOR(Integer n, Integer nref, Integer nph, Integer npts);

}  // namespace bremtok::engine
