// Reader of PANalytical XRDML files (Ins 13, .xrdml): the 2theta axis and the summed scans.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the XRDML file of pattern n, open on unit 4 at its start, by scanning its lines for
// the 2theta axis positions and the intensity lists (no XML parsing): NPTS is the number of
// values of the first list, Y the sum of every scan, VAR the counts (1.0 at zero), points at
// constant step. A missing tag, an unreadable position or count, a first scan of fewer than
// two values, no scan before the end of the measurement or more points than MaxPOINT stops
// the run.
void Read_XRDML_File(Integer n);

}  // namespace bremtok::engine
