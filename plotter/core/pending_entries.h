// The entries of the plotting program's other parts that the main window reaches before they are
// built here: each refuses with a message naming itself, so a command that needs one does nothing
// else. The start-up and shut-down entries refuse on the error stream only, so the program still
// starts and ends without a box in the way.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

// The box every refusal shows: "<name> is not available in this Pendrake yet".
void Refuse_Pending(std::string_view name);

// Opening files.
void Open_Prf_File(std::string_view name);
void Open_Data_Files(std::string_view names);  // blank: its own selector
void Open_Raw_Data_File(std::string_view name);
void Read_Buffer_File(std::string_view name);  // blank: its own selector
void Open_File_By_Extension(std::string_view name);
void Add_Recent_File(std::string_view name);
void Read_Recent_Files();
void Write_Recent_Files();
// The registration of profile nperfiles just read (its checks with the points prefix, the info
// record, the x-space); false when refused, the profile then taken back.
bool Register_Read_Profile(std::string_view name, std::string_view points_prefix, std::string_view file_name,
                           std::string_view directory, std::string_view file_kind, std::string_view format_name);
// The preferences file: failed and the message as the readers give them.
void Read_Preferences(std::string_view path, bool& failed, std::string& message);
// The peak lists: status -1 and the message on failure, else 0 and the file written.
void Write_Peak_List(std::string_view format, int& status, std::string& message, std::string& file);

}  // namespace bremtok::pendrake
