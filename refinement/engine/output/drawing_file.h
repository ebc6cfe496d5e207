// The input file of an outside structure-drawing program (.sch) for one phase, in the dialect its
// Jvi chooses: 2 a polyhedral-drawing (STRUPLO) file, 1 a Schakal file.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file of phase k (Jvi 1 or 2; any other Jvi gives none).
std::vector<std::string> Drawing_File_Records(Integer k);

// Writes code<k>.sch on unit 18 through Open_Files; a failed open stops the run with the
// opening routine's message, a failed write is reported and leaves the older file.
void Write_SCH_File(Integer k);

}  // namespace bremtok::engine
