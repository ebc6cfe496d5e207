// Keyword search in line arrays read whole from text files: count the lines, read them,
// then find the first non-comment line holding a keyword and take what follows it.
//
// A search covers lines i to min(n, lines.size()) (1-based). Blank lines and lines whose first
// non-blank character is "!" or the caller's comment character (its first character) are
// skipped. A keyword is a line's first word, whole, case ignored (blanks around the keyword
// aside; a keyword of several words is the line's first words): the CELL of "TITLE an excellent
// cell" is none, nor is CELLS. What follows it, the blanks after it dropped, is the rest. i
// moves to the found line only when the search succeeds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/string_error.h"

namespace halvane::strings {

// Lines of the file, or of the lines before the first one that, left-adjusted, begins with
// the start text (case ignored). A missing file gives 0 without error; a file that cannot be
// opened or read gives 0 with the error pair set.
void Count_File_Lines(std::string_view file_name, int& count,
                      std::optional<std::string_view> start = std::nullopt);

// Reads the first n_lines lines of the file into lines, one per element, cut or padded to
// each element's size() and not adjusted. Clears the error pair; a missing file gives
// "The file <name> does not exist ". An array smaller than n_lines, or a file with fewer
// lines, fills what it can and sets the error pair.
void Read_File_Lines(std::string_view file_name, int n_lines, std::span<std::string> lines);

// Every line of the file in one pass, each cut or padded to length characters (lines is
// emptied first). A missing file or one that cannot be opened leaves it empty, with the error
// pair set by the opening only; a read that fails part-way leaves it empty too, with the pair
// set to io::File_Reading_Problem's message. unended (when given) is set when the last line has
// no line end (io::Ends_Cut judges whether the file was cut inside it).
void Read_All_File_Lines(std::string_view file_name, std::size_t length, std::vector<std::string>& lines,
                         bool* unended = nullptr);

// The same, but a line longer than length is kept whole: only shorter ones are padded.
void Read_All_File_Lines_Whole(std::string_view file_name, std::size_t length, std::vector<std::string>& lines,
                               bool* unended = nullptr);

// Finds the keyword; rest gets the rest of the found line in its own case (blank when not
// found) and i the line number.
void Find_Key_Text(std::span<const std::string> lines, int& i, int n, std::string_view keyword, std::string& rest,
                   std::optional<std::string_view> comment = std::nullopt);

// As Find_Key_Text; with all three number outputs present they are zeroed and the rest of a
// found line is read with GETNUM. i moves on every find, also when GETNUM fails.
void Find_Key_Text_Values(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                          std::string& rest, std::optional<std::span<float>> values = std::nullopt,
                          std::optional<std::span<int>> ivalues = std::nullopt, int* count = nullptr,
                          std::optional<std::string_view> comment = std::nullopt);

// Finds the keyword and reads the rest of its line with GETNUM; rest (when given) gets that
// rest in lower case. i moves only when GETNUM raised no error.
void Find_Key_Values(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                     std::span<float> values, std::span<int> ivalues, int& count,
                     std::optional<std::string_view> comment = std::nullopt, std::string* rest = nullptr);

// Finds the keyword and reads the rest of its line with Get_Values_With_Sigma. i moves only
// when no error was raised.
void Find_Key_Values_Sigma(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                           std::span<float> values, std::span<float> sigmas, int& count,
                           std::optional<std::string_view> comment = std::nullopt);

}  // namespace halvane::strings
