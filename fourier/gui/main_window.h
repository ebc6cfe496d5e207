// Quenmap's main program: the start-up order, the message loop, the command table with its
// command states, and the end of the program with its questions.
#pragma once

#include <optional>

#include "kit/kit.h"

namespace bremtok::quenmap {

// The routines of the commands, the program's own unless a test stands in for one; an empty
// slot does nothing (an empty input dialog counts as cancelled). The graphics window comes later.
struct Quenmap_Routines {
    void (*Input_Data_Dialog)(std::optional<int> tab);  // nullopt: new mode; -1: no tab
    void (*Write_Input_File)();
    void (*Open_Input_File)();
    void (*Print_Fourier_Files)();
    void (*View_Fourier_Output)();
    void (*Graphics_Window)() = nullptr;
    Quenmap_Routines();
};

Quenmap_Routines& Routines();

// Tabs of the input dialog by edit command (Title: -1).
std::optional<int> Edit_Tab(int command);

void Dispatch_Command(int command);
// One message; false when the program ends.
bool Serve_Message(int kind, const kit::Message& message);
// The questions (save the input, save the settings), the last directory written, the kit closed;
// false, with nothing closed, when the save of the input was cancelled or failed.
bool End_Of_Program();
void Main_Loop();

// The whole program from the command line.
void Quenmap_Main(int argc, char** argv);

}  // namespace bremtok::quenmap
