// Small text operations of the string utilities.
#include "halvane/base/string_basics.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::strings {

using text::Blank;
using text::Len_Trim;

std::string U_Case(std::string_view text)
{
    std::string s(text);
    U_Case_In_Place(s);
    return s;
}

std::string L_Case(std::string_view text)
{
    std::string s(text);
    L_Case_In_Place(s);
    return s;
}

// Characters past Len_Trim are left as they are and the string keeps its size, so fixed-width
// texts stay fixed-width.
void U_Case_In_Place(std::string& text)
{
    const std::size_t n = Len_Trim(text);
    for (std::size_t i = 0; i < n; ++i) text[i] = text::To_Upper(text[i]);
}

void L_Case_In_Place(std::string& text)
{
    const std::size_t n = Len_Trim(text);
    for (std::size_t i = 0; i < n; ++i) text[i] = text::To_Lower(text[i]);
}

std::string Remove_Blanks(std::string_view text)
{
    const std::size_t n = Len_Trim(text);
    std::string r;
    r.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] != Blank) r.push_back(text[i]);
    // The result is filled up again to Len_Trim(text) characters, so removed blanks reappear at
    // the end: "a b c" becomes "abc" followed by two blanks.
    r.resize(n, Blank);
    return r;
}

bool Is_Equal_String_Set(std::span<const std::string> a, int na, std::span<const std::string> b, int nb)
{
    if (na != nb) return false;
    // The first elements stand for the text length of each list. This test comes before the one
    // for empty counts, so lists of different text length are unequal even when both counts are 0.
    if (!a.empty() && !b.empty() && a[0].size() != b[0].size()) return false;
    // Leaving here for zero and negative counts also keeps a negative na from turning into a huge
    // size in the casts below.
    if (na <= 0) return true;
    // span::first requires a count within the span, so both counts are checked before the views
    // are taken.
    if (static_cast<std::size_t>(na) > a.size() || static_cast<std::size_t>(nb) > b.size()) {
        Set_String_Error("Count larger than the list in Is_Equal_String_Set");
        return false;
    }
    const auto first = a.first(static_cast<std::size_t>(na));
    const auto second = b.first(static_cast<std::size_t>(nb));
    for (const std::string& s : first) {
        const bool found =
            std::any_of(second.begin(), second.end(), [&](const std::string& t) { return text::Equal(s, t); });
        if (!found) return false;
    }
    return true;
}

namespace {

// Stores a 1-based position while the caller's array has room; reports a full array once.
bool Store_Position(std::span<int> positions, int& count, std::size_t pos, std::string_view routine)
{
    // count is both the number stored so far and the index of the next free slot. Both finders
    // stop at the first false, with count equal to the array size and the stored positions still
    // valid.
    if (static_cast<std::size_t>(count) >= positions.size()) {
        Set_String_Error("Dimension of positions array exceeded in " + std::string(routine));
        return false;
    }
    positions[static_cast<std::size_t>(count)] = static_cast<int>(pos);
    ++count;
    return true;
}

}  // namespace

void Find_Char_Positions(std::string_view text, char c, std::span<int> positions, int& count)
{
    count = 0;
    const std::size_t n = Len_Trim(text);
    for (std::size_t i = 0; i < n; ++i) {
        // With c = 'a', the text a"a"a yields positions 1 and 5; the quoted letter is skipped.
        if (text[i] == '"') {
            // The quoted stretch is passed over; its closing quote stands at this position.
            const std::size_t j = text.substr(0, n).find('"', i + 1);
            // An unclosed quote hides the rest of the text; positions found before it are kept.
            if (j == std::string_view::npos) return;
            i = j;
        }
        // The test runs on the closing quote too, so a search for the quote character itself
        // records closing quotes only.
        if (text[i] == c && !Store_Position(positions, count, i + 1, "Find_Char_Positions")) return;
    }
}

void Find_Substring_Positions(std::string_view text, std::string_view substring, std::span<int> positions,
                              int& count)
{
    count = 0;
    const std::string_view sub = text::Trimmed(substring);
    const std::size_t n = Len_Trim(text);
    const std::size_t m = sub.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Once the substring would run past the end of text it does so for every later start as
        // well, so the search can stop.
        if (i + m > text.size()) break;
        // The scan advances by one character, so overlapping matches are all stored: "aa" in "aaa"
        // gives 1 and 2, while Count_Substring counts 1.
        if (text.substr(i, m) == sub && !Store_Position(positions, count, i + 1, "Find_Substring_Positions"))
            return;
    }
}

int Count_Substring(std::string_view text, std::string_view substring)
{
    const std::string_view sub = text::Trimmed(substring);
    // An empty pattern would be found at p again and again, since p + sub.size() would not
    // advance, and the loop would not end.
    if (sub.empty()) return 0;
    const std::string_view s = text::Trimmed(text);
    int k = 0;
    // Resuming behind the whole match makes the count one of non-overlapping occurrences.
    for (std::size_t p = s.find(sub); p != std::string_view::npos; p = s.find(sub, p + sub.size())) ++k;
    return k;
}

namespace {

// 0-based start of the last occurrence of the trimmed substring; npos when absent or blank.
std::size_t Last_Occurrence(std::string_view text, std::string_view substring)
{
    const std::string_view sub = text::Trimmed(substring);
    if (sub.empty()) return std::string_view::npos;
    return text.rfind(sub);
}

}  // namespace

std::string Get_Text_Before_Last(std::string_view text, std::string_view substring)
{
    const std::size_t n = Len_Trim(text);
    const std::size_t p = Last_Occurrence(text, substring);
    if (p == std::string_view::npos) return std::string(text.substr(0, n));
    // The result keeps the trimmed length n of the input in both cases: "a.b.c" cut at "." gives
    // "a.b" padded to 5 characters.
    return text::Pad(text.substr(0, p), n);
}

void Get_Text_After_Last(std::string_view text, std::string_view substring, std::string& out)
{
    const std::size_t p = Last_Occurrence(text, substring);
    if (p == std::string_view::npos) {
        text::Assign(out, text);
        return;
    }
    text::Assign(out, text.substr(p + 1));
}

void Get_Text_Before_Backslash(std::string_view text, std::string& out)
{
    const std::size_t p = text.rfind('\\');
    // Only the last backslash and what follows it are dropped; a text without one is assigned
    // whole.
    text::Assign(out, p == std::string_view::npos ? text : text.substr(0, p));
}

std::size_t Extension_Dot(std::string_view name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    // One comparison rejects two cases: a dot in a directory name, as in dir.d/file (dot 3, start
    // 6), and a name that begins with its only dot, as in .profile (dot 0, start 0).
    if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
    return dot;
}

void Get_Extension(std::string_view text, std::string& out, bool dotted)
{
    const std::size_t p = Extension_Dot(text);
    if (p == std::string_view::npos) {
        text::Assign(out, "");
        return;
    }
    // A name ending in its dot is fine here: p + 1 then equals the size, for which substr gives an
    // empty view.
    text::Assign(out, text.substr(dotted ? p : p + 1));
}

std::string Get_Real_Width_Text(float x, int w)
{
    std::string result(40, Blank);
    // The lower bound keeps width - 3 from going negative for NaN and INF; the upper one keeps the
    // field inside the 40-character result.
    if (w < 3 || w > 40) {
        Set_String_Error("Width out of the range 3 to 40 in Get_Real_Width_Text");
        return result;
    }
    const std::size_t width = static_cast<std::size_t>(w);
    if (std::isnan(x)) {
        result.replace(width - 3, 3, "NaN");
        return result;
    }
    if (std::isinf(x)) {
        result.replace(width - 3, 3, "INF");
        return result;
    }
    // v serves only to choose the format; x itself is printed. The small offset makes zero count
    // as positive, so that no sign column is reserved for it.
    float v = x + 0.001f;
    int s = 0;
    if (!(v > 0.0f)) {
        s = 1;
        v = std::abs(v);
    }
    // Exact in double, so a value with one integer digit too many always takes the exponent form.
    const double limit = std::pow(10.0, w - 1 - s) - 1.0;
    std::string format;
    if (static_cast<double>(v) > limit) {
        const int d = w - s - 6 < 0 ? 1 : w - s - 6;
        format = "(E" + std::to_string(w) + "." + std::to_string(d) + ")";
    } else {
        // h starts with two columns, for the point and a sign, and gains one per integer digit.
        // For x = 123.45 and w = 8, v drops to about 0.123 in three divisions, h becomes 5 and the
        // format is (F8.3).
        int h = 2;
        do {
            v /= 10.0f;
            ++h;
        } while (v > 1.0f);
        format = "(F" + std::to_string(w) + "." + std::to_string(std::max(w - h, 0)) + ")";
    }
    const std::string field = io::Format(format, {x});
    // Equal numbers of characters are taken out and put in, so the result stays 40 long with the
    // field in its first w columns.
    result.replace(0, std::min(field.size(), width), field.substr(0, std::min(field.size(), width)));
    return result;
}

void Get_Free_Unit(int& unit) { unit = io::Lowest_Free_Unit(); }

}  // namespace halvane::strings
