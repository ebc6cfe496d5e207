// Readers of the step-scan data files (Ins 0, 5, 8, 11): a short heading, a range line, the counts.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Each reads the file of pattern n, open on unit 4, and fills NPTS, Thmin, Step, Thmax, TXV
// (at constant step), Y and VAR; a missing or unreadable line or value stops the run with the
// format error, a range that gives no point or more points than MaxPOINT stops it too.

// Free format (Ins 0): comment lines, a range line (Thmin, Step, Thmax, or a BANK line), then
// the counts; the variances are the counts.
void Read_Free_Format_File(Integer n);

// General two-axis format (Ins 5): three heading lines, comments, the count, temperatures,
// sigma flag and monitors, the range, the counts and (flag set) their standard deviations.
void Read_Two_Axis_File(Integer n);

// DMC format (Ins 8): two heading lines, the range, counts and standard deviations in 10F8.0.
void Read_DMC_File(Integer n);

// Variable-time data collection (Ins 11): four heading lines, the range, then counting time
// and count pairs; the counts are normalised to the mean time.
void Read_Variable_Time_File(Integer n);


}  // namespace bremtok::engine
