// The job driver: one job from its control file to its final output and end date.
#pragma once

#include <optional>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Mode 1 reads the refined copy (code.new), any other mode the control file (code.pcr). The
// request goes to Read_Control_File as given. A fatal condition (a file that cannot be opened,
// a reading error) ends the program through Error_Stop; the function returns after a whole job,
// false when its cycles stopped abnormally (a singular matrix, divergence).
bool Run_Job(Integer mode, std::optional<Integer> request = std::nullopt);

}  // namespace bremtok::engine
