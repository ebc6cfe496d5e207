// Reading a whole text file into lines.
#include "halvane/structure/file_lines.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"
#include "halvane/base/units.h"

namespace halvane::structure_files {

void File_To_Line_List(std::string_view file_name, File_Lines_Type& file)
{
    file = File_Lines_Type{};
    strings::Read_All_File_Lines_Whole(text::Trimmed(file_name), File_Line_Length, file.Lines, &file.Unended);
    if (file.Lines.empty()) {
        Set_Structure_File_Error(io::Nothing_Read_Message(file_name));
        return;
    }
    file.Num_Lines = static_cast<std::int32_t>(file.Lines.size());
}

std::string Whole_Line(std::string_view line, std::size_t width)
{
    return line.size() > width ? std::string(line) : text::Pad(line, width);
}

bool Runs_Past(std::string_view line, std::size_t width)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && text::Len_Trim(line) - first > width;
}

std::string Line_Too_Long(int line, std::string_view file_name, std::size_t width)
{
    const std::string_view file = text::Trimmed(file_name);
    return " => Line " + std::to_string(line) + (file.empty() ? "" : " of " + std::string(file)) + " holds more than " +
           std::to_string(width) + " characters: it is not read cut";
}

}  // namespace halvane::structure_files
