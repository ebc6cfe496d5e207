// The reader of the command file (.inp): four-letter keywords into the job, data files opened
// at their line, occupancies from site multiplicities at the end.
#pragma once

#include <span>
#include <string>

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

// Reads the lines of a command file into the job; the first error is reported and ends the
// reading with Run_Error set. Relative data-file names are taken as written (from the
// working directory).
void Read_Command_Lines(Fourier_Job& job, std::span<const std::string> lines);

// Reads the job's open command file to its end (or to the end command) and closes it.
void Read_Command_File(Fourier_Job& job);

}  // namespace bremtok::fourier
