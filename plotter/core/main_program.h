// Pendrake's entry: the start-up in its order (configuration, preferences, the main window, the
// recent files, a file named on the command line) and the message loop routing each message by
// its window; it ends only in Shut_Down.
#pragma once

#include <string_view>

#include "kit/kit.h"

namespace bremtok::pendrake {

[[noreturn]] void Pendrake_Main(int argc, char** argv);

// The start-up without the loop, and one message of the loop, for the tests.
void Start_Up();
void Route_Message(int kind, const kit::Message& message);

// The command-line file as the main program opens it: the quotes taken off, then by its
// extension (prf, pkl; the data extensions, in format when it names one of Data_Format_Names),
// else "ERROR: Unknown Data File format" with the file's name and the extensions read.
void Open_Command_Line_File(std::string_view name, std::string_view format = {});

}  // namespace bremtok::pendrake
