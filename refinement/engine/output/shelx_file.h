// The SHELX-type instruction file (.ins) of the first phase, and the cell contents by species that
// it shares with the charge-flipping and maximum-entropy inputs.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The species of the atoms of phase 1 in pattern p in the order of their first atom, each with
// its symbol (4 characters) and its cell content, the sum over its atoms of Cen x lattice points
// x Nsym x Occ; position gives, for each atom of the phase, its species' place (1-based).
struct Cell_Contents {
    std::vector<std::string> symbol;
    std::vector<Real> count;
    std::vector<Integer> position;
};
Cell_Contents Phase_Cell_Contents(Integer p);

// The records of the file for pattern p; empty (with a message) when the first atom has no
// occupancy or site multiplicity, which would make every occupation factor infinite.
std::vector<std::string> SHELX_Ins_Records(Integer p);

// Writes them into code.ins (unit 21); a failed open stops the run.
void Write_SHELX_Ins(Integer p);

}  // namespace bremtok::engine
