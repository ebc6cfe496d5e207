// Look-up of Heatwalk's own keywords in the lines of xx.kvf and the reading of their arguments.
#include "optimiser/kvf_keywords.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "optimiser/observations.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
using halvane::structure_files::File_Lines_Type;

bool Starts_With_Keyword(std::string_view line, std::string_view keyword)
{
    return line.size() >= keyword.size() && halvane::strings::U_Case(line.substr(0, keyword.size())) == keyword;
}

std::string_view From_Column(std::string_view line, std::size_t c)
{
    return c - 1 < line.size() ? line.substr(c - 1) : std::string_view{};
}

// Columns from c (1-based) up to the column before the first "!".
std::string_view Argument(std::string_view line, std::size_t c)
{
    std::string_view s = From_Column(line, c);
    if (const std::size_t e = s.find('!'); e != std::string_view::npos) s = s.substr(0, e);
    return s;
}

std::string File_Name(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(text::Trimmed(s.substr(b)));
}

std::optional<std::string> Name_After(const File_Lines_Type& lines, std::string_view keyword)
{
    const int i = Find_Keyword(lines, keyword);
    if (i == 0) return std::nullopt;
    return File_Name(Argument(lines.Lines[static_cast<std::size_t>(i - 1)], keyword.size() + 1));
}

}  // namespace

int Find_Keyword(const File_Lines_Type& lines, std::string_view keyword)
{
    for (std::size_t i = 0; i < lines.Lines.size(); ++i)
        if (Starts_With_Keyword(lines.Lines[i], keyword)) return static_cast<int>(i) + 1;
    return 0;
}

std::string Code_From_Word(std::string_view word)
{
    std::string_view w = text::Trimmed(word);
    if (const std::size_t k = w.find(".kvf"); k != std::string_view::npos) w = w.substr(0, k);
    return std::string(text::Trimmed(w));
}

std::optional<std::string> Hkl_Obs_File(const File_Lines_Type& lines) { return Name_After(lines, "HKL-OBS"); }

std::optional<std::string> Restraint_File(const File_Lines_Type& lines)
{
    // The name keeps its letter case: file names differ by it here.
    return Name_After(lines, "RESTR_FILE");
}

namespace {

void Refuse(const File_Lines_Type& lines, int i, std::string_view key)
{
    Kvf_Keyword_Error = "The " + std::string(key) + " line " + std::to_string(i) + " does not read: " +
                        std::string(text::Trimmed(lines.Lines[static_cast<std::size_t>(i - 1)]));
}

}  // namespace

float Min_Dspacing(const File_Lines_Type& lines)
{
    const int i = Find_Keyword(lines, "MIN-DSPACING");
    if (i == 0) return 0.0f;
    const std::string u = halvane::strings::U_Case(lines.Lines[static_cast<std::size_t>(i - 1)]);
    float d = 0.0f;
    const std::string value(text::Trimmed(From_Column(u, 14)));
    if (io::Read_List_Internal(From_Column(u, 14), {d}) != 0 || !std::isfinite(d)) {
        d = 0.0f;
        if (!value.empty()) Refuse(lines, i, "MIN-DSPACING");
    }
    return d;
}

std::optional<std::string> Profile_Obs_File(const File_Lines_Type& lines)
{
    for (const std::string& l : lines.Lines) {
        if (Starts_With_Keyword(l, "PROFILE-OBS")) return File_Name(Argument(l, 12));
        if (Starts_With_Keyword(l, "WEIGHT")) {
            const std::string u = halvane::strings::U_Case(l);
            int w = 0;
            if (io::Read_List_Internal(From_Column(u, 7), {w}) != 0) {
                w = 0;
                if (!text::Is_Blank(From_Column(u, 7))) Kvf_Keyword_Error = "The WEIGHT line does not read: " + std::string(text::Trimmed(l));
            }
            Weight_Given = true;
            Weight_Scheme = w;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<int>> BVS_Restraint_Flags(const File_Lines_Type& lines, int num_atoms)
{
    const int i = Find_Keyword(lines, "BVS_RESTR");
    if (i == 0) return std::nullopt;
    const std::string u = halvane::strings::U_Case(lines.Lines[static_cast<std::size_t>(i - 1)]);
    std::vector<int> flags(static_cast<std::size_t>(std::max(num_atoms, 0)), 0);
    std::vector<io::In_Item> items(flags.begin(), flags.end());
    if (io::Read_List_Internal(Argument(u, 10), items) != 0) {
        Refuse(lines, i, "BVS_RESTR");
        return std::nullopt;
    }
    return flags;
}

std::optional<std::string> VSR_Command_Text(const File_Lines_Type& lines)
{
    std::optional<std::string> text;
    for (const std::string& l : lines.Lines) {
        if (!Starts_With_Keyword(l, "VSR_CMD")) continue;
        const std::string commands(text::Trimmed(Argument(l, 9)));
        text = text ? *text + ";" + commands : commands;
    }
    return text;
}

bool Local_Opt_Given(const File_Lines_Type& lines) { return Find_Keyword(lines, "LOCAL_OPT") > 0; }

}  // namespace bremtok::optimiser
