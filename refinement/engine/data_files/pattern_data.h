// The observed-pattern reader of the run set-up: dispatch by format code, the finishing common to
// every format, and the pieces the format readers share.
#pragma once

#include <algorithm>
#include <span>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the observed pattern of pattern n (1..N_Patterns) from its data file on unit 4 by its
// format code Ins, then closes the file or keeps it open for the next pattern that names the
// same file, thins the points by Ste, sets Ymax, clears YC and adds one abscissa past the last
// point. Every failure stops the run through Error_Stop; a format code that cannot be read yet
// stops it too, never leaving an empty pattern.
void Read_Pattern_Data(Integer n);

// ---- Shared by the format readers ----------------------------------------------------------

// Stops the run through Error_Stop with the text (the run-set-up's error path).
[[noreturn]] void Data_Stop(std::string_view text);

// Stops the run on a data line of the file on unit 4: " => <format> intensity file <name>: <what>
// at line <line>".
[[noreturn]] void Data_Line_Stop(std::string_view format, std::string_view what, int line);

// When m points exceed MaxPOINT: the two-line " => Program can handle" report to the listing and
// the console, then a stop with " Too many points ". Otherwise nothing.
void Check_Point_Capacity(Integer m);

// Whether the last Read_Pattern_Data stopped on that capacity (its file read as its layout).
bool Stopped_At_Point_Capacity();

// The line that tells how to give MaxPOINT = rows in a bremtok.dim.
std::string Max_Point_Remedy(Integer rows);

// The variance of an observed count y without a sigma of its own: |y|, at least 1 (a zero or
// negative count is an observation, not a point of huge weight).
inline Real Count_Variance(Real y) { return std::max(std::abs(y), 1.0f); }

// When count points of pattern n are negative: the count to the listing and the console.
void Report_Negative_Points(Integer n, Integer count);

// " Error reading a profile DATA file:", the FindFMT report lines, then a stop with
// " Program interrupted".
[[noreturn]] void FindFMT_Failure_Stop();

// The DATT record of pattern n on the run-summary file (unit 2) when Rpa is positive.
void Write_DATT_Record(Integer n);

// A heading line holding "TSAMP": the first number after it is TSAMP(n) (0 when unreadable).
void Apply_TSAMP_Keyword(std::string_view line, Integer n);

// Column n (1..MaxPOINT rows) of a per-point table, for the spline and search routines.
std::span<Real> Point_Column(Table<Real, 2>& t, Integer n);

// The data file on unit 4 line by line, each line blank-padded to 132 characters (whole when
// longer), counted for the reports.
struct Data_Lines {
    int count = 0;
    // False at the end of the file or on a failed read.
    bool Next(std::string& line);
    // Puts the last line back, so the next read gets it again.
    void Step_Back();
    // The next line; the end of the file is the format error.
    std::string Required();
};

// " Error on Intensity file, check your instr parameter! ": a line or value of the format is
// missing or unreadable.
[[noreturn]] void Format_Error_Stop();

// Reads the values from the next line through format; a missing line or a failed read is the
// format error.
template <typename... T>
void Read_Data_Line(Data_Lines& in, std::string_view format, T&... values)
{
    if (halvane::io::Read_Internal(in.Required(), format, {values...}) != 0) Format_Error_Stop();
}

// " -> Heading of input data:" to the listing, then the title line, whose TSAMP keyword sets
// TSAMP(n); a missing title is the format error.
std::string Read_Data_Title(Data_Lines& in, Integer n);

// The points of a range line: (thmax - thmin) / step + rounding, truncated, with the
// rounding term of the format. A zero step, a range that gives no point or a count beyond
// MaxPOINT stops the run.
Integer Range_Point_Count(Real thmin, Real step, Real thmax, Real rounding);

// Thmin, Step and Thmax of pattern n in free format from unit 4; a failure is the format error.
void Read_Free_Range(Integer n);

// Free-format values from unit 4, over as many lines as they need; a failure is the format error.
void Read_Free_Values(std::span<const halvane::io::In_Item> items);
// The same from a line already read (the last one of the file read so far), which must hold them.
void Read_Free_Line(std::string_view line, std::span<const halvane::io::In_Item> items);

// Reads count points from consecutive lines of unit 4, per_line points a line through format;
// items(i, list) adds the targets of point i (first..first + count - 1). Returns 0, or the
// status of the line that failed (Iostat_End when the file ended first).
template <typename Targets>
int Read_Point_Lines(Integer first, Integer count, Integer per_line, std::string_view format, Targets items)
{
    return halvane::patterns::Read_Point_Records(4, first, count, per_line, format, items).status;
}

// The fields of a point in a fixed layout: their widths, and which of them hold integers.
struct Point_Layout {
    std::vector<int> widths;
    std::vector<bool> integer;
};

// A point line read whole (or that failed to read) by a fixed layout, line `line` of the file,
// holding points points: each point's last field (its value) written within its columns and a
// number the program holds, its other fields blank or such numbers. Stops otherwise, with the
// format error's words, the file, the line, the point and the value as written.
// A full line (full) holds nothing after its last point: a value too wide for its columns.
void Check_Point_Line(std::string_view record, int line, int points, const Point_Layout& layout, bool full);
// Lines of the data file read so far, and counting those a reader of its own read.
int Data_Lines_Read();
void Count_Data_Lines(int lines);
// The stop of a point line that did not read and whose fields all hold numbers.
[[noreturn]] void Point_Line_Stop(int line);

// Read_Point_Lines with each line checked by Check_Point_Line (the lines counted): a failure
// stops the run.
template <typename Targets>
void Read_Checked_Point_Lines(Integer first, Integer count, Integer per_line, std::string_view format,
                              const Point_Layout& layout, Targets items)
{
    const int before = Data_Lines_Read();
    const auto r = halvane::patterns::Read_Point_Records(4, first, count, per_line, format, items,
                                                         [&](const std::string& record, int i, int last) {
                                                             Check_Point_Line(record, before + (i - first) / per_line + 1,
                                                                              last - i + 1, layout, last - i + 1 == per_line);
                                                             return 0;
                                                         });
    Count_Data_Lines(r.records - (r.status == halvane::io::Iostat_End ? 1 : 0));
    if (r.status == 0) return;
    if (r.status == halvane::io::Iostat_End) Point_Line_Stop(-Data_Lines_Read());
    const int line = before + r.records;
    const int points = std::min<int>(per_line, count - (r.records - 1) * per_line);
    Check_Point_Line(r.record, line, points, layout, points == per_line);
    Point_Line_Stop(line);
}

// TXV(i) = Thmin + (i - 1) Step for the points read.
void Constant_Step_Abscissae(Integer n);

// VAR(i) = Y(i), or 1.0 where Y(i) is at most 1e-5, for the points read: counting statistics.
void Counting_Variances(Integer n);

// Words of a text after left-adjusting it: 1 plus the places, up to its last non-blank
// character, where a non-blank follows a blank (only the blank separates; a text of fewer
// than two characters counts 1).
Integer Count_Line_Words(std::string_view text);

// A stop when a value of the points read is not a finite number.
void Check_Finite_Points(Integer n);

}  // namespace bremtok::engine
