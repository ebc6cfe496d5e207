// Numor files in the data tree: the path of a numor by number, instrument, year and cycle,
// compressed numors expanded into the temporary directory, the cycle walk, and the line
// layout of a frame numor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"

namespace halvane::patterns {

// Program and arguments (blank-separated words, run without a shell) that write the expanded
// numor to standard output; the compressed file is added as one further argument.
inline text::Fixed_Text<512> Decompress_Command;
inline constexpr std::string_view Default_Decompress_Command = "7z e -y -so";

// path: the file to read (the expanded copy of a compressed numor); tree_path: the file found
// in the tree. Both blank when the numor is not found, or refused: a numor outside 0..999999,
// an instrument name holding a separator or "..", an expansion that failed.
void Get_Numor_Path(int numor, std::string_view instrument, std::string& path, std::optional<int> year = std::nullopt,
                    std::optional<int> cycle = std::nullopt, std::string* tree_path = nullptr);

// The next cycle directory going back in time ("083"); blank past the oldest cycle.
void Next_Year_Cycle(std::string& code, std::optional<bool> restart = std::nullopt);

void Set_Decompress_Command(std::string_view command);

// A numor is compressed when its name ends in ".Z" (trailing blanks aside); a ".Z" elsewhere in
// the path, as in a folder "exp.Zn2", does not count.
bool Is_Compressed_Numor_Name(std::string_view path);

// Runs the decompression command (the default when blank) on the compressed file, its output
// written to target; false, with no target left behind, when it fails.
bool Expand_Compressed_File(std::string_view compressed, std::string_view target);

// Header lines before the first frame marker and lines of one frame, marker included; the
// file stays open on its unit.
void Get_Numor_Frame_Layout(std::string_view file_name, int& header_lines, int& frame_lines);

}  // namespace halvane::patterns
