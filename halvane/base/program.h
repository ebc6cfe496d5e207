// Program stops: a fatal stop in library code unwinds to the program's main, which closes every unit.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace halvane::program {

// Thrown by Stop_Program; only Run_Program (a program's main) catches it.
struct Program_Stop {
    int status;
};

// Ends the program: flushes and closes every unit on the way out, exit status as given.
[[noreturn]] void Stop_Program(int status);

// Runs a program's body; returns the exit status (0, or the status of a stop). The handlers of
// the ending signals and of the file-size limit come first (io::Install_Ending_Handlers: a write
// past the limit fails as on a full disk, a TERM, INT or HUP removes the temporaries of the files
// being written whole). Every unit is flushed and closed at the end, also after a stop or an
// exhausted memory; after a stop with a non-zero status (or an exhausted memory) a file still
// being written whole is dropped, so that the file of an earlier run stays as it was (a listing
// is kept when its writes were whole: it tells why). A run in which a write on a file failed ends
// with status 1 (at least), each such file named on the console with the system's reason.
int Run_Program(const std::function<void()>& body);

// For a program about to say that it ended normally: every unit is flushed, and the files whose
// writes failed and that no message named yet are named on the console. True when any write of
// the run failed; the Stop form then stops the program with status 1.
bool Writes_Failed();
void Stop_If_Writes_Failed();

// The suite's version, the same for every program.
std::string_view Suite_Version();

// The words every program answers before it reads its command line: --help or -h prints the
// program's usage lines, --version its name and the suite's version; the program then stops
// with status 0, having read and written no file. Any other command line returns here.
void Answer_Usage_Words(std::string_view program, std::span<const std::string> words,
                        std::span<const char* const> usage_lines);
void Answer_Usage_Words(std::string_view program, int argc, char** argv, std::span<const char* const> usage_lines);

}  // namespace halvane::program
