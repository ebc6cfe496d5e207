// The launcher's settings file tvk.set and the start-up configuration: system, suite directories,
// the defaults of each system, the reading rules of the file and its writer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// Os_Tag and Path_Sep from the kit's system code (kit::Os_Windows, Os_Linux, anything else a Mac).
void Set_System(Launcher_State& state, int os_code, char separator);

// The suite directory from BREMTOK's value (blank: unset), the dimension file, every default
// value of the state's system and the help and documentation directories.
void Set_Defaults(Launcher_State& state, std::string_view bremtok);

// The settings file's name: the suite directory's on Windows, else under HOME ($HOME/.bks/tvk.set);
// nullopt where HOME is needed and unset.
std::optional<std::string> Settings_File_Name(const Launcher_State& state, const std::optional<std::string>& home);

// One whole line of the file by the launcher's reading rules; "" when it is read, else why not
// (a key of a value without its "="): the value before it stays.
std::string Apply_Settings_Line(Launcher_State& state, std::string_view line);
// The lines of the file named file, each line not read noted in Settings_Notes with its file
// and line.
void Apply_Settings_Lines(Launcher_State& state, std::span<const std::string> lines, std::string_view file = "tvk.set");

// The file through the reading layer, never refused: nothing for a missing file (the first
// start); a file of no text keeps every default, a line that does not read its own, each noted
// with the file and the line; a last line without its line end is read, with the warning.
void Read_Settings_File(Launcher_State& state, const std::string& file);

// What the start tells the user of the file read (the notes, then the warning); "" when nothing.
std::string Settings_Notes(const Launcher_State& state);

// The lines Save_Settings writes, with current_directory as the last directory.
std::vector<std::string> Settings_Lines(const Launcher_State& state, std::string_view current_directory);

// At start-up: system, defaults and the file when it exists. The last directory becomes current
// only at a start without a file (Launcher_Main): a file named on the command line keeps its folder.
void Load_Settings(Launcher_State& state);

// The file written whole beside itself (.bks made first where needed); with a message switch
// whose first 10 characters are "dialog_box" a confirmation follows. HOME unset, or a failed
// write: an error box, and the old file stays.
void Save_Settings(Launcher_State& state, std::string_view message_switch);

}  // namespace bremtok::launcher
