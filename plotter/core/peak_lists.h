// The picked peaks written for the propagation-vector search and the indexing programs (a plain
// list, Propfind, DICVOL06, ITO15 and TREOR90 inputs, each after its settings dialog) and the
// picked background points as a .bgr list.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

// The "Save peaks" commands: format "FreeFormat", "propfindFormat", "DicvolFormat", "ItoFormat"
// or "TreorFormat". Status 0 and the file's name as the message, or -1 with the reason
// ("Cancelled" when the user stopped it; never shown). file_name, when given, gets the name of
// a program input written (blank otherwise). Messages are cut or padded to their lengths.
void Write_Peak_List(std::string_view format, int& status, std::string& message, std::string* file_name = nullptr);
// The "Save background" command.
void Write_Background_Points(int& status, std::string& message);

}  // namespace bremtok::pendrake
