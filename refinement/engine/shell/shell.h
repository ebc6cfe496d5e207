// The main program of brk2k: its command line, the prompt loop and the banner.
#pragma once

#include <array>
#include <span>
#include <string>

namespace bremtok::engine {

// The eight banner lines of the program (the platform line chosen by OS_Tag of the job model).
std::array<std::string, 8> Banner_Lines();

// Runs the program on its command-line words (without the program name): a first word starting
// with cyc or seq selects the sequential mode; otherwise the code, the data file and lprompt or
// a log-file name; no words ask for the code and loop. Ends through a stop: status 0 after
// " => END", non-zero after a fatal error.
[[noreturn]] void Main_Program(std::span<const std::string> words);

}  // namespace bremtok::engine
