// Files written whole: a temporary file beside the target, renamed over it only when the write
// succeeded, so that a reader or a crash never meets a half-written file and a failed write
// leaves the old file as it was and no temporary behind. The suite's only rename of a written
// file is here (scripts/check_atomic_writes.sh keeps it so).
//
// One core (Begin_Beside, End_Beside) under three forms: a numbered unit (Open_Whole_File, then
// Close_Unit commits and Close_Unit(unit, true) drops), records or bytes in memory
// (Write_Whole_File, Write_Whole_Bytes), and a writer that opens a path itself (Write_Beside).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace halvane::io {

// A target that is a symbolic link stands for the file it names: that file is replaced and the
// link kept. A temporary still open when a TERM, INT or HUP signal ends the program is removed.
//
// Creates a unique temporary "<target>.tmpXXXXXX" in the target's folder with the target's
// permissions (a new file gets the umask's, not a temporary's private mode) and returns its open
// descriptor, or -1 (errno set) when it cannot be made or the target exists and may not be
// written; temp receives its name.
int Begin_Beside(const std::string& target, std::string& temp);

// With commit, renames temp over target: 0, or Iostat_Write_Failed (temp then removed, errno the
// rename's) when the rename fails. Without, removes temp and returns 0.
int End_Beside(const std::string& temp, const std::string& target, bool commit);

// Connects a unit, for writing only, to a temporary file beside file_name; closing the unit
// renames it over file_name (a failed write at the close or a failed rename gives
// Iostat_Write_Failed and leaves the old file). Returns 0 or Iostat_Open_Failed / Iostat_Bad_Unit.
int Open_Whole_File(int unit, std::string_view file_name);

// The records, each ended, or the bytes as they are, written whole through the lowest free unit:
// 0; Iostat_Open_Failed when no unit is free or the temporary cannot be made; else the failed
// write's status (the old file then left as it was).
int Write_Whole_File(std::string_view file_name, std::span<const std::string> records);
int Write_Whole_Bytes(std::string_view file_name, std::span<const unsigned char> bytes);

// For a writer that opens its file by name (pictures, PDF): write is given "<target>.part", which
// is renamed over target only when write returned true and left a non-empty file, and removed
// otherwise. True when the target was replaced.
bool Write_Beside(const std::string& target, const std::function<bool(const std::string& path)>& write);

}  // namespace halvane::io
