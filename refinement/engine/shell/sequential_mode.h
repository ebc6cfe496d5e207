// The sequential mode: one control file refined against a numbered series of data files. The
// console runs it through Sequential_Mode; the window program's series driver calls the pieces.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The command line's words after its first (cyc or seq), each whole as the system gave it, or
// none to ask for everything. Returns the number of jobs whose cycles stopped abnormally.
int Sequential_Mode(std::span<const std::string> words);

// The console line of one job: the data file from column 6 and its chi-square from column 60
// (a longer name is overwritten there), or, multi-pattern, the job's number and chi-square.
std::string Sequential_Summary_Line(std::string_view name, bool multi, Integer count, Real chi2);

// One series: control-file code, the data files' name before the number and their extension
// (with its "."), and the number range (downwards when last < first).
struct Sequential_Series {
    std::string code, base, ext;
    int first = 0, last = 0;
};

// Where the number goes in a data-file code: before the first "." of the file's own name (the
// console) or before its last one (the window program). A "." in a directory never counts.
enum class Number_Place { First_Dot, Last_Dot };

// How a build reads the words of a series: the number's place, and whether a sixth letter after
// the five save letters answers the final prompt (the console's "n").
struct Series_Syntax {
    Number_Place place = Number_Place::First_Dot;
    bool prompt_letter = true;
};

// Reads the words "code data first last [letters] [count] [-temp name]" into s and the job's
// flags (save letters, start count, temperature option); the code, the data code and the
// temperature file each a word taken whole. False when a word is missing, a number does not
// read or one is negative; rest is then the text of the words that were left at the error.
bool Parse_Sequential_Words(std::span<const std::string> words, const Series_Syntax& syntax, Sequential_Series& s,
                            std::string& rest);

// The same of a series typed as one line (the window program's field): its words split at
// blanks, a word in double or single quotes kept whole without them.
bool Parse_Sequential_Command(std::string_view command, const Series_Syntax& syntax, Sequential_Series& s,
                              std::string& rest);

// The base and extension of a data-file code; without a "." the extension is ".dat".
void Split_Data_Code(std::string_view data, Number_Place place, Sequential_Series& s);

// The format "(a,iN)" that writes a text and n in its own N digits (0 has one). A negative n,
// which no series takes, gets "(a,i9)".
void Number_Format(Integer n, std::string& format, Integer& digits);

// Data-file name of number n: zero-padded to width (0: n in its own digits).
std::string Series_Data_Name(const Sequential_Series& s, int n, int width);

// The width of the zero-padded numbers (0: numbers in their own digits), found for the smaller
// number of the series: its own digits, then widths 8 down to one more than its digits. No
// value when no naming finds a file; last_tried (when given) receives the last name tried,
// without extension.
std::optional<int> Padded_Width(const Sequential_Series& s, bool multi, std::string* last_tried = nullptr);

// Opens the series log code.log on unit 34, replacing an old one (an open failure stops).
void Open_Sequential_Log(const std::string& code);

// The log's lines naming the series: the data code, the number range, the starting code.
void Write_Series_Log_Lines(const Sequential_Series& s);

// A whole copy of a file, written beside the target and renamed over it; false when the source
// cannot be read or the copy not written (the target is then as it was).
bool Copy_Whole_File(const std::string& from, const std::string& to);

// Runs one job per number of the series whose data file exists (every number when multi):
// after each job after_job gets the data file's name with its extension; then code.out and
// code.sum are removed, the flagged outputs copied under the data file's name and a dashed
// line written to the log. The processed-file count goes up by one per job. Returns the
// number of jobs whose cycles stopped abnormally.
int Run_Sequential_Jobs(const Sequential_Series& s, int width, bool multi,
                        const std::function<void(const std::string& data_file)>& after_job);

}  // namespace bremtok::engine
