// The results of a least-squares cycle: every refined quantity of the model moved by its shift,
// with the repairs of values that left their range, and the cycle's blocks of the listing (.out,
// unit 7), summary (.sum, unit 8) and results (.rpa, unit 2) files. Results_Of_Cycle, the
// driver, is declared with the other routines the cycles call (cycle_stages.h); these are its
// sections, in the order it runs them.
#pragma once

#include "refinement/engine/parameter_shifts.h"

namespace bremtok::engine {

// The phase carries moments: |Jbt| 1 or 5, Jbt -6, |Jbt| 10 with Isy 2, or |Jbt| 10 or 15 with
// magnetic rotation matrices.
bool Has_Magnetic_Part(Integer phase);

// The phase's header blocks, then per atom the positions, B, occupancy and (for phases without
// moments) slots 6 to 8, moved with R_at and listed; atoms of the phase follow atom_offset.
void Phase_Atom_Results(Integer phase, Integer atom_offset, Cycle_Results_State& s);

// The phase's profile, cell and scale slots in the pattern with R_pr, the repairs of values out
// of their range (each reported on the console and in the listing), the direct cell with
// deviations, volume and rebuilt cell record, and the phase's profile blocks of the listing,
// summary and results files.
void Phase_Pattern_Results(Integer pattern, Integer phase, Cycle_Results_State& s);

// The pattern's global slots with R_gl: wavelengths, working instrument constants and
// microabsorption repairs kept in step, the pattern's block of the three files and its
// agreement factors.
void List_Pattern_Globals(Integer pattern, Integer cycle, Cycle_Results_State& s);

}  // namespace bremtok::engine
