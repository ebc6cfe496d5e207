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
// Reads the file at path into the preferences; on failure the values read before it stay.
void Read_Preferences(std::string_view path, int& status, std::string& message);

// Set at the start when no preferences file was found (the start's warning box was shown).
bool& Started_Without_Preferences();
// A start without a preferences file writes the global one from the preferences in use, at once
// (so that Pendrakes started one after another warn once) and at the end if it is still missing.
void Write_Missing_Preferences();

}  // namespace bremtok::pendrake
