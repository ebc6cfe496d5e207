// Look-up of Heatwalk's own keywords in the lines of xx.kvf and the reading of their arguments
// through the reading layer.
#include "optimiser/kvf_keywords.h"

#include <algorithm>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "optimiser/observations.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace text = halvane::text;
namespace reading = halvane::reading;
using halvane::structure_files::File_Lines_Type;

// The words after the keyword, up to the first "!".
std::string_view Argument(std::string_view rest) { return rest.substr(0, std::min(rest.size(), rest.find('!'))); }

std::string File_Name(std::string_view rest) { return std::string(text::Trimmed(Argument(rest))); }

std::string Kvf_Name() { return Code + ".kvf"; }

// The values after the keyword of line i (from 1), each in its range; a refusal names the line.
bool Read_Values(const File_Lines_Type& lines, int i, std::string_view keyword, std::span<const reading::Item> items)
{
    std::string_view rest;
    // Called for the rest of the line alone: the callers have already matched the keyword on line
    // i, so the result is not tested.
    reading::Is_Keyword(lines.Lines[static_cast<std::size_t>(i - 1)], keyword, &rest);
    const std::string file = Kvf_Name();
    const std::string refusal = reading::Read_Items({file, i, rest}, items, {.comment = "!"});
    if (refusal.empty()) return true;
    // Written on failure and left alone on success. A caller that tests this text must clear it
    // before the call, as Start_Heatwalk does.
    Kvf_Keyword_Error = "The " + std::string(keyword) + " line does not read: " + refusal;
    return false;
}

std::optional<std::string> Name_After(const File_Lines_Type& lines, std::string_view keyword)
{
    // No line gives nullopt, but a line with the keyword and no name gives an empty string, so
    // callers can tell the two apart.
    const int i = Find_Keyword(lines, keyword);
    if (i == 0) return std::nullopt;
    std::string_view rest;
    reading::Is_Keyword(lines.Lines[static_cast<std::size_t>(i - 1)], keyword, &rest);
    return File_Name(rest);
}

}  // namespace

int Find_Keyword(const File_Lines_Type& lines, std::string_view keyword)
{
    // Returns the index plus one, which leaves 0 free to mean not found; users of the result
    // subtract one again.
    for (std::size_t i = 0; i < lines.Lines.size(); ++i)
        if (reading::Is_Keyword(lines.Lines[i], keyword)) return static_cast<int>(i) + 1;
    return 0;
}

std::string Code_From_Word(std::string_view word)
{
    std::string_view w = text::Trimmed(word);
    // The search minds letter case and takes the first match: "run1.kvf" and "run1.kvf.kvf" both
    // give "run1", while "run1.KVF" stays whole.
    if (const std::size_t k = w.find(".kvf"); k != std::string_view::npos) w = w.substr(0, k);
    return std::string(text::Trimmed(w));
}

std::optional<std::string> Hkl_Obs_File(const File_Lines_Type& lines) { return Name_After(lines, "HKL-OBS"); }

std::optional<std::string> Restraint_File(const File_Lines_Type& lines)
{
    // The name keeps its letter case: file names differ by it here.
    return Name_After(lines, "RESTR_FILE");
}

float Min_Dspacing(const File_Lines_Type& lines)
{
    const int i = Find_Keyword(lines, "MIN-DSPACING");
    float d = 0.0f;
    if (i == 0) return d;
    // The item refers to d, and Read_Values writes the value through it. After a refusal 0 is
    // returned, whatever d then holds.
    const reading::Item item{d, "minimum d-spacing", {0, 100, "0 to 100 A"}};
    return Read_Values(lines, i, "MIN-DSPACING", {&item, 1}) ? d : 0.0f;
}

std::optional<std::string> Profile_Obs_File(const File_Lines_Type& lines)
{
    // The lines are taken in file order and the search ends at PROFILE-OBS, so a WEIGHT line below
    // it has no effect. Without PROFILE-OBS the WEIGHT lines are still read and the globals set.
    for (std::size_t i = 0; i < lines.Lines.size(); ++i) {
        const std::string& l = lines.Lines[i];
        std::string_view rest;
        if (reading::Is_Keyword(l, "PROFILE-OBS", &rest)) return File_Name(rest);
        if (reading::Is_Keyword(l, "WEIGHT")) {
            int w = 0;
            const reading::Item item{w, "weighting scheme", {0, 2, "0, 1 or 2"}};
            // An unreadable scheme becomes 0, yet Weight_Given is set all the same; the refusal
            // stays in Kvf_Keyword_Error.
            if (!Read_Values(lines, static_cast<int>(i) + 1, "WEIGHT", {&item, 1})) w = 0;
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
    std::vector<int> flags(static_cast<std::size_t>(std::max(num_atoms, 0)), 0);
    std::vector<reading::Item> items;
    // The items refer to the elements of flags, so the vector must keep its size until the values
    // are read.
    for (int& f : flags) items.push_back({f, "flag of an atom", {0, 1}});
    if (!Read_Values(lines, i, "BVS_RESTR", items)) return std::nullopt;
    return flags;
}

std::optional<std::string> VSR_Command_Text(const File_Lines_Type& lines)
{
    std::optional<std::string> text;
    for (const std::string& l : lines.Lines) {
        std::string_view rest;
        if (!reading::Is_Keyword(l, "VSR_CMD", &rest)) continue;
        const std::string commands(text::Trimmed(Argument(rest)));
        // Two lines with the commands "a b" and "c" give "a b;c".
        text = text ? *text + ";" + commands : commands;
    }
    return text;
}

bool Local_Opt_Given(const File_Lines_Type& lines) { return Find_Keyword(lines, "LOCAL_OPT") > 0; }

}  // namespace bremtok::optimiser
