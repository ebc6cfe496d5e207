// The lines of a text file Quenmap reads whole (settings, last directory, density maps).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bremtok::quenmap {

// False, with lines empty, when the file cannot be opened for reading.
bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines);

// The text with its leading blanks removed and, when width is given, cut to width first.
std::string Left_Adjusted(std::string_view text, std::size_t width = std::string::npos);

}  // namespace bremtok::quenmap
