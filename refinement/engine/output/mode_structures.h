// The structures of a phase described by symmetry modes: single-mode or single-representation viewer files, the final structure in the listings and its general input file (.kvf).
#pragma once

#include <array>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// For a phase n with Jbt 6 or -6: its headings on the listing and the summary, the file named
// by the job code, "_", n and ".kvf", the viewer file of each selected mode ("_mode_" and its
// number) or representation ("_Irrep_" and its label) with its listing block, then the final
// structure of all modes, whose positions replace the parent positions in Atom_Par, so that
// every later output of the run shows the distorted structure. Numbers in the names keep all
// their digits. Files go to temporary files renamed over them when complete; one that cannot
// be written is told with Write_Message, and the others, and the positions, are still
// written. False after such a failure.
bool Write_Mode_Structures(Integer n);

// The atoms of phase n (Jbt 6 or -6) at their present positions: each parent position plus,
// for every mode record of its label, coefficient x amplitude x polarisation. Empty for a
// phase outside the job.
std::vector<std::array<Real, 3>> Mode_Moved_Positions(Integer n);

}  // namespace bremtok::engine
