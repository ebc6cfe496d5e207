// A restraints file (RESTR_FILE of Heatwalk and Pairdist): its DFIX, AFIX and TFIX lines and the
// instructions among them, read whole through the reading layer into the lines the instruction
// readers take.
#pragma once

#include <string>
#include <string_view>

#include "halvane/structure/file_lines.h"

namespace halvane::codes {

// The file's lines, each padded to the structure files' width and never cut; "" when it reads,
// else the refusal (missing, unreadable, no text, empty), which names the file. warning gets the
// reading layer's note of a last line without its line end ("" when it has one).
std::string Read_Restraints_File(std::string_view file_name, structure_files::File_Lines_Type& lines, std::string& warning);

}  // namespace halvane::codes
