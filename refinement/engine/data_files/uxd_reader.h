// Reader of Socabim UXD files (Ins 9): keyword heading, a data marker, then the counts.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the UXD file of pattern n, open on unit 4 at its start, echoing the heading to the
// listing: _START (or 2THETA), _STEPSIZE, _STEPTIME, _STEPCOUNT and TSAMP, then after
// _COUNTS, _CPS, _2THETACOUNTS or _2THETACPS the counts, separated by a tab, ";", "," or
// blanks, with or without a 2theta column. Fills NPTS, Thmin, Step, Thmax, Y and VAR (the
// counts, 1.0 at zero); the caller places the points at constant step. A file that ends
// before its data, an unreadable heading value or count, count rates without a step time and
// more points than MaxPOINT stop the run.
void Read_UXD_File(Integer n);

}  // namespace bremtok::engine
