// Reader of X,Y,sigma data files (Ins 10): point by point after a short heading.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the X,Y,sigma file of pattern n, open on unit 4: an "XYDATA" heading of five lines
// (INTER scales the abscissae and intensities and asks for a constant step; TEMP gives the
// sample temperature) or six comment lines, then one point a line. Fills NPTS, Thmin, Step,
// Thmax, TXV, Y, VAR, Constant_Step and Data_Norm_Factor of pattern n. A file with fewer than
// two points, abscissae that do not increase, a value out of range, more points than MaxPOINT
// or a bad interpolation request stops the run.
void Read_XYDATA_File(Integer n);

}  // namespace bremtok::engine
