// The editor's settings file lodsen.set: the outside text editor, the refinement program, the
// browser, the last directory and up to ten user tools, read at the start and written at the end.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::editor {

inline constexpr std::size_t Tool_Label_Length = 20;
inline constexpr int Max_Tools = 10;
// The menu commands of the tools: the first takes the "Empty" item, the k-th (k >= 2) 40143 + k.
inline constexpr int First_Tool_Command = 40043;

struct User_Tool {
    int command = 0;
    std::string label;         // at most Tool_Label_Length
    std::string command_line;
};

struct Editor_Settings {
    std::string os_tag = "UNIX";  // "WIND" or "UNIX"
    char separator = '/';
    std::string suite_directory;
    std::string manual_directory;
    std::string editor, bremtok, browser, last_directory;
    // A selector of this run set last_directory (until then it is another run's folder).
    bool directory_chosen = false;
    int tool_count = 0;
    std::array<User_Tool, Max_Tools> tools{};
    // Where the file lives; blank when it has no place (HOME unset on a non-Windows system).
    std::string file;
    // The file last read, what of it could not be read (the default kept) and the warning of a
    // last line without its line end, read as written, for the user.
    std::string file_read;
    std::vector<std::string> notes;
    std::string warning;
};

// The program's one instance.
Editor_Settings& Settings();

// The settings file's path by the OS tag, the suite directory and home (blank: HOME unset).
std::string Settings_File_Path(const Editor_Settings& s, std::string_view home);

// The lines of a settings file into s (the tools, the four values), through the reading layer;
// the values of a missing file when there is none. Returns whether there was a file. Nothing is
// refused: a key's line without its "=" keeps the value before it, a file of no text every
// default, each with a note naming the file and the line; a last line without its line end is
// read, with the warning.
bool Read_Settings_File(Editor_Settings& s, const std::string& file);

// What the start tells the user of the file read: its notes, that their lines keep their
// defaults, and the warning; "" when there is nothing to tell.
std::string Settings_Notes(const Editor_Settings& s);

// The lines Write_Editor_Settings writes.
std::vector<std::string> Settings_Lines(const Editor_Settings& s);

// The start: OS tag, separator and suite directory from the kit, then the file.
void Read_Editor_Settings(Editor_Settings& s);

// The end: blank Bremtok becomes "wbrk2k", the last directory the working directory, and the
// file is written whole (HOME/.bks made first). Empty when written, else what went wrong.
std::string Write_Editor_Settings(Editor_Settings& s);

// The tools into the Tools menu: the "User Defined" submenu greyed without any.
void Build_Tools_Menu(Editor_Settings& s);

}  // namespace bremtok::editor
