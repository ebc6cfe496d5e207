// The Grace project file (.agr) of a powder pattern for Prf 7: one graph of observed, calculated, shifted difference and Bragg ticks.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Pattern p with nref reflections, its largest profile ymax and npts points: the file named by
// the job code ("_" and p added when the job has several patterns) and ".agr", with the world
// limits, tick spacings, number formats, title and time stamp worked out from the pattern.
// The file goes to a temporary file renamed over it when complete; a failure is told and the
// result is false.
bool Write_Grace_Project(Integer p, Integer nref, Real ymax, Integer npts);

}  // namespace bremtok::engine
