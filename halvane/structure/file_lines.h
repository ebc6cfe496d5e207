// A text file held in memory as lines, the form every structure-file reader works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

inline constexpr std::size_t File_Line_Length = 256;

// Lines[k] is line k+1, blank-padded or cut to 256 characters; Num_Lines == Lines.size().
struct File_Lines_Type {
    std::int32_t Num_Lines = 0;
    std::vector<std::string> Lines;
};

// Frees the record and fills it with the lines of the file (trailing carriage returns off).
// An empty file, and one that does not exist, leave the record empty with the error
// "The file <name> contains nothing".
void File_To_Line_List(std::string_view file_name, File_Lines_Type& file);

}  // namespace halvane::structure_files
