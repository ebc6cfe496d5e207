// The one uniform source of the searches. It draws from the process-wide generator that
// Set_Random_Seed seeds (a first seed element 0 takes the clock), unless a test puts its own.
#pragma once

#include <functional>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// A deviate in [0, 1).
Real Search_Uniform();

// Puts another source in place of the process-wide generator; an empty function puts it back.
void Set_Search_Random_Source(std::function<Real()> source);

}  // namespace bremtok::engine
