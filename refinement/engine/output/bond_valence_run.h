// The bond-valence run of a phase at the end of a refinement: its general input file, read back and handed to the library's distance, restraint and bond-valence calculations.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Phase k (Jdi 3 or 4): the .kvf file named by the job code, "_", k (not for a mode phase,
// whose file the mode structures wrote), read back with the structure-file reader; the .dis
// report (banner, the file as read, cell, group, atoms, with Jdi 3 the distances and angles,
// with BVS the bond-valence sums and "_sum.bvs"), the restraints file "HLVN_Restraints_" k
// ".tpcr" with Jdi 3, and "_dis.cif" when Rpa is -1, -4 or -5. The library tolerance is 0.001
// for the call and back at its default on every way out. Failures are told on the listing and
// in the .dis, never stop the run; false after one.
bool Run_Bond_Valence(Integer k);

}  // namespace bremtok::engine
