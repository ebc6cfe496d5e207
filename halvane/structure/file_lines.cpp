// Reading a whole text file into lines.
#include "halvane/structure/file_lines.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

namespace halvane::structure_files {

bool Read_Whole_Lines(std::string_view file_name, std::size_t width, std::vector<std::string>& lines, bool& unended)
{
    // The caller's lines take the file's in their own storage, padded as they are read: a
    // program that reads file after file allocates nothing for lines it has room for.
    reading::Text_File read;
    read.lines.swap(lines);
    const std::string name(text::Trimmed(file_name));
    unended = false;
    const std::string refusal = reading::Read_Text_File(name, read, width);
    read.lines.swap(lines);
    if (!refusal.empty() || lines.empty()) {
        lines.clear();
        // Bytes of no text are told as such; a file missing, unreadable or empty says why.
        const bool no_text = !refusal.empty() && io::File_Reading_Problem(name).empty();
        Set_Structure_File_Error(no_text ? refusal : io::Nothing_Read_Message(name));
        return false;
    }
    unended = read.unended;
    return true;
}

void File_To_Line_List(std::string_view file_name, File_Lines_Type& file)
{
    file = File_Lines_Type{};
    if (!Read_Whole_Lines(file_name, File_Line_Length, file.Lines, file.Unended)) return;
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
