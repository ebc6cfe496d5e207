// The two points where a front end runs its own code during the cycles: redrawing its plot and
// answering a finish request. The console build links the empty bodies of bremtok_engine_console;
// the GUI build links its own with the same interface.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Redraws the plot of the patterns (flag: the cycle, or 1 after a calculation-only job).
void Update_Plot(Integer& flag);

// A front end that has received a finish request sets cycle to NCY + 1.
void Check_Stop_Request(Integer& cycle);

}  // namespace bremtok::engine
