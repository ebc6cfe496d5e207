// The line and group walk of the instruction readers.
#include "halvane/codes/instruction_lines.h"

#include "halvane/base/reading.h"

#include <algorithm>
#include <array>
#include <optional>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/codes_error.h"

namespace halvane::codes {

// Walks a range of file lines and hands each instruction to a visitor, which can pass a line's
// remainder to Read_Line_Groups for reading group by group. Line numbers count from 1 and are cut
// to the lines held: with 10 lines, a range of 0 to 50 visits 1 to 10. Only a false return stops
// the walk and adds the file position to the message; an error left behind by a visitor returning
// true does not.
void Walk_Instruction_Lines(const structure_files::File_Lines_Type& lines, int first, int last, Line_Start start,
                            const Instruction_Visit_Fn& visit, std::string_view file)
{
    Clear_Codes_Error();
    const int held = static_cast<int>(std::min(lines.Lines.size(), static_cast<std::size_t>(std::max(lines.Num_Lines, 0))));
    for (int i = std::max(first, 1); i <= std::min(last, held); ++i) {
        const std::string& raw = lines.Lines[static_cast<std::size_t>(i - 1)];
        std::optional<std::string> text = Instruction_Line(start == Line_Start::Left_Adjusted ? text::Adjust_Left(raw) : raw);
        if (!text) continue;
        const std::string key = strings::L_Case(text->substr(0, 4));
        if (!visit(*text, key)) {
            // The refusal names the file's line it stands in, and the line as written.
            if (Codes_Error && !file.empty()) {
                const std::string said(Codes_Error_Message.trimmed());
                Codes_Error_Message = reading::Where(file, i) + ": " + said + ": \"" + std::string(text::Trimmed(text::Adjust_Left(raw))) + "\"";
            }
            return;
        }
    }
}

bool Read_Line_Groups(std::string_view rest, const Group_Split_Fn& split, const std::function<void(std::string&)>& read)
{
    std::array<std::string, Max_Code_Groups> groups;
    int n = 0;
    // Cleared before the split, so that an old error cannot keep the groups from being read, while
    // one set by the split itself still does.
    Clear_Codes_Error();
    split(rest, groups, n);
    for (int g = 0; g < n && !Codes_Error; ++g) read(groups[static_cast<std::size_t>(g)]);
    return !Codes_Error;
}

}  // namespace halvane::codes
