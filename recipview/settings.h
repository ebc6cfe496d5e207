// Latview's settings file (latv.set, LatV.set on Windows) with the last working directory, and
// its command line, which only sets the working directory.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace bremtok::latview {

// The settings file's full name: on Windows in the suite directory (or the working directory),
// elsewhere HOME/.bks; blank when HOME is unset, so that nothing is read or written.
std::string Settings_File_Name(bool writing);

// The values of the "lastd" lines (first five letters, any case) behind their first "=", in
// order; each line whole and left-adjusted, "!" and empty lines skipped.
std::vector<std::string> Last_Directories(std::span<const std::string> lines);

// Reads the settings file and enters each last directory it names.
void Read_Settings();
// Writes the working directory whole (creating .bks), then goes back to the start directory.
void Write_Settings();
// The first word of the command line: its directory becomes the working directory.
void Read_Command_Line();

}  // namespace bremtok::latview
