// Reading a whole text file into lines.
#include "halvane/structure/file_lines.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"

namespace halvane::structure_files {

void File_To_Line_List(std::string_view file_name, File_Lines_Type& file)
{
    file = File_Lines_Type{};
    strings::Read_All_File_Lines(text::Trimmed(file_name), File_Line_Length, file.Lines);
    if (file.Lines.empty()) {
        Set_Structure_File_Error("The file " + std::string(text::Trimmed(file_name)) + " contains nothing");
        return;
    }
    file.Num_Lines = static_cast<std::int32_t>(file.Lines.size());
}

}  // namespace halvane::structure_files
