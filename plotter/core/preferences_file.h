// Pendrake's preferences file (pdrk050.set): the one reader and writer of the preferences record
// with the main window and the outside programs, line by line in fixed columns.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

// Where the file is written: on Windows "local" the working directory, else the suite directory
// (the start directory when that is blank); on Linux and Mac $HOME/.bks, made when missing.
// False, with the reason, when there is no such place (HOME unset).
bool Preferences_Path(std::string_view where, std::string& path, std::string& message);

// Status 0, or -1 with the message (cut or padded to its length; left as passed on success).
void Write_Preferences(int& status, std::string& message, std::string_view where);
// Reads the file at path into the preferences; on failure the values read before it stay, and
// the message (longer than passed where it must be) names the section, then the file, the line,
// the item and the word. A line outside the checked ones that does not read keeps its values:
// told (when given) gets what the user is to be told of a file that read, "" when nothing.
void Read_Preferences(std::string_view path, int& status, std::string& message, std::string* told = nullptr);

// The start's reading of the preferences file: on a refusal every default again. text is what
// the start's box tells ("" nothing), shown by Show_Start_Preferences once the window is open.
struct Start_Preferences {
    bool refused = false;
    std::string text;
};
Start_Preferences Read_Start_Preferences(std::string_view path);
void Show_Start_Preferences(const Start_Preferences& read);

// Set at the start when no preferences file was found (the start's warning box was shown).
bool& Started_Without_Preferences();
// A start without a preferences file writes the global one from the preferences in use, at once
// (so that Pendrakes started one after another warn once) and at the end if it is still missing.
void Write_Missing_Preferences();

}  // namespace bremtok::pendrake
