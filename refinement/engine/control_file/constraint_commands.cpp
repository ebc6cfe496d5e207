// Reading the DLIM, VARY, FIX, FIX_ and SAME commands of a phase.
#include "refinement/engine/control_file/constraint_commands.h"

#include <array>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace strings = halvane::strings;
namespace text = halvane::text;

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A start past the end gives an empty view, where substr itself would throw; callers can therefore
// add fixed offsets to a short line without checking its length.
std::string_view From(std::string_view s, std::size_t pos) { return pos < s.size() ? s.substr(pos) : std::string_view(); }

// A multiplier read in free format from pos on; 1.0 when none reads there.
Real Multiplier_At(std::string_view s, std::size_t pos)
{
    Real m = 1.0f;
    // The early return discards whatever a failed read may have left in m.
    if (io::Read_List_Internal(From(s, pos), {m}) != 0) return 1.0f;
    return m;
}

// A global word: its first occurrence, unless a "_" follows it (a label form).
std::size_t Global_Word(std::string_view s, std::string_view word, bool label_forms)
{
    const std::size_t p = s.find(word);
    if (p == npos) return npos;
    // The search does not go on after a label form: "xyz_Fe1 xyz 0.5" holds no global xyz, because
    // its first xyz is followed by "_".
    if (label_forms && p + word.size() < s.size() && s[p + word.size()] == '_') return npos;
    return p;
}

// The label of a label form: the text after its prefix, cut at its first blank, in 6 characters.
void Add_Label(std::string_view s, std::string_view prefix, std::vector<Text<6>>& list)
{
    const std::size_t p = s.find(prefix);
    // The lists grow over all the command lines of a phase, so the limit holds for their total.
    // One call adds at most one label; duplicates are kept.
    if (p == npos || list.size() >= Max_Constraint_Labels) return;
    std::string_view label = From(s, p + prefix.size());
    label = label.substr(0, label.find(' '));
    list.emplace_back(label.substr(0, 6));
}

void Add_Labels(std::string_view s, Constraint_Labels& l)
{
    Add_Label(s, "xyz_", l.xyz);
    Add_Label(s, "x_", l.x);
    Add_Label(s, "y_", l.y);
    // The leading blank keeps the "z_" inside "xyz_Fe1" from being taken for a z label. The x and
    // y prefixes cannot match there, since no "_" follows those letters.
    Add_Label(s, " z_", l.z);
    Add_Label(s, "b_", l.b);
}

// The words of s, at most count, each cut to length.
std::vector<std::string> Words(std::string_view s, std::size_t count, std::size_t length)
{
    std::vector<std::string> words(count, std::string(length, ' '));
    int n = 0;
    strings::Split_Words(s, words, n);
    // The count is held to 0..count, so this resize only drops unused entries and never adds any.
    words.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), count));
    return words;
}

}  // namespace

void Apply_Dlim_Commands(Integer ph, std::string_view s)
{
    // Restarting four characters on lets one line hold several groups: "DLIM 1 0.5 DLIM 2 0.8"
    // sets the limits of patterns 1 and 2.
    for (std::size_t p = s.find("DLIM"); p != npos; p = s.find("DLIM", p + 4)) {
        Integer n_pat = 0;
        Real dlim = 0.0f;
        const bool read = io::Read_List_Internal(From(s, p + 4), {n_pat, dlim}) == 0;
        Write_Message(io::Format("(a,i3,f8.3)", {" Values of n_pat and dlim: ", n_pat, dlim}));
        // A pattern the job does not have gets no limit: the command names no place for it.
        if (read && n_pat >= 1 && n_pat <= std::min<Integer>(Job().Flags.N_Patterns, NPATT))
            Job().Phases.Dlim(ph, n_pat) = dlim;
        else
            Write_Message(" => W A R N I N G: Dlim not applied!");
    }
}

void Read_Name_Commands(std::string_view name, Constraint_Commands& c)
{
    const std::size_t vary = name.find("VARY"), fix = name.find("FIX");
    if (vary != npos && (fix == npos || fix > vary)) {
        // The part keeps the three letters of FIX but nothing after them, so words meant for FIX
        // do not switch on a vary flag. A FIX ahead of VARY leaves the VARY part unread.
        const std::string_view words = name.substr(vary, fix == npos ? npos : fix + 3 - vary);
        if (const std::size_t p = words.find("xyz"); p != npos) {
            c.vary_xyz = true;
            // p counts from VARY, hence the added vary. In "VARY xyz 0.5 FIX b" p is 5 and reading
            // starts at 9, on the 0.5.
            c.xyz_multiplier = Multiplier_At(name, vary + p + 4);
        }
        if (const std::size_t p = words.find("mxmymz"); p != npos) {
            c.vary_moments = true;
            c.moment_multiplier = Multiplier_At(name, vary + p + 7);
        }
        if (const std::size_t p = words.find('b'); p != npos) {
            c.vary_b = true;
            c.b_multiplier = Multiplier_At(name, vary + p + 1);
        }
        if (words.find("cell") != npos) c.vary_cell = true;
    }
    if (fix != npos) {
        const std::string_view words = name.substr(fix);
        if (words.find("xyz") != npos) c.fix_xyz = true;
        if (words.find("mxmymz") != npos) c.fix_moments = true;
        if (words.find('b') != npos) c.fix_b = true;
        if (words.find("cell") != npos) c.fix_cell = true;
    }
}

std::string Command_Key(std::string_view line)
{
    // Padding comes before the cut so that a bare "fix" still gives the four characters "FIX ",
    // distinct from "FIX_".
    return strings::U_Case(text::Pad(text::Adjust_Left(line), 4).substr(0, 4));
}

bool Names_Nothing(const Constraint_Commands& c)
{
    const auto no_labels = [](const Constraint_Labels& l) {
        return l.xyz.empty() && l.x.empty() && l.y.empty() && l.z.empty() && l.b.empty();
    };
    // FIX_ species and SAME pairs are not looked at: a state holding only those still returns
    // true.
    return !c.vary_xyz && !c.vary_moments && !c.vary_b && !c.vary_cell && !c.fix_xyz && !c.fix_moments && !c.fix_b &&
           !c.fix_cell && no_labels(c.vary) && no_labels(c.fix);
}

void Read_Command_Line(Integer ph, std::string& line, Constraint_Commands& c, Integer& max_code)
{
    const std::string s = text::Adjust_Left(line);
    // The block around the command is read in any case, so its keywords are too.
    const std::string key = Command_Key(s);
    if (key == "DLIM") {
        // Upper-casing is needed here because the group search matches "DLIM" exactly.
        Apply_Dlim_Commands(ph, strings::U_Case(s));
    } else if (key == "VARY") {
        if (const std::size_t p = Global_Word(s, "xyz", true); p != npos) {
            c.vary_xyz = true;
            // A later VARY line naming xyz replaces the multiplier, with 1.0 if it gives none.
            c.xyz_multiplier = Multiplier_At(s, p + 4);
        }
        if (const std::size_t p = Global_Word(s, "mxmymz", false); p != npos) {
            c.vary_moments = true;
            c.moment_multiplier = Multiplier_At(s, p + 7);
        }
        if (const std::size_t p = Global_Word(s, "b", true); p != npos) {
            c.vary_b = true;
            c.b_multiplier = Multiplier_At(s, p + 2);
        }
        if (s.find("cell") != npos) c.vary_cell = true;
        Add_Labels(s, c.vary);
    } else if (key == "FIX ") {
        if (Global_Word(s, "xyz", true) != npos) c.fix_xyz = true;
        if (Global_Word(s, "b", true) != npos) c.fix_b = true;
        if (s.find("cell") != npos) c.fix_cell = true;
        Add_Labels(s, c.fix);
    } else if (key == "FIX_") {
        // Unlike the label lists, which accumulate, the species of a new FIX_ line replace the
        // earlier ones.
        c.fix_species.clear();
        for (const std::string& w : Words(From(s, 7), Max_Fixed_Species, 4)) c.fix_species.emplace_back(w);
    } else if (key == "SAME") {
        c.same_words = Words(From(s, 9), Max_Same_Words, 12);
        c.same_numbers.clear();
        // A last word without a partner gets no number. With max_code 7 and five words, the two
        // pairs take 8 and 9, and the caller's max_code ends at 9.
        for (std::size_t k = 0; k + 1 < c.same_words.size(); k += 2) c.same_numbers.push_back(++max_code);
        // The words were taken from the copy s beforehand, so they keep their '-'; only the
        // caller's line changes.
        for (char& ch : line)
            if (ch == '-') ch = ' ';
    }
}

}  // namespace bremtok::engine
