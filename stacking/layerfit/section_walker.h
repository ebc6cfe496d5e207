// The section reading rules shared by the readers of the .lfit file: the walk over the keyword
// lines of one section, the comment test and the error pair of the reading.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit::sections {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace hs = halvane::strings;
namespace reading = halvane::reading;

enum { TITLE, INSTRUMENTAL, STRUCTURAL, LAYER, STACKING, TRANSITIONS, CALCULATION, EXPERIMENTAL };

inline std::string Left(std::string_view t) { return std::string(tx::Trimmed(tx::Adjust_Left(t))); }

inline bool Comment(std::string_view left) { return left.empty() || left[0] == '!' || left[0] == '{'; }

inline bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The values of the text in the reading line, each a whole number of its kind within the
// reading layer's default range (words after them are passed over); false with the refusal in
// read_refusal, which Fail says after its own words.
inline bool Read(Lfit_State& s, std::string_view text, std::span<const io::In_Item> items)
{
    std::vector<reading::Item> v;
    v.reserve(items.size());
    for (const io::In_Item& it : items) v.push_back({it});
    // The keywords are matched upper-cased: a refusal quotes the words as the line writes them.
    std::string written(text);
    if (s.reading_line >= 1 && static_cast<std::size_t>(s.reading_line) <= s.lines.size()) {
        const std::string line = Left(s.lines[static_cast<std::size_t>(s.reading_line - 1)]);
        if (const std::size_t at = hs::U_Case(line).find(text); at != std::string::npos) written = line.substr(at, text.size());
    }
    s.read_refusal = reading::Read_Items({s.file_name, s.reading_line, written}, v, {.comment = "!"});
    return s.read_refusal.empty();
}
inline bool Read(Lfit_State& s, std::string_view text, std::initializer_list<io::In_Item> items)
{
    return Read(s, text, std::span<const io::In_Item>(items.begin(), items.size()));
}

inline void Console(std::string_view text) { io::Write_Record(io::Console_Out, text); }

inline bool Fail(Lfit_State& s, std::string_view message)
{
    s.input_error = true;
    s.input_error_message = message;
    if (!s.read_refusal.empty()) s.input_error_message += ": " + s.read_refusal;
    s.read_refusal.clear();
    s.error_line = s.reading_line;
    return false;
}

// The lines of one section and the walk over its keyword lines.
struct Walker {
    Lfit_State& s;
    int i = 0, last = 0;
    std::string key, rest, upper;

    Walker(Lfit_State& st, int section) : s(st)
    {
        const int n = static_cast<int>(s.lines.size());
        i = s.sections[section];
        if (section == EXPERIMENTAL) last = n;
        else if (section == CALCULATION) last = s.sections[EXPERIMENTAL] > 0 ? s.sections[EXPERIMENTAL] - 1 : n;
        else last = s.sections[section + 1] - 1;
    }

    // The next keyword line of the section; false at its end.
    bool Next()
    {
        while (++i <= last) {
            upper = hs::U_Case(Left(s.lines[i - 1]));
            if (Comment(upper)) continue;
            const auto p = upper.find(' ');
            key = upper.substr(0, p);
            rest = p == std::string::npos ? std::string() : Left(upper.substr(p + 1));
            s.reading_line = i;
            return true;
        }
        return false;
    }

    // The line as written, left-adjusted.
    std::string Original() const { return Left(s.lines[i - 1]); }

    // The next physical line, consumed, left-adjusted and in its own case; empty past the file.
    std::string Take()
    {
        ++i;
        s.reading_line = i;
        return i <= static_cast<int>(s.lines.size()) ? Left(s.lines[i - 1]) : std::string();
    }

    // The next line, or the one after it when that is blank or a comment, upper-cased.
    std::string Take_Skipping_One()
    {
        std::string t = hs::U_Case(Take());
        if (Comment(t)) t = hs::U_Case(Take());
        return t;
    }

    bool Codes(std::span<float> codes)
    {
        const std::string t = Take();
        std::vector<io::In_Item> items;
        for (float& c : codes) items.emplace_back(c);
        return Read(s, t, items);
    }
};

}  // namespace bremtok::layerfit::sections
