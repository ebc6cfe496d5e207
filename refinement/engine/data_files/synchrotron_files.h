// Readers of the synchrotron formats (Ins 4, -4) and the V6,M73R triples (Ins 7).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Each reads the file of pattern n, open on unit 4, and fills NPTS, Thmin, Step, Thmax, TXV,
// Y, VAR and Data_Norm_Factor (the mean of variance over intensity). A missing or unreadable
// line is the format error; a count that gives no point or more points than MaxPOINT stops
// the run, and so does a value that would be divided by zero.

// BNBL format (Ins 4): comment lines, the range, then pairs of lines of ten intensities and
// ten standard deviations.
void Read_BNBL_File(Integer n);

// BNBL multi-set format (Ins -4): a date code that chooses the column layout, then sets of
// counts normalised to a monitor with a dead-time correction.
void Read_BNBL_Sets_File(Integer n);

// V6,M73R format (Ins 7): count, temperature and title, then 2theta, intensity and sigma
// triples, five a line; the abscissae are read point by point.
void Read_V6_M73R_File(Integer n);

}  // namespace bremtok::engine
