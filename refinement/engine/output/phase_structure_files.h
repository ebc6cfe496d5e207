// The structure outputs of each phase at the end of a run besides the viewer files: magnetic CIF
// and VESTA files, the P1 magnetic CIF and the bond-valence run.
#pragma once

#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The job code, every digit of the phase number and the extension ("job12.mcif"), so phases 10
// to 16 never share a name.
std::string Phase_File_Name(Integer phase, std::string_view extension);

// The outputs of phase t that the viewer files do not cover: for a phase given by a magnetic
// space group its VESTA file and magnetic CIF, for |Jbt| 1 or 10 with at most two propagation
// vectors the P1 magnetic CIF, and with Jdi 3 or 4 the bond-valence run. Returns the number of
// outputs refused: none, now that every writer is built.
Integer Write_Phase_Structure_Files(Integer t);

}  // namespace bremtok::engine
