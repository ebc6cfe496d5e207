// The pattern files of the control file: data-file and resolution-file names, the background
// and region counts, and the output options with the profile intensity file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// After the job lines: the data-file name of each pattern (multi-pattern layout), the job-kind
// overrides, the resolution-file names, the checks of Nba and Nex and the resolution files.
// False on a reading error (Read_Error_Code) or a resolution file that failed (Error_Flag).
bool Read_Pattern_Files();

// Whether a run opens pattern m's data file: not for a calculation of integrated intensities
// (Cry 4), a Laue pattern (its files are named in its own block) or a calculated powder
// pattern (Job other than 4 and -1 to 1). Only those files must exist when the job is read.
bool Reads_Data_File(const Job_Model& job, Integer m);

// A relative name the control file gives: the working folder's file when it exists there, else
// the control file's folder's when it exists there (the name with that folder before it), else
// as given. ext completes the name for the test only.
std::string Beside_Control_File(std::string_view name, std::string_view ext = {});

// The integrated-intensity file of a phase of pattern m that a pattern without a file of its
// own reads: the code, the phase number, the pattern's suffix and ".int".
std::string Integrated_Phase_File(Integer m, Integer phase);

// The output-option line(s), each pattern's profile intensity file name, the request of
// Read_Control_File and the overrides of search, single-crystal and sequential jobs.
bool Read_Output_Options(std::optional<Integer> request);

}  // namespace bremtok::engine
