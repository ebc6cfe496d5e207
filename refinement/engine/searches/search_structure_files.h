// The structure files particular to the annealing: the viewer snapshot of a symmetry-mode phase
// and the magnetic frames of the frame file.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The whole viewer file of phase (Jbt 6 or -6) at its present mode amplitudes, on the open
// unit: title, group, cell, box, one line per atom and the atoms' bond, connection and
// polyhedron requests. Nothing for a phase without atoms. False when a line could not be written.
bool Write_Search_Structure(Integer phase, int unit);

// Starts a run: every phase writes its operator header again before its next frame.
void Reset_Search_Magnetic_Frames();

// Appends one frame of magnetic phase (|Jbt| 1, 5 or 10), whose atoms follow atom_offset atoms
// of the job, to the open unit: every distinct image of each moment-carrying atom with its
// moment and phase, after the operator header on the phase's first call. The operators and
// magnetic-matrix codes are copied then (with the inverted half of a centric group) and the
// job model is left as it was. False, with a message and nothing written, when the operators
// would pass 192; false too when a line could not be written.
bool Write_Search_Magnetic_Structure(Integer phase, Integer atom_offset, int unit);

}  // namespace bremtok::engine
