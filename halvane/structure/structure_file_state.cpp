// The listing line of the structure-file module's note.
#include "halvane/structure/structure_file_state.h"

#include "halvane/base/format.h"

namespace halvane::structure_files {

void Write_Structure_File_Note(int unit)
{
    if (Structure_File_Note.blank()) return;
    io::Write_Formatted(unit, "(a,a)", {" => ", std::string(Structure_File_Note.trimmed())});
}

}  // namespace halvane::structure_files
