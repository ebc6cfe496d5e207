// The line scanning of the vendor formats (UXD, PANalytical key lines, XRDML tags) shared by the
// pattern module's readers and the refinement engine's: each reader keeps its own rules and messages.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/reading.h"

namespace halvane::patterns {

// ---- Socabim UXD ---------------------------------------------------------------------------

// The line that ends a UXD heading: counts or count rates, with or without an angle column.
enum class Uxd_Marker { None, Counts, Cps, Theta_Counts, Theta_Cps };

// The marker a line starts with ("_COUNTS", "_CPS", "_2THETACOUNTS", "_2THETACPS").
Uxd_Marker Uxd_Data_Marker(std::string_view line);

inline bool Uxd_Angle_Column(Uxd_Marker m) { return m == Uxd_Marker::Theta_Counts || m == Uxd_Marker::Theta_Cps; }

// The separator of a data line: a tab, else ";", else ",", else a blank.
char Uxd_Separator(std::string_view line);

// The words of a data line whatever separates them: blanks and tabs in any mix, and ";" or ","
// with blanks around them. Two of ";" "," in a row hold an empty word (a missing value); one
// closing the line adds none.
std::vector<std::string_view> Data_Words(std::string_view line);

// What the words of a data line gave as numbers.
enum class Row_Read { Numbers, Not_A_Number, Not_Finite };

// The word of a data line that did not read: its place (from 0), the word as written, and why in
// the reading layer's words ("is not a number", "is not a finite number", ...).
struct Bad_Word {
    std::size_t index = 0;
    std::string_view word;
    std::string why;
};

// The words of a data line (Data_Words) as numbers, each read as the fixed column of the format
// would read it: word k with decimals[k] implied digits when it holds no point (the last entry
// for the words past them), through the reading layer. Stops at the first word that is not a
// finite number the program holds (bad, when given, tells which and why).
Row_Read Row_Values(std::string_view line, std::span<const int> decimals, std::vector<float>& values,
                    Bad_Word* bad = nullptr);
// The same with word k held to ranges[k] (the last entry for the words past them).
Row_Read Row_Values(std::string_view line, std::span<const int> decimals, std::span<const reading::Range> ranges,
                    std::vector<float>& values, Bad_Word* bad = nullptr);

// The values of a JCP data line, an angle (with angle_decimals implied digits) and at least due
// counts (at most five, with three), by words as Row_Values reads them; a line in the file's own
// columns, (f9.d,1x,5f11.3), whose fields run together (a count that fills its eleven) is read by
// those columns.
Row_Read Jcp_Row(std::string_view line, std::size_t due, int angle_decimals, std::vector<float>& values,
                 Bad_Word* bad = nullptr, const reading::Range& angle_range = {});

// The words of a line where only the blank separates.
std::size_t Count_Blank_Words(std::string_view line);

// ---- PANalytical key lines -----------------------------------------------------------------

// The value of a key line: from column (1-based) to the last non-blank character, or to two
// before it (UDF's closing ",/"); empty when that holds nothing.
std::string_view Key_Value_Text(std::string_view line, std::size_t column, bool two_before = false);

// ---- XRDML ---------------------------------------------------------------------------------

inline constexpr std::string_view Xrdml_Axis_Tag = R"(<positions axis="2Theta" unit="deg">)";
inline constexpr std::string_view Xrdml_Scan_Tag = R"(<intensities unit="counts">)";
inline constexpr std::string_view Xrdml_Scan_End = "</intensities>";

// Lines of unit holding the scan tag before "</xrdMeasurement>"; the unit is rewound after.
std::size_t Count_Xrdml_Scans(int unit);

// The text between the end of tag and the next close on the line; false when either is missing.
bool Text_Between(std::string_view line, std::string_view tag, std::string_view close, std::string_view& value);

}  // namespace halvane::patterns
