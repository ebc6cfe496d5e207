// Plain numeric column files (observed G(r) and the like) read with their header, comment and
// blank lines checked and reported; the release of a pattern's point arrays.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "halvane/base/arrays.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

inline constexpr int Checked_Line_Warning = 10000;

// Reads the file's data lines into data (rows x columns, data(i, j) column j of row i), the file
// read whole through the reading layer (bytes of no text refused first); a line is blank, a comment (its first character other than a
// blank or control character is "_", ";", "!", "#", the extra comment character, or, before
// the first data line, a letter that does not begin a first word "nan", "inf" or "infinity") or
// data (first_data_line: the line of the first, 0 for none). The first data line fixes
// the number of columns (fields between separators, a blank when none is given); blank and
// comment lines anywhere are skipped. A data line with fewer fields, or a field that is not a
// finite number of single precision, is refused, naming the file, the line, the column and the
// field as written: dims (0, columns), no rows. No data line: the warning, dims(1) = 0. ok is true
// when rows were read (a last line without its line end is said). A file that cannot be read
// stops the program.
void Read_Checked_Data_File(std::string_view file_name, halvane::arrays::Array<float, 2>& data,
                            std::optional<char> separator, std::optional<char> comment, std::array<int, 2>& dims,
                            bool* ok = nullptr, int* first_data_line = nullptr);

// The unit on which the file is open for reading; a file that cannot be opened stops the
// program with "Error opening the file: " and its trimmed name.
int Open_Data_File(std::string_view file_name);

// Frees G_Obs, G_Calc, R and Sigma of the pattern.
void Release_Pattern_Points(PDF_Pattern& pattern);

}  // namespace bremtok::pairdist
