// Plain numeric column files (observed G(r) and the like) read with their header, comment and
// blank lines checked and reported; the release of a pattern's point arrays.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "halvane/base/arrays.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

inline constexpr std::size_t Checked_Line_Length = 100;
inline constexpr int Checked_Line_Warning = 10000;

// Reads the file's data lines into data (rows x columns, data(i, j) column j of row i). Lines
// are cut to 100 characters; a line is blank, a comment (its first character other than a
// blank or control character is "_", ";", "!", "#", the extra comment character, or a letter
// that does not begin a first word "nan", "inf" or "infinity") or data. The first data line fixes
// the number of columns (fields between separators, a blank when none is given); blank and
// comment lines anywhere are skipped. A data line with fewer fields, or a field that is not a
// finite number of single precision, is refused, naming the line: dims (0, columns), no rows.
// A read that fails stops the reading with its message: dims (0, 0). No data line: the warning,
// dims(1) = 0. ok is true when rows were read. A file that cannot be opened stops the program.
void Read_Checked_Data_File(std::string_view file_name, halvane::arrays::Array<float, 2>& data,
                            std::optional<char> separator, std::optional<char> comment, std::array<int, 2>& dims,
                            bool* ok = nullptr);

// The unit on which the file is open for reading; a file that cannot be opened stops the
// program with "Error opening the file: " and its trimmed name.
int Open_Data_File(std::string_view file_name);

// Frees G_Obs, G_Calc, R and Sigma of the pattern.
void Release_Pattern_Points(PDF_Pattern& pattern);

}  // namespace bremtok::pairdist
