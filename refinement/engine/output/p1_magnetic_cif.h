// The P1 magnetic CIF of a phase: its magnetic structure expanded to P1 in the magnetic cell, every site with its moment.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The file of phase k (atoms noff + 1 to noff + Nat(k)) named by the job code, the phase
// number and ".mcif". The magnetic cell is the nuclear cell times the smallest multipliers up to
// 8 that make every listed propagation vector integral; a vector that needs more gives no file
// (false, no message). The moments take their phase from the first listed vector. The file goes
// to a temporary file renamed over it when complete; a failure to write it is told with
// Write_Message (the run goes on, Job_Error is left alone) and the result is false.
bool Write_P1_MCIF(Integer k, Integer noff);

}  // namespace bremtok::engine
