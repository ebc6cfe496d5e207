// The codeword listing of a phase's parameters in one pattern, written while the set-up lists
// the phase.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The codewords of phase ph's parameters in pattern p, to the listing (unit 7).
void Write_Profile_Codewords(Integer ph, Integer p);

// The phase-pattern slot of single-crystal scale factor n (1..24), 0 beyond; domain fraction d
// uses the slot of scale factor d + 1.
Integer Scale_Factor_Slot(Integer n);

// Symmetry-mode amplitudes of phase ph clamped into their given limits, once, by the set-up
// before the phase is listed.
void Limit_Mode_Amplitudes(Integer ph);

}  // namespace bremtok::engine
