// The profile parameters of a phase in a pattern as the set-up lists them, with the cell volume
// and the two start-value corrections made on the way.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Header, Cell_Volume(ph, p), the cleared scale codeword of a fixed-scale profile-matching
// phase, then either the scale, domain, extinction and cell block (|Irf| 4 or Cry 4) or, after
// a refined March-Dollase 1.0 is moved to 0.999, the profile record of the pattern's kind.
void List_Profile_Parameters(Integer ph, Integer p);

}  // namespace bremtok::engine
