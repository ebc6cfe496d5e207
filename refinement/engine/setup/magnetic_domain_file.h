// The magnetic-domain contribution file of a phase (pattern Hkl 10): opened and headed by the
// set-up, filled by the first cycle.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr int Magnetic_Domain_Unit = 30;

// Replaces <code>_mdom.hkl on unit 30 (left open) and writes its head for phase ph: the
// domains with their populations and codes, the table title and a heading column per domain
// (and per chirality partner). A file that cannot be opened is refused.
void Open_Magnetic_Domain_File(Integer ph, const Magnetic_Domain_Type& dom);

}  // namespace bremtok::engine
