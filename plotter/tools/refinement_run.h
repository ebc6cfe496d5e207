// The refinement program run from the plot: the control file's probe for a data file, the
// argument vector of the GUI and console builds, and the run that loads the profile it wrote.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace bremtok::pendrake {

// The data file the last run used (the initial name of its selector).
halvane::text::Fixed_Text<512>& Last_Data_File();

// Whether the run names a data file: not for "NPATT" in one of the first four records, nor for
// a "!Job" within six records whose next record's first integer is 2 or 3 in magnitude. A file
// that ends first or a value that is no integer counts as neither. Records count as 256 characters.
bool Probe_Needs_Data_Word(std::span<const std::string> records);
// The same on a file's first records; a file that cannot be read needs one.
bool Control_File_Needs_Data_Word(const std::string& file);

// The GUI build is chosen by a "w" beginning the program's own name (its directory aside).
bool Is_GUI_Build(std::string_view refinement_exe);

// The program and its words, each one element: the GUI build the code and the data word (when
// not blank); the console build behind the prefix's words, with "lprompt" last.
std::vector<std::string> Refinement_Argv(std::string_view refinement_exe, std::string_view console_prefix,
                                         std::string_view suite_path, std::string_view code,
                                         std::string_view data_word);

// Command 40135: a control file chosen, the program run in its folder and waited for, its fresh
// profile file read into the next slot. status 0 when a profile was loaded, else -1.
void Run_Refinement_Program(int& status);

}  // namespace bremtok::pendrake
