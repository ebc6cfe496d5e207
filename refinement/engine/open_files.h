// Opening the files of a job by option code: one table of unit, name rule, status and fallbacks.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Opens the file of option nopf for pattern p and phase (or selector) n. Option 1000 only
// switches the pattern suffix on for the rest of the process. A failure is recorded in
// Job().Error (Error_Flag and Error_Text), never written; an open that succeeds leaves them.
// The listing of option 2 is the one file without an error branch: when it cannot be created
// the program stops.
void Open_Files(Integer nopf, Integer p, Integer n);

// "1 ", "2 ", ..., "16": phase number n in file names (trailing blank trimmed when used).
std::string_view Phase_Number_Text(Integer n);

}  // namespace bremtok::engine
