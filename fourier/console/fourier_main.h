// The run of the console Fourier-map program: command line, names, the seven steps under one
// error flag, the exports, the banners and the closing of the job's files.
#pragma once

#include <span>
#include <string>

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

// Reads the command line (prompting on the console when it is empty) and derives the names;
// Run_Error when there is no command file or too many words.
void Read_Command_Line(Fourier_Job& job, std::span<const std::string> words);

// The names of a command file and an optional listing: a point is looked for in the base name
// only, so a directory such as "../run/" keeps its own points.
void Derive_File_Names(Fourier_Job& job, const std::string& command_file, const std::string& listing);

// The whole program on one job; the exit status is 0 after a run without error, else 1.
int Fourier_Main(Fourier_Job& job, std::span<const std::string> words);

}  // namespace bremtok::fourier
