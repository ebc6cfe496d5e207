// Pullscan's driver: the command lines of a run (arguments or instruction file), the log and the
// information file, the numors of each command line read (compressed ones expanded into a
// private temporary directory), grouped into output files and written as patterns or grids.
#pragma once

#include <string>
#include <vector>

namespace bremtok::pullscan {

// args: the process's arguments after the program name. Ends through Wait_And_Stop.
[[noreturn]] void Pullscan_Main(const std::vector<std::string>& args);

// The end prompt, then the program stops with the status.
[[noreturn]] void Wait_And_Stop(int status);

// The decompression command (program and arguments, split into words and run without a
// shell; it writes the expanded numor to its standard output); the default when absent.
void Set_Uncompress_Command(const std::string* command = nullptr);

}  // namespace bremtok::pullscan
