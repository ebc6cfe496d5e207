// The engine's own set of the routines the refinement cycles call, and the cycles run with it.
#pragma once

#include "refinement/engine/cycle/refinement_cycles.h"

namespace bremtok::engine {

const Cycle_Routines& Standard_Cycle_Routines();

// Runs up to ncy cycles (NCY on entry) with the standard routines; abort_flag as
// Run_Refinement_Cycles sets it.
void Refinement_Cycles(Integer& abort_flag, Integer ncy);

}  // namespace bremtok::engine
