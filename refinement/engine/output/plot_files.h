// The point and reflection plot files (.pl1, .pl2) of a powder pattern for Prf 4, 5 and 6.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// x lies in an excluded region of pattern n (both ends included).
bool In_Excluded_Region(Integer n, Real x);

// The position of reflection j of pattern n with the pattern's zero and displacement terms on
// the 2theta formula (the phase's own shifts left out).
Real Two_Theta_Tick(Integer j, Integer n);

// Pattern n with nref reflections, smallest background bmin and largest profile ymax: .pl1 one
// line per point, .pl2 one line per reflection, named by the job code, "_" and n when the job
// has several patterns, and the ending. 4: free-form reals, excluded points at zero with edge
// lines, excluded reflections left out, nothing when ymax <= bmin; 5: integers, offsets below
// zero; 6: the same as reals. Each file goes to a temporary file renamed over it when complete
// and is closed; a failure is told with Write_Message and the result is false.
bool Write_PL_Files_4(Integer n, Integer nref, Real bmin, Real ymax);
bool Write_PL_Files_5(Integer n, Integer nref, Real bmin, Real ymax);
bool Write_PL_Files_6(Integer n, Integer nref, Real bmin, Real ymax);

// The plot files of pattern p as the end of the run writes them: Prf 4, 5 or 6 of a powder
// pattern, or its Grace project for Prf 7; nothing (true) otherwise.
bool Write_Plot_Files(Integer p);

}  // namespace bremtok::engine
