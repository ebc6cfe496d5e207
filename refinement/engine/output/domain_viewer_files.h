// The viewer structure files of the magnetic domains of a phase: one file per domain, its moments turned by the domain's matrix.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// For phase n with a domain record (MAGDOM, MAGDOMT), the file named by the job code, "_ph", n,
// "_dom", the domain and ".vsr" (every digit of both numbers) for each domain: the header of the
// magnetic layout and one magnetic block whose moments are turned by the domain's matrix, and
// whose positions also move by matrix and translation for MAGDOMT records. Twin records and
// phases without a record get no file. Each file goes to a temporary file renamed over it when
// complete; one that cannot be written is told with Write_Message (the run goes on) and the
// result is false.
bool Write_Domain_VSR(Integer n);

}  // namespace bremtok::engine
