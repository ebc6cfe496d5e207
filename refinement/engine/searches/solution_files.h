// The phase-data files of the kept solutions: code + ".so" + d for d = min(Nsolu, 9) down to 1,
// each holding every phase's block in the single-pattern layout with the atoms of solution d.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Leaves the atoms of every phase at kept solution 1 and Irf = 2 on the phases with Jbt +-2.
void Write_Solution_Files(Integer pattern);

}  // namespace bremtok::engine
