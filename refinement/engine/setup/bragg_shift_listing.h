// The hkl-dependent Bragg-shift model of a phase in a pattern as the set-up lists it.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Nothing for ModS 0; otherwise the model line and text, the three general shift parameters
// with their codes, the axis of the uniaxial model, and for ModS -2 to -10 the conditions with
// their parameters (N_Shift_Zero_Cond counts those with n1 = n2 = n3 = 0).
void List_Bragg_Shift_Model(Integer ph, Integer p);

}  // namespace bremtok::engine
