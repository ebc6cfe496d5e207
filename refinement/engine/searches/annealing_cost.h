// The cost of the annealing: the agreement of a phase's model with pattern 1's integrated
// intensities (R factor on groups of overlapping reflections, or a reduced chi-square) or with
// the profile of its intensity file.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Intensities of slots last down to first into FF (magnetic parts also kept apart), the scale
// factors rescaled when Nscalef is not 0, and the cost. With plot, the pattern's Y, YC, TXV and
// point count receive the compared values.
// calculated_sum, when given, receives the calculated sum the scale is fitted to.
Real Annealing_Cost(Integer pattern, Integer phase, Integer atom_offset, Integer last, Integer first, Real s_obs,
                    bool plot = false, Real* calculated_sum = nullptr);

// Scale factor j (1..24) of the phase: slots 1, 2, 3, 4, 5, 12, 20..34, 36, 37, 38.
Real& Annealing_Scale(Integer pattern, Integer phase, Integer j);

// The divisor of the reduced chi-square: observations less free parameters of the phase (profile
// points less Nre for a profile cost).
Integer Chi2_Degrees_Of_Freedom(Integer pattern, Integer phase);

}  // namespace bremtok::engine
