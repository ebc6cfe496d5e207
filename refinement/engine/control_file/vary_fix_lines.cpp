// VARY/FIX look-ahead lines of a pattern, their keyword tests and the label digit tests.
#include "refinement/engine/control_file/vary_fix_lines.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

bool Is_Separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The next line that does not begin with "!" (as read); comments are counted. False at the
// end of the file, which ends the look-ahead without a step back.
bool Next_Non_Comment(std::string& line)
{
    for (;;) {
        if (!Read_Pcr_Raw_Line(line, false)) return false;
        if (line[0] != '!') return true;
    }
}

// Takes the next line when it holds the keyword word, else leaves it for the next reader.
bool Look_Ahead(std::string_view keyword, std::string& line)
{
    if (!Next_Non_Comment(line)) return false;
    if (Has_Keyword(line, keyword)) return true;
    Step_Back_Pcr_Line();
    return false;
}

// Position (from 1) of the first word of the line that begins with prefix; with whole, the
// word must be the prefix itself. 0 when there is none.
std::size_t Word_Start(std::string_view line, std::string_view prefix, bool whole)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Is_Separator(line[i])) ++i;
        std::size_t end = i;
        while (end < line.size() && !Is_Separator(line[end])) ++end;
        if (end > i && line.substr(i, prefix.size()) == prefix && (!whole || end - i == prefix.size())) return i + 1;
        i = end;
    }
    return 0;
}

}  // namespace

void Read_Vary_Fix_Lines(int m)
{
    // Only a line found is stored: most jobs have none, and their tables take no storage.
    Pattern_Setup& p = Job().Patterns;
    std::string line;
    if (Look_Ahead("VARY", line)) {
        p.Vary_Line(m) = line;
        p.Has_Vary(m) = true;
    }
    if (Look_Ahead("FIX", line)) {
        p.Fix_Line(m) = line;
        p.Has_Fix(m) = true;
    }
}

bool Has_Keyword(std::string_view line, std::string_view keyword)
{
    return !keyword.empty() && Word_Start(line, keyword, true) != 0;
}

std::optional<int> Keyword_Count(std::string_view line, std::string_view keyword)
{
    const std::size_t k = keyword.empty() ? 0 : Word_Start(line, keyword, false);
    if (k == 0) return std::nullopt;
    int n = 0;
    if (io::Read_List_Internal(line.substr(k - 1 + keyword.size()), {n}) != 0) return Bad_Count;
    return n;
}

bool Vary_Has(int m, std::string_view keyword)
{
    const Pattern_Setup& p = Job().Patterns;
    return p.Has_Vary(m) && Has_Keyword(p.Vary_Line(m).value, keyword);
}

bool Fix_Has(int m, std::string_view keyword)
{
    const Pattern_Setup& p = Job().Patterns;
    return p.Has_Fix(m) && Has_Keyword(p.Fix_Line(m).value, keyword);
}

std::optional<int> Vary_Count(int m, std::string_view keyword)
{
    const Pattern_Setup& p = Job().Patterns;
    if (!p.Has_Vary(m)) return std::nullopt;
    return Keyword_Count(p.Vary_Line(m).value, keyword);
}

std::optional<int> Fix_Count(int m, std::string_view keyword)
{
    const Pattern_Setup& p = Job().Patterns;
    if (!p.Has_Fix(m)) return std::nullopt;
    return Keyword_Count(p.Fix_Line(m).value, keyword);
}

bool Suffix_Is_One(std::string_view label)
{
    const std::string_view t = text::Trimmed(label);
    constexpr std::string_view digits = "123456789";
    std::size_t from = 0;
    if (t.size() >= 2 && digits.find(t[1]) != std::string_view::npos) from = 1;
    else if (t.size() >= 3 && digits.find(t[2]) != std::string_view::npos) from = 2;
    else return false;
    int n = 0;
    return io::Read_List_Internal(t.substr(from), {n}) == 0 && n == 1;
}

bool Has_No_Digit(std::string_view label)
{
    return text::Trimmed(label).find_first_of("123456789") == std::string_view::npos;
}

}  // namespace bremtok::engine
