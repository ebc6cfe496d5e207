// Pendrake's buffer files (.buf): the list of the loaded data files, written, and every file of
// such a list loaded in one chosen format; and the opening of one named file by its extension.
#pragma once

#include <string_view>

namespace bremtok::pendrake {

// Command 40009 and the profile list of the Show command.
void Write_Buffer_File();
// Command 40015 (a blank name: the selector) and Open_File_By_Extension.
void Read_Buffer_File(std::string_view name);
// The recent-files commands 40038, 40067, 40068, 40069 and 40070: ".buf", ".dat", ".xy",
// ".xys", ".bac", ".gss" and ".prf", each all lower or all upper case.
void Open_File_By_Extension(std::string_view name);

}  // namespace bremtok::pendrake
