// The atom-coordinate file (.atm) of a phase for the Fourier programs: the atoms expanded over
// the operators, with their rotated moments for a magnetic phase.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file of phase n, whose atoms follow the iat atoms of the phases before it.
// The job model is left as it was: a centric magnetic phase is expanded with a rebuilt copy of
// its group and magnetic-matrix codes.
std::vector<std::string> Atom_File_Records(Integer n, Integer iat);

// Writes them into code + n + ".atm" (unit 22), replaced whole; a failure is reported.
void Write_ATM_File(Integer n, Integer iat);

}  // namespace bremtok::engine
