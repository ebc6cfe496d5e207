// Console message routines: information lines, notes, pauses and error reports.
//
// GUI programs link message boxes with the same interface in place of these.
#pragma once

#include <optional>
#include <string_view>

namespace halvane::messages {

// Exit status of a program ended by a fatal error report.
inline constexpr int Fatal_Exit_Status = 1;

// " => " and the whole text (trailing blanks kept) on the unit (6 when absent).
void Print_Info_Line(std::string_view text, std::optional<int> unit = std::nullopt);

// " =>" joined to the trimmed text on the console; a text with "=" first or second is written as it is.
void Print_Note_Line(std::string_view text);

// A line with one blank, the text without a line end, then waits for Enter (end of input counts as Enter).
void Pause_For_Enter(std::optional<std::string_view> text = std::nullopt);

// The trimmed text on the console.
void Print_Plain_Line(std::string_view text);

// The error report; with fatal present and true, the program stops after Enter with a non-zero status.
void Report_Error(std::string_view message, std::optional<int> unit = std::nullopt,
                  std::optional<std::string_view> routine = std::nullopt,
                  std::optional<bool> fatal = std::nullopt);

// Reads one line from the console keyboard; end of input counts as an empty line.
void Wait_For_Enter();

}  // namespace halvane::messages
