// The pair-distribution program's text routines.
#include "pairdist/text_utilities.h"

#include <algorithm>
#include <cstdint>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace bremtok::pairdist {

namespace text = halvane::text;

namespace {

bool Is_Control(char c)
{
    // Where char is signed, bytes 128-255 are negative; without the cast they would pass as codes
    // below 32 and be dropped.
    const auto u = static_cast<unsigned char>(c);
    return u < 32 && c != '\t';
}

// The kept characters, blank-padded to the text's length and left-adjusted.
template <class Keep>
void Keep_Only(std::string& text, Keep&& keep)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (keep(c)) out.push_back(c);
    // out can only be shorter than text, so the padding restores the declared length before the
    // left adjustment.
    text = text::Adjust_Left(text::Pad(out, text.size()));
}

// Steps 3 to 5 of Next_Token on a compacted text that is not blank: the word is text[0, end),
// what remains starts at rest (before its left adjustment).
struct Cut {
    std::size_t end, rest;
    char separator;
};

Cut Cut_Token(std::string_view text, std::string_view delimiters)
{
    // The scan stops at the trimmed length, so the blank padding never counts as a delimiter and
    // the last word ends at its own last character.
    const std::size_t n = text::Len_Trim(text);
    bool escaped = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (delimiters.find(c) != std::string_view::npos) {
            // One character of lookahead is enough because a compacted text has no two blanks in a
            // row. With delimiters " ," the text "a ,b" gives end 1, rest 3 and separator ',', so
            // no empty word appears between the blank and the comma.
            if (c == ' ' && i + 1 < text.size() && delimiters.find(text[i + 1]) != std::string_view::npos)
                return {i, i + 2, text[i + 1]};
            return {i, i + 1, c};
        }
    }
    return {n, n, ' '};
}

// Works in alternating stretches: fold up to the next quote, then copy through its closing partner
// unchanged. With U_Case, ab'cd"e'f becomes AB'cd"e'F, since the double quote inside the
// single-quoted part opens nothing.
std::string Case_Unquoted(std::string_view text, std::string (*fold)(std::string_view))
{
    const std::string_view t = text::Trimmed(text);
    std::string out;
    out.reserve(t.size());
    std::size_t k = 0;
    while (k < t.size()) {
        const std::size_t q = t.find_first_of("'\"", k);
        out += fold(t.substr(k, (q == std::string_view::npos ? t.size() : q) - k));
        if (q == std::string_view::npos) break;
        const std::size_t close = t.find(t[q], q + 1);
        const std::size_t stop = close == std::string_view::npos ? t.size() : close + 1;
        out.append(t.substr(q, stop - q));
        k = stop;
    }
    return out;
}

void Say(char c, std::string_view message)
{
    halvane::io::Write_Formatted(halvane::io::Console_Out, "(2a)", {std::string_view(&c, 1), message});
}

}  // namespace

void Compact_Blanks(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Control characters are skipped before the blank test, so two blanks with only a control
        // character between them still merge into one.
        if (Is_Control(c)) continue;
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() == ' ') continue;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    text = text::Adjust_Left(text::Pad(out, text.size()));
}

void Strip_Blanks(std::string& text)
{
    Keep_Only(text, [](char c) { return static_cast<unsigned char>(c) > 32; });
}

void Keep_Letters(std::string& text)
{
    Keep_Only(text, [](char c) { return Is_Letter(c); });
}

void Shift_Text(std::string& text, int count)
{
    const auto len = static_cast<std::int64_t>(text.size());
    // The count is widened to 64 bits so that -n is also defined for the smallest int.
    const std::int64_t n = count;
    if (n == 0) return;
    // Shifts of the whole length or more are settled here, which keeps the substr arguments below
    // within the text.
    if (n >= len || -n >= len) {
        text.assign(text.size(), ' ');
    } else if (n > 0) {
        text = std::string(static_cast<std::size_t>(n), ' ') + text.substr(0, static_cast<std::size_t>(len - n));
    } else {
        text = text::Pad(std::string_view(text).substr(static_cast<std::size_t>(-n)), text.size());
    }
}

void Insert_Text(std::string& string, std::string_view text, int position)
{
    // p counts from 0 and may equal size(), which appends. Inserting "cd" at position 3 of "abef
    // " gives p = 2 and "abcdef  ", cut back to "abcdef".
    const std::size_t p = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 1, std::int64_t(string.size()) + 1)) - 1;
    std::string out = string.substr(0, p);
    out.append(text::Trimmed(text));
    out.append(std::string_view(string).substr(p));
    text::Assign(string, out);
}

void Cut_First_Substring(std::string& text, std::string_view substring)
{
    // Index counts from 1 and gives 0 for no match. For "ab " in "xab y", at is 2 and n is 2, so
    // the blank takes part in the match but stays in the result "x y".
    const std::size_t at = text::Index(text, substring);
    const std::size_t n = text::Len_Trim(substring);
    if (at == 0 || n == 0) return;
    std::string out = text.substr(0, at - 1);
    out.append(std::string_view(text).substr(at - 1 + n));
    text::Assign(text, out);
}

// Each search starts again from the front, so an occurrence formed by an earlier cut goes too:
// cutting "ab" from "aabb" leaves "ab", then nothing.
void Cut_All_Substrings(std::string& text, std::string_view substring)
{
    // Each cut removes a non-blank character, so the loop ends.
    if (text::Len_Trim(substring) == 0) return;
    while (text::Index(text, substring) != 0) Cut_First_Substring(text, substring);
}

std::string U_Case_Unquoted(std::string_view text) { return Case_Unquoted(text, halvane::strings::U_Case); }
std::string L_Case_Unquoted(std::string_view text) { return Case_Unquoted(text, halvane::strings::L_Case); }

void Next_Token(std::string& text, std::string_view delimiters, std::string& word, char* separator)
{
    if (separator) *separator = ' ';
    Compact_Blanks(text);
    if (text::Is_Blank(text)) return;
    const Cut cut = Cut_Token(text, delimiters);
    if (separator) *separator = cut.separator;
    // The word is copied out before text is overwritten, because the cut positions refer to the
    // text as compacted.
    text::Assign(word, std::string_view(text).substr(0, cut.end));
    text = text::Adjust_Left(text::Pad(std::string_view(text).substr(std::min(cut.rest, text.size())), text.size()));
}

void Remove_Escapes(std::string& text)
{
    // The flag lives outside the lambda because Keep_Only calls it once per character, in order. A
    // backslash is dropped only when not itself escaped, so two in a row leave one.
    bool escaped = false;
    Keep_Only(text = text::Adjust_Left(text), [&](char c) {
        if (!escaped && c == '\\') return !(escaped = true);
        escaped = false;
        return true;
    });
}

void Split_Tokens(std::string_view text, std::string_view delimiters, std::span<std::string> words, int& count)
{
    // The copy is taken before the words are blanked, so text may be a view of one of them.
    std::string work(text::Trimmed(text));
    Compact_Blanks(work);
    for (std::string& w : words) w.assign(w.size(), ' ');
    count = 0;
    // Next_Token word by word, with the rest of the work copy as a view: what remains of a
    // compacted text is compacted, and left-adjusting it skips at most one blank. Words past
    // the array are counted, not kept.
    std::string_view rest = work;
    std::string beyond;
    // With the delimiter ',', "a,,b" gives the three words "a", "" and "b", while "a," gives only
    // one: nothing is left after the comma, and a blank rest ends the loop.
    for (;;) {
        if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
        if (text::Is_Blank(rest)) return;
        const Cut cut = Cut_Token(rest, delimiters);
        std::string& w = static_cast<std::size_t>(count) < words.size() ? words[static_cast<std::size_t>(count)] : beyond;
        ++count;
        text::Assign(w, rest.substr(0, cut.end));
        Remove_Escapes(w);
        rest.remove_prefix(std::min(cut.rest, rest.size()));
    }
}

void Matching_Delimiter(std::string_view text, int position, int& match)
{
    static constexpr std::string_view open = "([{<", close = ")]}>";
    const auto len = static_cast<std::int64_t>(text::Len_Trim(text));
    // A position outside the text yields a blank, which is no bracket, so it ends in the "not a
    // valid delimiter" message without an out-of-range read.
    const char c = position >= 1 && static_cast<std::size_t>(position) <= text.size() ? text[position - 1] : ' ';
    char partner = 0;
    int step = 0;
    if (const std::size_t k = open.find(c); k != std::string_view::npos) {
        partner = close[k];
        step = 1;
    } else if (const std::size_t j = close.find(c); j != std::string_view::npos) {
        partner = open[j];
        step = -1;
    } else {
        Say(c, " is not a valid delimiter");
        return;
    }
    // Depth follows only the bracket's own kind; other kinds are passed over. In "(a(b)c)" from
    // position 1, depth is 2 at position 3, 1 at 5 and 0 at 7, so match is 7. A closing bracket
    // runs the same count backwards.
    std::int64_t depth = 1;
    for (std::int64_t p = std::int64_t(position) + step; p >= 1 && p <= len; p += step) {
        const char x = text[static_cast<std::size_t>(p - 1)];
        if (x == c) {
            ++depth;
        } else if (x == partner && --depth == 0) {
            match = static_cast<int>(p);
            return;
        }
    }
    Say(c, " has no matching delimiter");
}

}  // namespace bremtok::pairdist
