// Value(sigma) texts, numeric format widths and substring replacement.
#include "halvane/base/value_sigma.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"

namespace halvane::strings {

namespace {

using text::Len_Trim;
using text::Trimmed;

std::string Without_Blanks(std::string_view s) { return std::string(Trimmed(Remove_Blanks(s))); }

// The list-directed text of a single real, the suite's default free-format text.
std::string Free_Text(float x) { return std::string(Trimmed(text::Adjust_Left(io::List_Record({x})))); }

// x in fixed notation with d decimals in a field of w; widened when the digits overflow it,
// so a value is never shown as asterisks.
std::string Fixed(float x, int w, int d)
{
    std::string s = io::Format("(f" + std::to_string(w) + "." + std::to_string(d) + ")", {x});
    if (s.find('*') != std::string::npos) s = io::Format("(f60." + std::to_string(d) + ")", {x});
    return s;
}

// The digits of a non-negative whole number held in a float.
std::string Whole_Digits(float r)
{
    if (r < 9.0e18f) return Without_Blanks(io::Format("(i20)", {static_cast<long long>(r)}));
    std::string s = Without_Blanks(io::Format("(f45.0)", {r}));
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void Get_Value_Sigma_Text(float value, float sigma, std::string& text)
{
    const float s = std::fabs(sigma);
    std::string t;
    if (!(s >= 1.0e-7f) || !std::isfinite(s)) {
        t = std::fabs(value) > 999999.0f ? Free_Text(value) : io::Format("(f16.5)", {value});
    } else {
        // Decimals: scale by ten in single precision until the scaled sigma reaches 2.
        int n = 0;
        float scaled = s;
        while (scaled < 2.0f) {
            scaled = scaled * 10.0f;
            ++n;
        }
        const float r = std::round(scaled);  // halves away from zero
        const int w = std::max(static_cast<int>(Free_Text(value).size()), n + 6);
        t = Without_Blanks(Fixed(value, w, n));
        if (n == 0 && !t.empty() && t.back() == '.') t.pop_back();
        t += "(" + Whole_Digits(r) + ")";
    }
    t = Without_Blanks(t);
    if (t.empty() || t[0] != '-') t = " " + t;
    text::Assign(text, t);
}

void NumCol_from_NumFmt(std::string_view format, int& columns)
{
    columns = 0;
    auto fail = [&] {
        columns = 0;
        Set_String_Error("Illegal format string passed to subroutine:  NumCol_from_NumFmt");
    };

    std::string s = Without_Blanks(U_Case(text::Adjust_Left(format)));
    // The enclosing parentheses go, whatever the first and last characters are.
    s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();

    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        items.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    long long total = 0;
    for (const std::string& item : items) {
        std::string t = text::Pad(item, 10);
        if (const std::size_t dot = t.find('.'); dot != std::string::npos) t = text::Pad(t.substr(0, dot), 10);
        const std::size_t letter = t.find_first_of("FIGEX");
        if (letter == std::string::npos) return fail();
        const char kind = t[letter];
        t[letter] = ' ';
        int a = 0;
        int b = 0;
        if (letter == 0 || kind == 'X') {
            if (io::Read_List_Internal(t, {a}) == 0) total += a;
        } else {
            if (io::Read_List_Internal(t, {a, b}) == 0) total += static_cast<long long>(a) * b;
        }
        if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min()) return fail();
    }
    columns = static_cast<int>(total);
    if (columns == 0) fail();
}

void Replace_Substring(std::string& text, std::string_view old_text, std::string_view new_text,
                       std::string& warning)
{
    warning.assign(warning.size(), ' ');
    if (old_text.empty()) {
        Set_String_Error("Replace_Substring: the text to replace is empty");
        return;
    }
    // Occurrences start within the trimmed text; the blank padding is never searched.
    const std::size_t lt = Len_Trim(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < lt) {
        if (text.compare(i, old_text.size(), old_text) == 0) {
            out += new_text;
            i += old_text.size();
        } else {
            out += text[i++];
        }
    }
    text = text::Pad(out, text.size());
}

}  // namespace halvane::strings
