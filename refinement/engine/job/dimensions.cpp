// Locating and reading the dimension file.
#include "refinement/engine/job/dimensions.h"

#include <array>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/strings.h"
#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr std::string_view Dim_File = "bremtok.dim";
constexpr std::size_t Line_Length = 80;

struct Dim_Line {
    Integer Job_Dimensions::*field;
    Integer standard;
    std::string_view warning;
    std::string_view adopted;
};

// The warnings of MaxREFLX, MaxPARAM and MaxOVERL have two blanks before "in".
constexpr std::array<Dim_Line, 4> Lines = {{
    {&Job_Dimensions::MaxPOINT, Standard_MaxPOINT, "=>       WARNING: error reading MaxPOINT in file bremtok.dim",
     "                  Standard value MaxPOINT = 70000 adopted"},
    {&Job_Dimensions::MaxREFLX, Standard_MaxREFLX, "=>       WARNING: error reading MaxREFLX  in file bremtok.dim",
     "                  Standard value MaxREFLX = 20000 adopted"},
    {&Job_Dimensions::MaxPARAM, Standard_MaxPARAM, "=>       WARNING: error reading MaxPARAM  in file bremtok.dim",
     "                  Standard value MaxPARAM = 500 adopted"},
    {&Job_Dimensions::MaxOVERL, Standard_MaxOVERL, "=>       WARNING: error reading MaxOVERL  in file bremtok.dim",
     "                  Standard value MaxOVERL = 2024 adopted"},
}};

void Standard_Dimensions(Job_Dimensions& d)
{
    for (const Dim_Line& l : Lines) d.*l.field = l.standard;
}

std::optional<std::string> Find_Dim_File()
{
    std::error_code ec;
    if (std::filesystem::exists(Dim_File, ec)) return std::string(Dim_File);
    auto name = Suite_Dim_File(halvane::suite::Suite_Directory().substr(0, 256), Job().Flags.OS_Tag.str());
    if (name && std::filesystem::exists(*name, ec)) return name;
    return std::nullopt;
}

// One integer in free format; false for an empty text or one that holds no integer.
bool Read_Integer(std::string_view value_text, Integer& value)
{
    const std::string_view t = text::Trimmed(value_text);
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos || t[first] == '/' || t[first] == ',') return false;
    int v = 0;
    if (io::Read_List_Internal(t, {v}) != 0) return false;
    value = v;
    return true;
}

}  // namespace

std::optional<std::string> Suite_Dim_File(std::string_view directory, std::string_view os_tag)
{
    std::string d(text::Trimmed(directory));
    if (d.empty() || text::Is_Blank(d)) return std::nullopt;
    std::string_view sep;
    const std::string_view tag = text::Trimmed(os_tag);
    if (tag == "WIN") sep = "\\";
    else if (tag == "LIN" || tag == "SOL" || tag == "MAC") sep = "/";
    if (!sep.empty() && d.back() != sep[0]) d += sep;
    return d + std::string(Dim_File);
}

std::string Dim_Value_Text(std::string_view line)
{
    const std::string_view l = line.substr(0, std::min(line.size(), Line_Length));
    const std::size_t i = text::Index(l, "=");
    const std::size_t j = text::Index(l, "!");
    if (j <= i + 1) return {};
    return std::string(l.substr(i, j - 1 - i));
}

void Read_Dim_File()
{
    Job_Dimensions& d = Job().Dimensions;
    const auto name = Find_Dim_File();
    if (!name) {
        Standard_Dimensions(d);
        return;
    }
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (!std::filesystem::is_regular_file(*name) ||
        io::Open_Unit(unit, *name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Write_Message("=>       WARNING: error opening file bremtok.dim");
        Write_Message("                  Standard dimensions are adopted");
        Standard_Dimensions(d);
        return;
    }
    bool at_end = false;
    for (const Dim_Line& l : Lines) {
        std::string line;
        at_end = at_end || io::Read_Record(unit, line) != 0;
        Integer value = 0;
        if (at_end) {
            // A file that gives only the first limits keeps the standard values of the others.
            d.*l.field = l.standard;
        } else if (Read_Integer(Dim_Value_Text(line), value)) {
            d.*l.field = value;
        } else {
            Write_Message(l.warning);
            Write_Message(l.adopted);
            d.*l.field = l.standard;
        }
    }
    io::Close_Unit(unit);
}

}  // namespace bremtok::engine
