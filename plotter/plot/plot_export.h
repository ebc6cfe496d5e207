// The main plot's bitmap put back on an expose with the calculation overlay over it, and the
// plot sent to a graphics file of a chosen format or printed, with the program label.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

void Restore_Plot_Bitmap();
// True when no file is named so, or when the user answers Yes to "The file exist," CR "Do you
// want overwrite it?" under title (Print's question, and the save selectors').
bool May_Replace(std::string_view file, std::string_view title);
// Menu 40044: the format dialog, the file selector and the export.
void Save_Graphic_To_File();
// Menu 40122: a PostScript file on Linux and Mac, the printer on Windows.
void Print_Plot();

// The format dialog in two halves, so that a user's steps can come between: loaded (the Windows
// metafile disabled except on Windows); then shown modally until OK (or Return), Cancel or its
// close, and unloaded: the kit's hard-copy device of the format chosen, 0 when cancelled.
void Open_Export_Format_Dialog();
int Serve_Export_Format_Dialog();
// The export to a device after the format dialog: the selector, then the copy.
void Export_Plot(int device);
// The copy alone, into a named file.
void Export_Plot_To(int device, const std::string& file);

// Why a picture was not written to file, in the system's words ("Permission denied" for a folder
// the user may not write, "No such file or directory" for one that is missing), else that its
// device wrote nothing: the reason each export box gives after the file.
std::string Picture_Write_Reason(std::string_view file);

}  // namespace bremtok::pendrake
