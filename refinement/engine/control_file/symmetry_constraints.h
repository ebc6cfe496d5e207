// The symmetry constraints on the refinement codes, applied once the control file is read.
#pragma once

namespace bremtok::engine {

// Applies the space-group constraints and the VARY/FIX/SAME lines of the phases to the
// refinement codes of the job; with debug true it also writes the code's "_debug.inf" file.
void Symmetry_Constraints(bool& debug);

}  // namespace bremtok::engine
