// The run of Phasemill: command line, list, job-model values, imports and the control file.
#pragma once

#include <string>
#include <vector>

#include "tools/phasemill/file_list.h"

namespace bremtok::phasemill {

// After Init_Job: the job, pattern and phase values of a new single-pattern control file.
void Set_Start_Values(const Phasemill_State& s);

// After the imports: scale, preferred orientation and profile widths of all 16 phase slots,
// and the chi-square shown under the title.
void Set_Final_Values(const Phasemill_State& s);

// The whole run over the command-line words (words[0] is argument 1). Usage errors end through
// the Enter prompt with status 1; a control file that cannot be written ends with status 1.
void Run_Phasemill(const std::vector<std::string>& words);

}  // namespace bremtok::phasemill
