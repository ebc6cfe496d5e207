// The file Quenmap works on: the one named on its command line and the one Open chooses, each
// split into directory, name and code, classified by kind and made the working directory's.
#pragma once

namespace bremtok::quenmap {

// Code_Name split into directory, name and code; a missing file: "Input Control File Not
// Found", an unknown kind (the three characters after the first "."): "Input file type is
// unknown", each with Error_Flag. Work_Dir becomes the file's directory, made current.
void Check_Argument_File();

// Open: the selector, then the chosen file as the argument is, read (a command file) or loaded
// (a map); the command states and the status bar follow what was opened.
void Open_Input_File();

// The command file of Check_Argument_File or Open read into the model, its commands enabled and
// its name in the status bar; false (with its box and Error_Flag) when it cannot be read.
bool Open_Command_File();

}  // namespace bremtok::quenmap
