// The observed-pattern reader of the run set-up: dispatch by format code, the finishing common to
// every format, and the pieces the format readers share.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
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

// Whether it stopped on a refusal that names the value, or the file as no text: the file read as
// its layout up to there (or not at all), and no hint of another layout helps.
bool Stopped_At_A_Value();

// The line that tells how to give MaxPOINT = rows in a bremtok.dim.
std::string Max_Point_Remedy(Integer rows);

// The variance of an observed count y without a sigma of its own, by counting statistics: y, and
// 1 for a count of at most 1e-5; |y|, at least 1, for a negative count, an observation kept as
// every format keeps it (not a point of huge weight, nor one made zero).
inline Real Count_Variance(Real y) { return y > 1.0e-5f ? y : std::max(-y, 1.0f); }

// ---- The data file through the reading layer --------------------------------------------------

// The name of the data file open on unit 4, as the refusals give it.
std::string_view Data_File();

// Line `line` of the data file, holding text.
inline halvane::reading::Record Data_Record(std::string_view text, int line) { return {Data_File(), line, text}; }

// Stops the run on the data file: the text, with the file named where it does not name it, and
// under it the layer's note when the file's last line has no line end (a cut there may be what
// the text misses).
[[noreturn]] void Data_File_Stop(std::string_view text);

// The format error's words, which the refusals of most formats follow.
inline constexpr std::string_view Format_Words = " Error on Intensity file, check your instr parameter!";

// Stops the run on a refusal of the layer: the format's words to the listing and the console,
// then " => " and the refusal, as Data_File_Stop gives it.
[[noreturn]] void Data_Refusal_Stop(std::string_view refusal, std::string_view words = Format_Words);

// When count points of pattern n are negative: the count to the listing and the console.
void Report_Negative_Points(Integer n, Integer count);

// " Error reading a profile DATA file:", the FindFMT report lines, then a stop with
// " Program interrupted".
[[noreturn]] void FindFMT_Failure_Stop();

// A data line FindFMT did not read, line `at` of the file: " Error reading a profile DATA file:"
// and FindFMT's report, then the layer's refusal of the first of its words that is no number (the
// words named by names), or of the line.
[[noreturn]] void FindFMT_Line_Stop(std::string_view line, int at, std::span<const std::string_view> names);

// The layer's refusal of a line of values, line `at` of the data file: of its first word that is
// no number (the words named by names), or of the line.
std::string Value_Line_Refusal(std::string_view line, int at, std::span<const std::string_view> names);

// The DATT record of pattern n on the run-summary file (unit 2) when Rpa is positive.
void Write_DATT_Record(Integer n);

// A heading line holding "TSAMP": the first word after it is TSAMP(n); a word of letters gives 0,
// one written as a number must be one the program holds (a damaged temperature is refused).
void Apply_TSAMP_Keyword(std::string_view line, int at, Integer n);

// Column n (1..MaxPOINT rows) of a per-point table, for the spline and search routines.
std::span<Real> Point_Column(Table<Real, 2>& t, Integer n);

int Data_Lines_Read();

// The data file on unit 4 line by line, each line blank-padded to 132 characters (whole when
// longer), counted for the reports.
struct Data_Lines {
    int count = Data_Lines_Read();  // the line of the file last read
    // False at the end of the file or on a failed read.
    bool Next(std::string& line);
    // Puts the last line back, so the next read gets it again.
    void Step_Back();
    // The next line; the end of the file is the format error.
    std::string Required();
    // The last line read, as a record of the file.
    halvane::reading::Record Record(std::string_view text) const;
};

// " Error on Intensity file, check your instr parameter! ": a line or value of the format is
// missing or unreadable (the file named, the cut note under it).
[[noreturn]] void Format_Error_Stop();

// The values of a line in fixed columns (extra_refused: nothing may stand after them); a field
// that is no value of its column stops the run with the format's words and the layer's refusal.
void Read_Line_Columns(const halvane::reading::Record& r, std::span<const halvane::reading::Column> columns,
                       bool extra_refused = false);
// The same of the next line; a missing line stops the run too.
void Read_Data_Columns(Data_Lines& in, std::span<const halvane::reading::Column> columns, bool extra_refused = false);

// " -> Heading of input data:" to the listing, then the title line, whose TSAMP keyword sets
// TSAMP(n); a missing title is the format error.
std::string Read_Data_Title(Data_Lines& in, Integer n);

// The points of a range line: (thmax - thmin) / step + rounding, truncated, with the
// rounding term of the format. A zero step, a range that gives no point or a count beyond
// MaxPOINT stops the run.
Integer Range_Point_Count(Real thmin, Real step, Real thmax, Real rounding);

// Thmin, Step and Thmax of pattern n, the three values of the next line; a line that does not
// hold them is refused.
void Read_Free_Range(Integer n);

// Free-format values from unit 4, word by word over as many lines as they need (blank lines and
// lines of "!" remarks between them); a word that is no value of its item, or a file that ends
// first, stops the run naming the line and the value.
void Read_Free_Values(std::span<const halvane::reading::Item> items);
// The same for a run of reals of one name and range (the counts of a pattern).
void Read_Free_Reals(std::span<Real> values, std::string_view name, const halvane::reading::Range& range = {});
// The values of one line (already read, line `line` of the file), which must hold them all.
void Read_Free_Line(std::string_view text, int line, std::span<const halvane::reading::Item> items);

// Lines of the data file read so far, and counting those a reader of its own read.
int Data_Lines_Read();
void Count_Data_Lines(int lines);

// Fields of points in fixed columns, as the pattern module reads them.
using halvane::patterns::Point_Field;
using halvane::patterns::Point_Column_Of;

// The next line of unit 4, false at the file's end (the reader of the line counts it in
// Data_Record_Count, the lines of the data file read so far).
bool Next_Data_Record(std::string& text);
int& Data_Record_Count();

// The next line of unit 4 read into the columns (counted); full: the line holds all the points a
// line may (Point_Line_Refusal's rule). A failure stops the run with words and the refusal.
void Read_Point_Line(std::span<const halvane::reading::Column> columns, bool full, std::string_view words);

// Reads count points (first..first + count - 1) from the next lines of unit 4, per_line points a
// line, each point's fields in fixed columns: target(i, k) is where field k of point i goes. A
// line that does not hold its points whole (a field blank, left out, or no number of its range),
// a full line with text after its last point (a value wider than its columns pushed it on), or a
// file that ends first, stops the run with words (the format's) and the layer's refusal, which
// names the file, the line, the item and the value.
template <typename Target>
void Read_Point_Columns(Integer first, Integer count, Integer per_line, std::span<const Point_Field> layout,
                        Target target, std::string_view words = Format_Words)
{
    const std::string refusal = halvane::patterns::Read_Point_Lines(Data_File(), Data_Record_Count(), first, count, per_line,
                                                                    layout, Next_Data_Record, target);
    if (!refusal.empty()) Data_Refusal_Stop(refusal, words);
}

// TXV(i) = Thmin + (i - 1) Step for the points read.
void Constant_Step_Abscissae(Integer n);

// VAR(i) = Count_Variance(Y(i)) for the points read, the negative ones reported.
void Counting_Variances(Integer n);

// Words of a text after left-adjusting it: 1 plus the places, up to its last non-blank
// character, where a non-blank follows a blank (only the blank separates; a text of fewer
// than two characters counts 1).
Integer Count_Line_Words(std::string_view text);

// A stop when a value of the points read is not a finite number.
void Check_Finite_Points(Integer n);

}  // namespace bremtok::engine
