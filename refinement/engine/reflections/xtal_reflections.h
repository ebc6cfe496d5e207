// The reflections of a simulated integrated-intensity job (Cry = 4), generated in place of a file.
#pragma once

#include <optional>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Generates the unique reflections of phase `phase` (Friedel's law) within the sin(theta)/lambda
// range of pattern 1's 2theta range at the phase's wavelength (DLIM bounding d from below),
// with the satellites of its propagation vectors (each candidate unique under the group),
// ordered by 2theta and stored as integrated reflections of pattern 1 below the earlier
// phases' (the lowest 2theta highest), with ICOD 1, SIGM 0.1, GAM from the UB matrix when
// given, and the phase's counts and unit sums. A list beyond the room left is cut and the cut
// reported; a group or cell that cannot be used, or a full satellite list, stops the run.
void Generate_Xtal_Reflections(Integer limit, Integer phase, const Table<Real, 2>* ub = nullptr);

}  // namespace bremtok::engine
