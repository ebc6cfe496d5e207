// The walk every instruction reader makes: the instruction lines of a range, and the keyword
// groups of a fix or vary line handed on one by one until one fails.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/structure/file_lines.h"

namespace halvane::codes {

// visit(line, key): line as Instruction_Line gives it, key its first four characters lower-cased;
// false ends the walk.
using Instruction_Visit_Fn = std::function<bool(std::string& line, std::string_view key)>;

// Left_Adjusted: a line's leading blanks are removed before it is read; As_Written: a line that
// begins with a blank is no instruction (the gfix and gvary lines).
enum class Line_Start { Left_Adjusted, As_Written };

// Lines first..last of lines that hold an instruction, in order, until visit returns false.
// Clears Codes_Error first; with a file named, the message of an error visit set begins with the
// file's line and ends with the line as written.
void Walk_Instruction_Lines(const structure_files::File_Lines_Type& lines, int first, int last, Line_Start start,
                            const Instruction_Visit_Fn& visit, std::string_view file = {});

using Group_Split_Fn = std::function<void(std::string_view text, std::span<std::string> groups, int& n)>;

// The groups split cuts rest into (at most Max_Code_Groups), each to read in turn; false as
// soon as Codes_Error is set, by the split or by a group.
bool Read_Line_Groups(std::string_view rest, const Group_Split_Fn& split, const std::function<void(std::string&)>& read);

}  // namespace halvane::codes
