// The points where a front end runs its own code during a job: redrawing its plot, answering a
// finish request, and saying before the cycles that a request stands. The console build links the empty bodies of bremtok_engine_console;
// the GUI build links its own with the same interface.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Redraws the plot of the patterns (flag: the cycle, or 1 after a calculation-only job).
void Update_Plot(Integer& flag);

// A front end that has received a finish request sets cycle to NCY + 1.
void Check_Stop_Request(Integer& cycle);

// Before the first cycle of every job: a front end says in its messages and the listing that a
// request is already there, and whether this job's cycles read it.
void Note_Standing_Request();

}  // namespace bremtok::engine
