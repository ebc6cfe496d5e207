// The codeword listing of a phase's parameters in one pattern, written while the set-up lists
// the phase.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// The codewords of phase ph's parameters in pattern p, to the listing (unit 7).
void Write_Profile_Codewords(Integer ph, Integer p);

}  // namespace bremtok::engine
