// Latview's settings file (latv.set, LatV.set on Windows) with the last working directory, and
// its command line, which only sets the working directory.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::latview {

// The settings file's full name: on Windows in the suite directory (or the working directory),
// elsewhere HOME/.bks; blank when HOME is unset, so that nothing is read or written.
std::string Settings_File_Name(bool writing);

// The values of the "lastd" lines (first five letters, any case) behind their first "=", in
// order; each line whole and left-adjusted, "!" and empty lines skipped. A lastd line without
// its "=" holds no value: it is passed over, and notes (when given) name its file and line.
std::vector<std::string> Last_Directories(std::span<const std::string> lines, std::string_view file = "latv.set",
                                          std::vector<std::string>* notes = nullptr);

// The file through the reading layer, each last directory it names entered. Never refused: a
// file of no text is not read, a lastd line without its "=" is passed over, each noted with its
// file and line; a last line without its line end is read, with the warning. Nothing for a
// missing file (the first start).
void Read_Settings_File(const std::string& path);
// What the start tells the user of the file read (the notes, then the warning); "" when nothing.
std::string Settings_Notes();

// The system, the settings file's name and the start directory, then the file read.
void Read_Settings();
// Writes the working directory whole (creating .bks), then goes back to the start directory.
void Write_Settings();
// The first word of the command line: its directory becomes the working directory.
void Read_Command_Line();

}  // namespace bremtok::latview
