// Free-format data-line reader: turns a column-free data line into a fixed-column read format.
//
// Given a descriptor of the fields expected on a line ("4iff": a word of at most 4 characters,
// an integer and two reals), FindFMT reads the next data line of a unit, skipping comment and
// empty lines, checks every field and builds the read format whose widths end exactly where
// each field ends ("(a3,i3,f8.0,f7.0)"). The caller reads the values with io::Read_Internal.
// Failures are left in the module variables below, never printed and never thrown.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"

namespace halvane::strings {

inline constexpr int FindFMT_Max_Message_Lines = 5;
inline constexpr std::size_t FindFMT_Message_Length = 132;

// Ready-to-print report lines: Lines[0] to Lines[Count - 1] are in use (a sixth line is dropped).
struct FindFMT_Message_Record {
    int Count = 0;
    std::array<text::Fixed_Text<FindFMT_Message_Length>, FindFMT_Max_Message_Lines> Lines;
};

// 0 after a successful call, -1 at end of file, -(100 + s) after a read failure with status s,
// 1 to 12 for descriptor and line errors. Reset at every FindFMT call.
inline int FindFMT_Error_Code = 0;
// Lines of the current file consumed so far (data, comment and empty lines).
inline int FindFMT_Line_Count = 0;
inline FindFMT_Message_Record FindFMT_Messages;

// Reads the next data line from unit (unit <= 0: the line is given in line and nothing is read)
// and builds its read format for the descriptor. Characters of the descriptor, case ignored:
// I integer, F real, 1-9 a word of at most 1-9 characters, A-E a word of at most 10-14.
// line keeps its declared length (size()); a read line is left-adjusted, cut or padded to it.
// format keeps its declared length and receives "(...)" from its first column; after a
// failure it holds what was built so far. With echo_unit present and positive, every line
// read from the file is echoed to it (trimmed).
void FindFMT(int unit, std::string& line, std::string_view descriptor, std::string& format,
             std::optional<int> echo_unit = std::nullopt);

// The columns of a field FindFMT_Fields found in its line: the first (0-based) and the width, 0
// for a field the line ran out before (FindFMT reads blank columns there: zero or a blank word).
struct FindFMT_Field {
    std::size_t First = 0;
    std::size_t Width = 0;
};

// FindFMT with the columns of each field in place of the read format: the same lines read, the
// same codes, reports and line count as FindFMT with a format long enough. A number field k read
// as "iW" or "fW.0" (W its width) gives what FindFMT's format reads; a word field holds the word
// alone, without the blanks before it. More fields than fields.size() is code 9; after a failure
// the fields before the failing one hold their columns.
void FindFMT_Fields(int unit, std::string& line, std::string_view descriptor, std::span<FindFMT_Field> fields,
                    std::optional<int> echo_unit = std::nullopt);

// Starts a new file: the line count becomes n (0 when absent) and the message record is emptied.
void Reset_FindFMT(std::optional<int> n = std::nullopt);

// Counts n lines of the same file read by other means, so later reports give the right line.
void Add_FindFMT_Lines(int n);

// The end-of-file report of a unit (code -1 and its line), for readers that met the end of the
// file in a line they read themselves.
void Set_FindFMT_End_Of_File(int unit);

// Writes the first report lines for FindFMT_Error_Code: the error text, the quoted line and,
// for position >= 1 (1-based column in line), a caret under that column.
void FindFMT_Error_Message(std::string_view line, int position);

}  // namespace halvane::strings
