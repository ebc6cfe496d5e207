// The symmetry-mode listing of a mode phase (Jbt 6 or -6): the mode vectors of each atom, the
// check of their atom labels, and the amplitudes.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Displacive modes and amplitudes, and for Jbt -6 the magnetic ones after them; a vector whose
// atom label names no atom of the phase is reported (listing and message) and the run goes on.
void List_Symmetry_Modes(Integer ph);

}  // namespace bremtok::engine
