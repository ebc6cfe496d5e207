// Reading a whole text file into lines.
#include "halvane/structure/file_lines.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"

namespace halvane::structure_files {

void File_To_Line_List(std::string_view file_name, File_Lines_Type& file)
{
    file = File_Lines_Type{};
    int count = 0;
    strings::Count_File_Lines(text::Trimmed(file_name), count);
    if (count <= 0) {
        Set_Structure_File_Error("The file " + std::string(text::Trimmed(file_name)) + " contains nothing");
        return;
    }
    file.Lines.assign(static_cast<std::size_t>(count), std::string(File_Line_Length, ' '));
    file.Num_Lines = count;
    strings::Read_File_Lines(text::Trimmed(file_name), count, file.Lines);
}

}  // namespace halvane::structure_files
