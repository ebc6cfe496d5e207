// The COMMANDS block of a phase and the reflection files its FILE_HKL lines name.
#pragma once

namespace bremtok::engine {

// The optional COMMANDS block after the name line of phase ph: the command lines kept, their
// keywords applied. Without the block the line read is stepped back for the phase flag line.
// Before phase 1 the job-wide command results (content list, domain records) are cleared, and
// each phase starts from cleared command results of its own. Failures through Job_Error.
void Read_Phase_Commands(int ph);

// The FILE_HKL lines among the kept commands of phase ph into Hkl_File(ph, pattern).
void Read_Hkl_File_Commands(int ph);

}  // namespace bremtok::engine
