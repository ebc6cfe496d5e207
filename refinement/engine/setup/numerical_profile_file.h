// The numerical peak profile (.shp) of profile function 8: what the set-up reads of it.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the numerical profile on unit 24 (Open_Files option 20: the job code with ".shp", else
// "global.shp") into the Numprof tables of Profile_Work, shared by every pattern that uses it:
// a title line; the number of points N (at most NPR) and of columns M (at most INPR, below 0
// taken as 0) with the M column positions; then N records of the abscissa and M pairs of value
// and extra number. A file that does not open leaves Error_Flag; too many points or columns,
// a short or unreadable record, or positions or abscissae that do not increase are refused,
// naming the file.
void Read_Numerical_Profile(Integer p);

}  // namespace bremtok::engine
