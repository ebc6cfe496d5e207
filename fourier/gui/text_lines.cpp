// Reading a text file whole through a numbered unit.
#include "fourier/gui/text_lines.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"

namespace bremtok::quenmap {

namespace io = halvane::io;

// Reads a text file record by record into a list of lines through a free unit, and trims blanks
// from text for the callers that pick values out of such lines.
bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines)
{
    lines.clear();
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
        return false;
    std::string record;
    while (io::Read_Record(unit, record) == 0) lines.push_back(record);
    io::Close_Unit(unit);
    return true;
}

std::string Left_Adjusted(std::string_view text, std::size_t width)
{
    // Cut first, so leading blanks count towards width: "  abcd" at 4 gives "ab". Trailing blanks
    // go too.
    text = text.substr(0, std::min(width, text.size()));
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(halvane::text::Trimmed(text.substr(first)));
}

}  // namespace bremtok::quenmap
