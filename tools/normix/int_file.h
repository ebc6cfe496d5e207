// Normix's integrated-intensity file (.int) in each of its layouts, the domain averaging, the
// twin-domain lines and the summary of the run.
#pragma once

#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Writes the .int lines of every group on job.int_unit (twin rejections on job.rej).
void Write_Int_File(Normix_Job& job);

// The end-of-run figures on the .out file and then the console.
void Write_Summary(const Normix_Job& job);

}  // namespace bremtok::normix
