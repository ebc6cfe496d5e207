// The sequential mode: one control file refined against a numbered series of data files.
#pragma once

#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The command line after its first word (cyc or seq), or a blank text to ask for everything.
// Returns the number of jobs whose cycles stopped abnormally.
int Sequential_Mode(std::string_view command);

// The console line of one job: the data file from column 6 and its chi-square from column 60
// (a longer name is overwritten there), or, multi-pattern, the job's number and chi-square.
std::string Sequential_Summary_Line(std::string_view name, bool multi, Integer count, Real chi2);

}  // namespace bremtok::engine
