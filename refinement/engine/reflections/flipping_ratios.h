// Simulation of the flipping ratios of a pattern: the calculated values of a Cry = 4 job and the
// starting scale of integrated-intensity phases.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Simulates the flipping ratios of pattern p; ratio(ph) receives, for every phase whose Irf in
// p is 4 or -4, the ratio of the observed to the calculated sums over the observations kept
// (0 when the calculated sum is not positive). Flipping ratios of a Jbt +-10 phase get CORR 1
// and, when Cry is 4, FOBS = the calculated ratio.
void Simulate_Flipping_Ratios(Integer p, Table<Real, 1>& ratio);

}  // namespace bremtok::engine
