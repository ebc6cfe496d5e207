// Simulation of the flipping ratios of a pattern, for the starting scale of integrated-intensity phases.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Simulates the flipping ratios of pattern p; ratio(ph) receives, for every phase whose Irf in
// p is 4 or -4, the ratio of the observed to the calculated sums over the observations kept
// (0 when the calculated sum is not positive). A failure is a reading error of the job.
void Simulate_Flipping_Ratios(Integer p, Table<Real, 1>& ratio);

}  // namespace bremtok::engine
