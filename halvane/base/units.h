// Numbered logical units: the one table that maps the suite's unit numbers onto files and the console.
//
// Unit 5 is the console input, 6 the console output and 0 the error stream unless a program
// connects them elsewhere. Status codes follow the formatted-I/O convention: 0 success,
// Iostat_End at end of file, a positive number for any other failure.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::io {

inline constexpr int Error_Unit = 0;
inline constexpr int Console_In = 5;
inline constexpr int Console_Out = 6;
inline constexpr int Max_Unit = 499;

inline constexpr int Iostat_End = -1;
inline constexpr int Iostat_Not_Open = 101;
inline constexpr int Iostat_Bad_Unit = 102;
inline constexpr int Iostat_Open_Failed = 103;
inline constexpr int Iostat_Exists = 104;
inline constexpr int Iostat_Missing = 105;
inline constexpr int Iostat_Read_Failed = 106;
inline constexpr int Iostat_Write_Failed = 107;
inline constexpr int Iostat_Seek_Failed = 108;
inline constexpr int Iostat_Wrong_Action = 109;
inline constexpr int Iostat_Target_Changed = 110;  // a whole file's target saved by another meanwhile

enum class Open_Status { Old, New, Replace, Unknown, Scratch };
enum class Open_Action { Read, Write, Readwrite };
enum class Open_Position { Asis, Rewind, Append };

struct Open_Options {
    Open_Status status = Open_Status::Unknown;
    Open_Action action = Open_Action::Readwrite;
    Open_Position position = Open_Position::Asis;
};
// A file written whole (a temporary beside it, renamed over it at the close): Open_Whole_File
// of halvane/base/whole_file.h.

// Connects a unit to a named file. Returns 0 or a positive status (a directory is never opened,
// nor for reading, or as an old file, anything but a regular file, such as a named pipe:
// Iostat_Open_Failed, with the reason "Not a regular file").
[[nodiscard]] int Open_Unit(int unit, std::string_view file_name, const Open_Options& options);

// "The file <name> cannot be opened (<reason>)", the reason being Open_Failure_Reason's (left
// out when there is none): the message of a program whose open of a file failed.
std::string Cannot_Open_Message(std::string_view file_name);

// The system's reason the last Open_Unit or Open_Whole_File gave when it failed ("Permission
// denied", "No such file or directory"); blank after one that succeeded.
std::string Open_Failure_Reason();

// What keeps a file from being read, as a message naming it: "The file <name> does not exist"
// (or the caller's own text for a missing file), "<name> is a directory, not a file", "<name> is
// not a regular file", "The file <name> cannot be opened (<the system's reason>)" or "... cannot
// be read (<reason>)"; "" for a regular file whose first byte reads, or that is empty. Reads at
// most one byte.
std::string File_Reading_Problem(std::string_view file_name,
                                 std::optional<std::string_view> when_missing = std::nullopt);

// Why a file gave no line: File_Reading_Problem's message, else "The file <name> contains nothing".
std::string Nothing_Read_Message(std::string_view file_name);

// Why lines read from a file are no text: "The file <name> is not a text file (line n holds a
// byte of no text)" for the first line with a control byte other than tab, CR or form feed, or
// with DEL; "" when every line is text.
std::string Not_Text_Message(std::span<const std::string> lines, std::string_view file_name);

// Lines read from a file whose last line had no line end (unended): whether that line is one
// of data, so that the file was cut inside it and the value it ends on may be a shorter one
// (0.25 cut to 0.2). A blank line, a comment (first non-blank character '!' or '#') and a line
// whose first word is one of ends (case ignored: END, HKLF, the words a file may close on) are
// whole.
bool Ends_Cut(std::span<const std::string> lines, bool unended, std::initializer_list<std::string_view> ends = {});

// "The file <name> ends inside its line <n>, "<text>", which has no line end: the file was cut",
// of the last of the lines.
std::string Cut_File_Message(std::string_view file_name, std::span<const std::string> lines);

// A reader's refusal of such lines (blank when it took them) as the user is given it: the cut's
// message when Ends_Cut holds, unless the reader's own names that last line ("line <n>"),
// having said what the cut left out; the reader's otherwise.
std::string Cut_File_Refusal(std::string_view file_name, std::span<const std::string> lines, bool unended,
                             std::string_view refusal, std::initializer_list<std::string_view> ends = {});

// Whether the line holds such a byte: the test behind that message.
bool Holds_Non_Text_Byte(std::string_view line);

// Connects a unit to a stream the caller already has (internal files, tests). With owned set,
// the stream is closed when the unit is closed.
int Attach_Unit(int unit, std::FILE* stream, bool owned, std::string_view name = {});

// Disconnects a unit; the console units return to the console. With delete_file the file is removed.
// Returns Iostat_Write_Failed when any write on the unit failed (a file written whole is then
// dropped) or the close did; Iostat_Target_Changed when a whole file's target was saved anew
// since its writer read it (Open_Whole_File's only_over), the target then kept.
int Close_Unit(int unit, bool delete_file = false);

// Flushes and closes every unit, as at the end of a program. With drop_whole_files (a program
// that stops in error) a file written whole is dropped, not renamed over the old one.
void Close_All_Units(bool drop_whole_files = false);

bool Is_Unit_Open(int unit);

// Name of the file connected to a unit ("" when none) and the unit connected to a file (-1 when none).
std::string Unit_File_Name(int unit);
int Unit_Of_File(std::string_view file_name);

// Lowest unit number from 1 to Max_Unit with no file connected and not reserved; -1 when all are taken.
int Lowest_Free_Unit();

// Unit numbers a program uses by fixed number are kept out of Lowest_Free_Unit.
void Reserve_Units(const std::vector<int>& units);

// Reads one record without its line end; a trailing carriage return is removed. A read that
// fails (Iostat_Read_Failed) leaves the unit at its end: every later read gives Iostat_End until
// a rewind, so that no loop over the records can turn on one failing read for ever.
int Read_Record(int unit, std::string& record);

// Whether the last record Read_Record gave the unit had no line end after it: the file ends
// inside it (a file cut there, or one whose writer left out its last line end).
bool Last_Record_Unended(int unit);

// Every record of a regular file, as Read_Record gives them, passed to take in turn: the file
// opened and read whole, a few calls on the system instead of a stream's per record. 0, else
// Iostat_Open_Failed (with Open_Failure_Reason; a directory or a pipe is no regular file) or
// Iostat_Read_Failed; no unit is taken. The bytes are held for the thread between calls, so
// take reads no other file through it. unended (when given) is set when the last record has no
// line end after it.
int Read_File_Records(std::string_view file_name, const std::function<void(std::string_view)>& take,
                      bool* unended = nullptr);

// Writes one record and ends it; Write_Text writes without ending the record (a prompt).
int Write_Record(int unit, std::string_view record);
int Write_Text(int unit, std::string_view text);

// Unformatted transfers: bytes as they are, with no record structure of their own. Read_Bytes
// fills the whole buffer or returns Iostat_End when the file ends first; *count (when given)
// receives the bytes read either way.
int Write_Bytes(int unit, std::span<const unsigned char> bytes);
int Read_Bytes(int unit, std::span<unsigned char> bytes, std::size_t* count = nullptr);

// Records joined into blocks of whole lines, a block written to the unit when it is full: a
// write per record costs a long file more than its formatting. A record is added whole, or
// formatted into block by the caller and ended. After a failed write the rest is dropped;
// Finish writes what is left and gives the first failure's status.
struct Record_Blocks {
    int unit = 0;
    std::string block;
    int status = 0;
    void Add(std::string_view record);
    void End_Record();
    int Finish();
};

// Bytes from the unit's position to the end of its file; -1 when that cannot be known (the
// console, a pipe, a unit not open).
long long Bytes_Left(int unit);

int Rewind_Unit(int unit);
// Steps back one record, so that the next read gets the last record read again.
int Backspace_Unit(int unit);
int Flush_Unit(int unit);
void Flush_All_Units();

// A file whose write failed (a write, flush or close that failed, a whole file's rename refused):
// a whole file is then left as it was and its temporary removed, a plain one is cut. Each is
// remembered from its first failure until Clear_Failed_Writes (Run_Program's start), so that a
// run ends in error naming it however its writer took the failure.
struct Failed_Write {
    std::string file;
    std::string reason;  // the system's ("No space left on device", "File too large")
    bool whole = false;
    bool named = false;   // already named on the console
    long long lines = -1;  // a plain file: the whole lines it holds before the cut (-1: not known)
};
const std::vector<Failed_Write>& Failed_Writes();
void Clear_Failed_Writes();

// "Error writing file: <name> (<reason>; the file is left as it was)", or for a plain file
// "(<reason>; cut after line <n>)" ("cut in its first line" when no line was whole; the reason
// alone when the file cannot be read back).
std::string Failed_Write_Text(const Failed_Write& failure);

// The text of the failure of that file, marked as named (a caller names it in its own message);
// "" when its writes have not failed.
std::string Take_Failed_Write_Text(std::string_view file_name);

// The message of every writer whose file was not written: the text above, or "Error writing
// file: <name> (<reason>; the file is left as it was)" when no write of it failed (a refused
// open of it, with the reason its temporary could not be made; a writer that gave up, no reason).
std::string Write_Failure_Message(std::string_view file_name);

// The texts of the failures not named yet, each marked as named.
std::vector<std::string> Take_Unnamed_Failed_Writes();

// The system's reason of the first failed write on an open unit; "" when none failed.
std::string Unit_Write_Failure(int unit);

}  // namespace halvane::io
