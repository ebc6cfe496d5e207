// Program stops: a fatal stop in library code unwinds to the program's main, which closes every unit.
#pragma once

#include <functional>

namespace halvane::program {

// Thrown by Stop_Program; only Run_Program (a program's main) catches it.
struct Program_Stop {
    int status;
};

// Ends the program: flushes and closes every unit on the way out, exit status as given.
[[noreturn]] void Stop_Program(int status);

// Runs a program's body; returns the exit status (0, or the status of a stop). Every unit is
// flushed and closed at the end, also after a stop or an exhausted memory.
int Run_Program(const std::function<void()>& body);

}  // namespace halvane::program
