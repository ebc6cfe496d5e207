// Quenmap's main program: the start-up order, the message loop, the command table with its
// command states, and the end of the program with its questions.
#pragma once

#include <optional>

#include "kit/kit.h"

namespace bremtok::quenmap {

// The commands whose routines later parts of the program fill; an empty slot does nothing
// (an empty input dialog counts as cancelled).
struct Quenmap_Routines {
    void (*Input_Data_Dialog)(std::optional<int> tab) = nullptr;  // nullopt: new mode; -1: no tab
    void (*Write_Input_File)() = nullptr;
    void (*Open_Input_File)() = nullptr;
    void (*Print_Fourier_Files)() = nullptr;
    void (*View_Fourier_Output)() = nullptr;
    void (*Graphics_Window)() = nullptr;
};

Quenmap_Routines& Routines();

// Tabs of the input dialog by edit command (Title: -1).
std::optional<int> Edit_Tab(int command);

void Dispatch_Command(int command);
// One message; false when the program ends.
bool Serve_Message(int kind, const kit::Message& message);
// The questions (save the input, save the settings), the last directory written, the kit closed.
void End_Of_Program();
void Main_Loop();

// The whole program from the command line.
void Quenmap_Main(int argc, char** argv);

}  // namespace bremtok::quenmap
