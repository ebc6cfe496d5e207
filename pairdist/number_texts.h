// Numbers and texts of the pair-distribution program's text module: a number read from a text
// with a status, a value written with the caller's edit descriptors, "name = value" lines with
// the value shortened, and the next meaningful line of a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bremtok::pairdist {

// Statuses of Text_To_Value besides 0 and the free-format read's own (negative: no value, as
// in a blank text or a null value such as ","; positive: the first field is not a number).
inline constexpr int Value_Exponent_Without_Digit = 3;  // an E or e, and the text ends in no digit
inline constexpr int Value_Out_Of_Range = 15;           // the target is not assigned

// Reads the first blank- or comma-separated field of the text as a number, through a 64-bit
// real for the other kinds: SP refuses |x| above the largest float, I4 |x| above 2147483647,
// I8 |x| from 2^63 on and both integers NaN; integers are rounded halves away from zero.
// The target is assigned only with status 0.
void Text_To_Value_DP(std::string_view text, double& value, int& status);
void Text_To_Value_SP(std::string_view text, float& value, int& status);
void Text_To_Value_I8(std::string_view text, std::int64_t& value, int& status);
void Text_To_Value_I4(std::string_view text, std::int32_t& value, int& status);

// Writes the value into the text (its declared length) with the format "(" descriptors ")",
// at most 80 characters, through the format engine, and left-adjusts it. Returns 0, or the
// engine's status (a bad format, a descriptor of another kind, a record longer than the
// text); the text is then blank. A value too wide for its field gives asterisks and status 0.
int Format_Value_DP(double value, std::string& text, std::string_view descriptors);
int Format_Value_SP(float value, std::string& text, std::string_view descriptors);
int Format_Value_I8(std::int64_t value, std::string& text, std::string_view descriptors);
int Format_Value_I4(std::int32_t value, std::string& text, std::string_view descriptors);

// Writes " name = value" on the unit: the value as Format_Value gives it in 32 characters,
// shortened by Strip_Trailing_Zeros. Returns 0, or the status of Format_Value (nothing is then
// written) or of the write.
int Write_Value_Line_DP(int unit, std::string_view name, double value, std::string_view descriptors);
int Write_Value_Line_SP(int unit, std::string_view name, float value, std::string_view descriptors);
int Write_Value_Line_I8(int unit, std::string_view name, std::int64_t value, std::string_view descriptors);
int Write_Value_Line_I4(int unit, std::string_view name, std::int32_t value, std::string_view descriptors);

// Drops the trailing zeros of a number text with a point, keeping one after the point
// (1.000E+02 becomes 1.0E+02); a text without a point stays as it is.
void Strip_Trailing_Zeros(std::string& text);

// Reads records until one holds something other than a comment ("!" to its end) and blanks;
// line gets it left-adjusted, cut before its "!" and cut or padded to line's length. Returns
// through status 0, or the read's status (end of file, a read error) with line unchanged.
void Read_Data_Line(int unit, std::string& line, int& status);

}  // namespace bremtok::pairdist
