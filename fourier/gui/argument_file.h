// The file named on Quenmap's command line: its directory, code, name and kind.
#pragma once

namespace bremtok::quenmap {

// Code_Name split into directory, name and code; a missing file: "Input Control File Not
// Found", an unknown kind (the three characters after the first "."): "Input file type is
// unknown", each with Error_Flag. Work_Dir becomes the current directory.
void Check_Argument_File();

}  // namespace bremtok::quenmap
