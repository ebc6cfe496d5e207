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
// the open unit in the layout of mode (a magnetic block closes the magnetic and combined
// layouts and is the whole of an appended one); neither opens nor closes the unit. Refused,
// with a message and nothing written: a phase, atoms or a mode outside the job's tables. False
// when refused or when a line could not be written.
bool Write_Phases_VSR(Integer iph, Integer natoff, Integer unit, Integer mode);

// The files written after a cycle when Ls2 of pattern 1 is 5: for every phase the file named by
// the job code, the phase number (all its digits) and ".vsr", on unit 130 + phase. A magnetic
// phase (|Jbt| 1 or 5) linked to an earlier phase by "magph" and its number in that phase's name
// is appended to its file; one whose linked phase has no file open gets a file of its own. Each
// file goes to a temporary file beside it and is renamed over it when complete, after the
// blocks appended to it; a file that cannot be opened or written is reported with
// Write_Message (Job_Error is left alone: the run goes on) and left as it was; the others are
// still written. False after any such failure.
bool Write_Cycle_Viewer_Files(Integer cycle);

// The same files at the end of the run, for every phase but profile-matching phases (|Jbt| 2
// or 3) and phases with Jvi 1 or 2; a mode phase (Jbt -6) takes the combined layout here.
bool Write_Final_Viewer_Files();

}  // namespace bremtok::engine
