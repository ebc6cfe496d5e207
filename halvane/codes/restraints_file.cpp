// The restraints file read whole as text.
#include "halvane/codes/restraints_file.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

namespace halvane::codes {

// Loads a restraints file into padded lines by way of Read_Text_File. Both outputs are reset
// first, so a refused file leaves no lines and no warning from an earlier call.
std::string Read_Restraints_File(std::string_view file_name, structure_files::File_Lines_Type& lines, std::string& warning)
{
    lines = structure_files::File_Lines_Type{};
    warning.clear();
    reading::Text_File file;
    if (std::string refusal = reading::Read_Text_File(file_name, file); !refusal.empty()) return refusal;
    if (file.lines.empty()) return io::Nothing_Read_Message(file_name);
    for (const std::string& l : file.lines) lines.Lines.push_back(structure_files::Whole_Line(l));
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
    lines.Unended = file.unended;
    // An unended last line of blanks alone is still flagged in lines, but gives no warning.
    if (file.unended && !text::Is_Blank(file.lines.back()))
        warning = reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size()));
    return {};
}

}  // namespace halvane::codes
