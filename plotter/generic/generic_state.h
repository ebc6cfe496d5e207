// The state of Pendrake's generic graphs mode: the data sets of the file shown (points, names,
// style switches, titles), the lines of the file last read and, for a sequential summary, its
// blocks, quantities and the selections of the curve dialog. Readers fill a copy and put it in
// place only when the whole file has been read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"

namespace bremtok::pendrake {

namespace text = halvane::text;

inline constexpr int Generic_Capacity = 40;  // data sets, names and flags
inline constexpr int Generic_Line_Length = 132;

struct Generic_Graph_State {
    int WindowHandle = 0;
    text::Fixed_Text<5> PlotKind = "polyl";
    int CurveCount = 0;
    std::array<int, Generic_Capacity> PointCounts{};
    std::array<text::Fixed_Text<40>, Generic_Capacity> CurveNames{};
    std::array<bool, Generic_Capacity> LegendFlags{}, ErrorBarFlags{}, MarkerFlags{}, NoLineFlags{};
    text::Fixed_Text<132> GraphTitle, LegendXText, LegendYText;
    text::Fixed_Text<255> CurrentFile;
    // (point, data set), from 1; points beyond a set's count are 0.
    halvane::arrays::Array<float, 2> XValues, YValues, ErrValues;
    std::vector<std::string> FileLines;
    int LineCount = 0;
    std::vector<std::array<int, 2>> BlockTable;  // first and last line of each block
    int BlockCount = 0;
    int PhaseCount = 0;
    std::vector<text::Fixed_Text<50>> QuantityNames;
    int QuantityCount = 0;
    std::vector<int> XSelect, YSelect, ErrSelect, MarkerSelect, LegendSelect;
};
Generic_Graph_State& Generic();

// The start of the mode's data: kind "polyl", no sets, no flags, names and texts blank.
void Reset_Generic_State();
// Frees the file tables of a sequential summary and the lines read (Close and Exit).
void Free_Generic_Tables();
// Data arrays of points x sets, all zero.
void Allocate_Generic_Arrays(Generic_Graph_State& g, int points, int sets);
// The file read as text (bytes of no text refused before any line), each line at most 132
// characters: a longer one is refused, never cut. False with the message when it cannot be
// read, holds no line or holds a longer one.
bool Read_Generic_Text(const std::string& file, halvane::reading::Text_File& f, std::string& message);
// The same lines, each padded to 132 characters.
bool Read_Generic_Lines(const std::string& file, std::vector<std::string>& lines, std::string& message);

// A reader's lines kept in g; false with the message when there are none.
bool Keep_File_Lines(const std::vector<std::string>& lines, Generic_Graph_State& g, std::string& message);
// The number after a keyword in lines first..last and the line that holds it (first when not
// found); false unless exactly one number stands there.
bool One_Key_Number(const std::vector<std::string>& lines, int first, int last, std::string_view keyword, int& value,
                    int& line);

}  // namespace bremtok::pendrake
