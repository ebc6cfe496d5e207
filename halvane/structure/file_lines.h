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

// Lines[k] is line k+1, blank-padded to 256 characters and never cut (a longer line is kept
// whole); Num_Lines == Lines.size(). Unended: the last line had no line end in the file.
struct File_Lines_Type {
    std::int32_t Num_Lines = 0;
    std::vector<std::string> Lines;
    bool Unended = false;
};

// Frees the record and fills it with the lines of the file (trailing carriage returns off),
// read through the reading layer: bytes of no text refuse the file before any line is read
// ("The file <name> is not a text file ..."). An empty file, and one that cannot be read, leave
// the record empty with the error io::Nothing_Read_Message gives ("The file <name> contains
// nothing", or why it cannot be read).
void File_To_Line_List(std::string_view file_name, File_Lines_Type& file);

// The same into lines of at least width characters (each padded, never cut), and whether the last
// line had no line end; false, with the error set as above, when the file gives no line.
bool Read_Whole_Lines(std::string_view file_name, std::size_t width, std::vector<std::string>& lines, bool& unended);

// A line padded to at least width characters, never cut.
std::string Whole_Line(std::string_view line, std::size_t width = File_Line_Length);

// For a reader that holds a line, left-adjusted, in width characters: whether its text, trailing
// blanks off, runs past that width.
bool Runs_Past(std::string_view line, std::size_t width);

// The refusal of such a line, or of a text of it too long for its field of width characters:
// " => Line <line> of <file> holds more than <width> characters: it is not read cut" (without
// " of <file>" for a blank name).
std::string Line_Too_Long(int line, std::string_view file_name, std::size_t width);

}  // namespace halvane::structure_files
