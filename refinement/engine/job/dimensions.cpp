// Locating and reading the dimension file.
#include "refinement/engine/job/dimensions.h"

#include <array>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/strings.h"
#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/dimension_lines.h"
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
};

// The warnings of MaxREFLX, MaxPARAM and MaxOVERL have two blanks before "in".
constexpr std::array<Dim_Line, 4> Lines = {{
    {&Job_Dimensions::MaxPOINT, Standard_MaxPOINT, "=>       WARNING: error reading MaxPOINT in file bremtok.dim"},
    {&Job_Dimensions::MaxREFLX, Standard_MaxREFLX, "=>       WARNING: error reading MaxREFLX  in file bremtok.dim"},
    {&Job_Dimensions::MaxPARAM, Standard_MaxPARAM, "=>       WARNING: error reading MaxPARAM  in file bremtok.dim"},
    {&Job_Dimensions::MaxOVERL, Standard_MaxOVERL, "=>       WARNING: error reading MaxOVERL  in file bremtok.dim"},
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

// A dimension sizes tables: a whole number above 0.
constexpr halvane::reading::Range Dimension_Range{1, halvane::reading::Default_Bound, "above 0"};

// Why the line gives no dimension, "" when value holds it: its value between "=" and "!" read
// through the reading layer, whole and within its range.
std::string Dimension_Problem(const halvane::reading::Record& r, std::string_view key, Integer& value)
{
    const std::string text = text::Adjust_Left(Dim_Value_Text(r.text));
    const std::string_view word = text::Trimmed(text);
    if (word.empty()) return halvane::reading::Missing_Item_Refusal(r, 1, key) + " (the value between its \"=\" and \"!\")";
    int v = 0;
    if (std::string why = halvane::reading::Number_Problem(word, v, Dimension_Range); !why.empty())
        return halvane::reading::Refusal(r, 1, key, word, why);
    value = v;
    return {};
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
    // Read whole through the reading layer: text told from bytes, each value held; a value
    // that does not hold stops the run (a wrong size is no default's to mend).
    halvane::reading::Text_File file;
    const std::string problem =
        std::filesystem::is_regular_file(*name) ? halvane::reading::Read_Text_File(*name, file) : std::string("no file");
    if (!problem.empty()) {
        if (const std::string bytes = halvane::reading::Text_File_Problem(*name); !bytes.empty()) Error_Stop(" => " + bytes, true);
        Write_Message("=>       WARNING: error opening file bremtok.dim");
        Write_Message("                  Standard dimensions are adopted");
        Standard_Dimensions(d);
        return;
    }
    for (std::size_t k = 0; k < Lines.size(); ++k) {
        const Dim_Line& l = Lines[k];
        // A file that gives only the first limits keeps the standard values of the others.
        if (k >= file.lines.size()) {
            d.*l.field = l.standard;
            continue;
        }
        Integer value = 0;
        if (const std::string why = Dimension_Problem(halvane::reading::Line_Of(file, k), Dimension_Lines[k].key, value);
            !why.empty()) {
            Write_Message(l.warning);
            const std::string cut = k + 1 == file.lines.size() ? halvane::reading::Cut_Note(file) : std::string();
            Error_Stop(" => " + why + (cut.empty() ? "" : "\n => " + cut), true);
        }
        d.*l.field = value;
    }
    if (file.unended && file.lines.size() <= Lines.size() && !text::Is_Blank(file.lines.back()))
        Write_Message(" => " + halvane::reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
}

}  // namespace bremtok::engine
