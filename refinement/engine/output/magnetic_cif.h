// The magnetic CIF of a phase described by a magnetic space group, at the end of a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file of phase ph, its cell from pattern p: the group, its transformations,
// the cell, the operators with their time-reversal signs, the centring translations, the atom
// sites, the anisotropic displacements and the moments along the crystal axes.
std::vector<std::string> Magnetic_CIF_Records(Integer ph, Integer p);

// Writes them into file_name, replaced whole.
void Write_Magnetic_CIF(std::string_view file_name, Integer ph, Integer p);

}  // namespace bremtok::engine
