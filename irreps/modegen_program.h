// The representation-analysis program: input code, files, reading and the end of the run.
#pragma once

#include <string>
#include <vector>

namespace bremtok::irreps {

// The output base of an input name: the text before the last "." that follows the last
// directory separator (the whole name when there is none).
std::string Output_Code(const std::string& file_name);

// The body of Modegen (run inside program::Run_Program): words are the command-line arguments.
void Modegen_Main(const std::vector<std::string>& words);

}  // namespace bremtok::irreps
