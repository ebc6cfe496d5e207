// Line reading of the control file, shared by every reader of its sections.
//
// The control file is read on unit 1. Data lines go through FindFMT with a field descriptor
// ("i" integer, "f" real, 1-9 a word of at most that many characters, A-E a word of at most
// 10-14), which finds each item's columns; the values are then read through the reading layer
// (halvane/base/reading.h), each from its whole word and held to its field. A data line holds
// every item its reader takes unless the reader says how many it requires: the items after
// those may be left out and read as 0 or blank (docs/control-file.md lists them). Raw lines are
// read whole. One line counter, FindFMT's, counts every line consumed, so error reports name the
// line a user must look at; Job_Error's Line_Number follows it. An error leaves Read_Error_Code
// non-zero and the report in Error_Lines; the caller returns at once, and so does every reader
// above it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"

namespace bremtok::engine {

inline constexpr int Pcr_Unit = 1;
// Read_Error_Code of an error found by the section readers themselves.
inline constexpr int Pcr_Reader_Error = 100;
// Length of a raw line of the control file.
inline constexpr std::size_t Pcr_Line_Length = 512;

// What a data line must hold: its first `required` items (-1: every item the reader takes; the
// ones after may be left out), and the items' names as the comment above the line gives them,
// blank-separated, for a refusal to name the item.
struct Pcr_Items {
    int required = -1;
    std::string_view names = {};
};

// True when a reading error of the control file is pending.
bool Pcr_Failed();

// Item k (from 1) of the data line last read, as written (blank when the line ran out first).
std::string Pcr_Item_Text(std::size_t k);

// The reading error of item k of the data line last read, the named value outside the range
// said: the file, the line, the value as written and the range.
void Set_Pcr_Range_Error(std::size_t k, std::string_view name, std::string_view range);

// The next data line for the descriptor, its values read into items (in descriptor order), the
// line holding what form requires. On a FindFMT failure its code and report, on a value that
// does not hold or a required item left out the layer's refusal, become the job's reading error
// and false is returned.
bool Read_Pcr_Values(std::string_view descriptor, std::initializer_list<halvane::io::In_Item> items,
                     const Pcr_Items& form = {});
bool Read_Pcr_Values(std::string_view descriptor, std::span<const halvane::io::In_Item> items,
                     const Pcr_Items& form = {});

// As Read_Pcr_Values for a line that may end in a remark: the first "#" and what follows it go
// to remark (blank when the line has none) and only the text before it is read for values.
bool Read_Pcr_Values_With_Remark(std::string_view descriptor, std::string& remark,
                                 std::initializer_list<halvane::io::In_Item> items, const Pcr_Items& form = {});

// The next data line for the descriptor into FMT_Line with its items' columns, values not yet
// read (for readers that inspect the line before taking its values). False as above.
bool Read_Pcr_Data_Line(std::string_view descriptor);
// The values of the line last read by Read_Pcr_Data_Line. False as above.
bool Read_Pcr_Line_Values(std::initializer_list<halvane::io::In_Item> items, const Pcr_Items& form = {});
bool Read_Pcr_Line_Values(std::span<const halvane::io::In_Item> items, const Pcr_Items& form = {});

// The line last read (FMT_Line) checked again against another descriptor and its values read,
// without counting it again (a line that may take one of two forms). False as above.
bool Reread_Pcr_Line_Values(std::string_view descriptor, std::initializer_list<halvane::io::In_Item> items,
                            const Pcr_Items& form = {});

// Values of a stretch of text (from a line already read) by the data-line rules, holding what
// form requires. Nothing is counted and nothing becomes a reading error: false only tells that
// the text does not read.
bool Read_Text_Values(std::string_view fragment, std::string_view descriptor,
                      std::initializer_list<halvane::io::In_Item> items, const Pcr_Items& form = {});
bool Read_Text_Values(std::string_view fragment, std::string_view descriptor,
                      std::span<const halvane::io::In_Item> items, const Pcr_Items& form = {});

// The values of a list-directed stretch of a line already read (words separated by blanks,
// tabs or commas, as the NPATT, W_PAT and WGHT lines write them after their keyword, which is
// then the first item, a text), each held as a data line's and the stretch holding what form
// requires. False with the refusal as the job's reading error, naming the line just read, the
// item and the word.
bool Read_Pcr_List(std::string_view line, std::span<const halvane::io::In_Item> items, const Pcr_Items& form = {});
bool Read_Pcr_List(std::string_view line, std::initializer_list<halvane::io::In_Item> items, const Pcr_Items& form = {});

// The next raw line (Pcr_Line_Length characters, blank-padded, not adjusted), counted. With
// copy_to_debug the trimmed line also goes to the debug copy when that is on. False at the end
// of the file or on a read failure (nothing counted then); *status receives the unit's status.
bool Read_Pcr_Raw_Line(std::string& line, bool copy_to_debug, int* status = nullptr);

// Raw lines, each counted and copied, until one whose first character after its leading
// blanks is not "!"; that line comes back left-adjusted. False at the end of the file or on a
// read failure; *status receives the unit's status.
bool Read_Pcr_Raw_Non_Comment(std::string& line, bool copy_to_debug, int* status = nullptr);

// Steps the file back one line and the counter with it, so the next reader reads it again.
void Step_Back_Pcr_Line();

// Counts a line a reader consumed by other means.
void Count_Pcr_Lines(int n);

// The current line number of the control file.
int Pcr_Line_Number();

// " => Please check your input file at line: " with the current line number and " !": the
// line that names where a reader's own error was found.
std::string Pcr_Line_Report();

// The line the control file ended at and, with a FindFMT descriptor (the one of the last data
// line asked for), the items wanted there: the end of the file alone names neither.
std::string End_Of_File_Report(std::string_view descriptor);
// A reason the file may end early that a value read before gives (a negative Ratio asks for
// more lines): written after the end-of-file report. Cleared with the job.
void Add_Pcr_End_Of_File_Hint(std::string hint);
void Clear_Pcr_End_Of_File_Hints();
const std::vector<std::string>& Pcr_End_Of_File_Hints();

// A reading error of the section readers: code 100 and the report lines (each cut to 132).
void Set_Pcr_Error(std::initializer_list<std::string_view> lines);
// The same with another error code (the few errors that carry their own).
void Set_Pcr_Error(int code, std::initializer_list<std::string_view> lines);

// One more report line under the pending reading error (the reader's words on what it was
// reading when a line failed).
void Add_Pcr_Error_Line(std::string_view line);

// The reader's own words on what it was reading put first, before the lines of the pending
// reading error (whose refusal names the file, the line and the item).
void Head_Pcr_Error(std::string_view line);

// Drops a pending reading error (a reader that tries a second form of the same line).
void Clear_Pcr_Error();

// A reading error about the line just read: the text, then the line FindFMT ends its reports
// with (" => Please check your input file at line: " and the current line number).
void Set_Pcr_Error_At_Line(std::string_view text);

// The failed raw read of a section that cannot do without its line: at the end of the file
// FindFMT's end-of-file report (code -1), otherwise a read failure (code -100 - status).
void Set_Pcr_Read_Failure(int status);
// The same after the reader's own words on what it was reading; the line the end of the file
// stood in for is counted, as FindFMT counts it, so the report names the line that was missing.
void Set_Pcr_Read_Failure(int status, std::string_view reader_words);

// The first n lines of a file the control file names (a reflection file's head), its bytes told
// from text first. False when it does not open (the caller says so); else lines holds up to n
// lines and refusal is "" or why the file is refused: no text, or cut inside its head (its
// last line there without a line end).
bool Read_Head_Lines(std::string_view name, std::size_t n, std::vector<std::string>& lines, std::string& refusal);

// Whether a file the job names exists as a regular file (data, reflection and numbered files);
// always true while Names_Taken_As_Found is set.
bool File_Exists(std::string_view name);

// Writes a line a reader consumed by itself to the debug copy, when that is on.
void Copy_To_Debug(std::string_view line);

}  // namespace bremtok::engine
