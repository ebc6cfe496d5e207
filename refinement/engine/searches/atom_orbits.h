// One crystal frame of the annealing's frame file: the orbit of every atom of a phase under its
// space group, one position a line; the species and label only in the run's first frame.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr int Orbit_Max = 192;

// Starts a run: the next frame carries the species and labels again.
void Reset_Atom_Orbit_Labels();

// Writes the frame to the open unit; false (nothing more written, the reason given) when an
// orbit would pass Orbit_Max positions.
bool Write_Atom_Orbits(Integer phase, Integer atom_offset, int unit);

}  // namespace bremtok::engine
