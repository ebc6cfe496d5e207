// The searches for a starting configuration: simulated annealing and the Monte-Carlo search.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// |Cry| = 3; the job driver passes 1 and Nre.
void Simulated_Annealing(Integer mode, Integer nre);

// |Cry| = 2; the job driver passes 1.
void Montecarlo_Search(Integer mode);

}  // namespace bremtok::engine
