// glinkval's kvf file: the names taken from a chosen file, the reader of the file into the input
// model (the structure by the library, the instructions by the front end's own table) and the
// writer of the model, line by line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/glinkval/input_model.h"

namespace bremtok::glinkval {

inline constexpr std::string_view Extra_Atom_Message = "Some atoms have not been read correctly! ... Check the KVF file!";

// Base_Path and Code from a file name: cut at its last "." (a chosen file) or its first (the
// command line); the code is what follows the last separator.
void Derive_Names(std::string_view name, bool first_dot, std::string& base_path, std::string& code);

// The instruction pass over a file's lines (each as the structure reader holds it) into the
// model: the keyword table, the numbers re-written in their formats, the lists bounded by what
// they hold, and every other line kept to be written back. Returns the number of ATOM lines
// beyond the atoms the model holds (each reported by the caller).
int Read_Instruction_Lines(std::span<const std::string> lines, Input_Model& m);

// The records Write_Kvf_Input writes for the model.
std::vector<std::string> Kvf_Records(const Input_Model& m);

// The text of a failed structure read of the file, named: the reader's reason, or that it gave
// no atom (a CIF or a kvf file as cif says).
std::string Read_Failure_Text(std::string_view file, bool cif);
// Its box: false.
bool Report_Read_Failure(std::string_view file, bool cif);

// The folder of a chosen name becomes the current directory, as the selectors ask.
void Enter_Folder_Of(const std::string& name);

void Select_Kvf_File();
// Reads the file named by Base_Path with ".kvf" into the model and shows it; false (nothing
// shown, the model as it was) when there is no name or the file cannot be read (reported).
bool Load_Kvf_File();
// The same for a named file (the file a run has just written).
bool Load_Kvf_Path(const std::string& file);
// The reader proper on the named file; false after a reported failure, which leaves the model as
// it was. The file's lines may be given, already held (none: they are read from the file).
bool Read_Kvf_Input(const std::string& file);
bool Read_Kvf_Input(const std::string& file, const std::vector<std::string>& lines);
// Writes the code's .kvf file whole; false when it could not be written (reported).
bool Write_Kvf_Input();
void Save_Kvf_As();

}  // namespace bremtok::glinkval
