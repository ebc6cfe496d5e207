// Files written whole: a temporary file beside the target, renamed over it only when the write
// succeeded, so that a reader or a crash never meets a half-written file and a failed write
// leaves the old file as it was and no temporary behind. The suite's only rename of a written
// file is here (scripts/check_atomic_writes.sh keeps it so).
//
// One core (Begin_Beside, End_Beside) under three forms: a numbered unit (Open_Whole_File, then
// Close_Unit commits and Close_Unit(unit, true) drops), records or bytes in memory
// (Write_Whole_File, Write_Whole_Bytes), and a writer that opens a path itself (Write_Beside).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace halvane::io {

// What a file written whole is to the run: how a stop in error ends it and what its commit costs.
enum class Whole_Kind {
    // A file the run makes: dropped when the program stops in error, the earlier one kept.
    Output,
    // The record of the run (the summary): committed also when the program stops in error, since
    // it tells why, as long as every write on it succeeded. Like a plain file, it never opens on
    // a directory.
    Listing,
    // A file that replaces a user's input (a control file, an editor's save): synced to the disk
    // before the rename and its folder after it, so that a power loss leaves the old file or the
    // new one, never an empty one.
    Users_File,
};

// A file as it stood when it was read, so that its writer can tell a save made since: a save by
// rename puts another file (inode) under the name, a save in place gives it another size or
// time of change. No file has the record's start value.
struct File_Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modified_ns = 0;
    bool operator==(const File_Stamp&) const = default;
};

// The stamp of the file a name stands for (a link followed), and of the file open on a unit
// (the start value when the unit is not open on a file).
File_Stamp Stamp_Of_File(std::string_view file_name);
File_Stamp Stamp_Of_Unit(int unit);

// The handlers that keep the temporaries from outliving the program: a TERM, INT or HUP signal
// removes every temporary still open and then ends the program as it would have; a write past
// the file-size limit (SIGXFSZ) fails as on a full disk instead of killing the program, so that
// its unit drops the temporary and the run ends in error naming the file. A signal the program
// was started with ignored stays ignored. Run_Program installs them at the start; the first
// temporary made installs them in a program that does not run through it.
void Install_Ending_Handlers();

// A target that is a symbolic link stands for the file it names: that file is replaced and the
// link kept. A temporary still open when an ending signal comes is removed, also one that
// signal meets while it is being made (the signals wait until it is recorded).
//
// Creates a unique temporary "<target>.tmpXXXXXX" in the target's folder with the target's
// permissions (a new file gets the umask's, not a temporary's private mode) and returns its open
// descriptor, or -1 (errno set) when it cannot be made or the target exists and may not be
// written; temp receives its name.
int Begin_Beside(const std::string& target, std::string& temp);

// With commit, renames temp over target: 0, or Iostat_Write_Failed (temp then removed, errno the
// rename's) when the rename fails. Without, removes temp and returns 0. A user's file has its
// folder synced after the rename (its writer synced the temporary before it). With only_over,
// a target that is no longer the file of that stamp is left as it is and temp removed:
// Iostat_Target_Changed.
int End_Beside(const std::string& temp, const std::string& target, bool commit, Whole_Kind kind = Whole_Kind::Output,
               std::optional<File_Stamp> only_over = std::nullopt);

// Connects a unit, for writing only, to a temporary file beside file_name; closing the unit
// renames it over file_name (a failed write at the close, a failed sync of a user's file or a
// failed rename gives Iostat_Write_Failed and leaves the old file). Returns 0 or
// Iostat_Open_Failed / Iostat_Bad_Unit. With only_over (the stamp of the file as its writer read
// it), the close replaces file_name only while it is still that file: one saved meanwhile (an
// editor's save during a run) is kept, the temporary dropped, and the close gives
// Iostat_Target_Changed, which is no failed write: the caller puts its records elsewhere.
[[nodiscard]] int Open_Whole_File(int unit, std::string_view file_name, Whole_Kind kind = Whole_Kind::Output,
                                  std::optional<File_Stamp> only_over = std::nullopt);

// The records, each ended, or the bytes as they are, written whole through the lowest free unit:
// 0; Iostat_Open_Failed when no unit is free or the temporary cannot be made; else the failed
// write's status (the old file then left as it was).
[[nodiscard]] int Write_Whole_File(std::string_view file_name, std::span<const std::string> records,
                                   Whole_Kind kind = Whole_Kind::Output);
[[nodiscard]] int Write_Whole_Bytes(std::string_view file_name, std::span<const unsigned char> bytes,
                                    Whole_Kind kind = Whole_Kind::Output);

// For a writer that opens its file by name (pictures, PDF): write is given "<target>.part", which
// is renamed over target only when write returned true and left a non-empty file, and removed
// otherwise. True when the target was replaced.
[[nodiscard]] bool Write_Beside(const std::string& target, const std::function<bool(const std::string& path)>& write);

}  // namespace halvane::io
