// The structure files of the 3D viewer (.vsr): the lines of one phase, and the files of a pass over the phases.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Layouts of Write_Phases_VSR; a mode n >= 1 appends the magnetic block of the phase to the file
// of phase n (open on unit 130 + n).
inline constexpr Integer Vsr_Nuclear = 0;
inline constexpr Integer Vsr_Magnetic = -1;
inline constexpr Integer Vsr_Combined = -10;

// Writes the lines of phase iph, whose atoms are job atoms natoff + 1 to natoff + Nat(iph), to
// the open unit in the layout of mode; neither opens nor closes the unit. Only the nuclear
// layout is written in this version: the other modes hold the magnetic block, which is not
// built yet, and are refused with a message, writing nothing. Also refused, with a message: a
// phase or atoms outside the job's tables. False when refused or when a line could not be
// written.
bool Write_Phases_VSR(Integer iph, Integer natoff, Integer unit, Integer mode);

// The files written after a cycle when Ls2 of pattern 1 is 5: for every phase the file named by
// the job code, the phase number (all its digits) and ".vsr", on unit 130 + phase; magnetic
// phases (|Jbt| 1, 5, 10) are skipped, with a message in cycle 1 only. Each file goes to a
// temporary file beside it and is renamed over it when complete; a file that cannot be opened
// or written is reported with Write_Message (Job_Error is left alone: the run goes on) and left
// as it was; the others are still written. False after any such failure.
bool Write_Cycle_Viewer_Files(Integer cycle);

// The same files at the end of the run, for every phase but profile-matching phases (|Jbt| 2
// or 3) and phases with Jvi 1 or 2; magnetic phases (|Jbt| 1, 5, 10 and Jbt -6, whose file at
// the end holds its magnetic moments) are skipped with a message.
bool Write_Final_Viewer_Files();

}  // namespace bremtok::engine
