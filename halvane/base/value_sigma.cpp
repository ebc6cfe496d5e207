// Value(sigma) texts, numeric format widths and substring replacement.
#include "halvane/base/value_sigma.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/format_fields.h"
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

// Decimals: scale by ten in single precision until the scaled sigma reaches 2.
int Sigma_Decimals(float s, float& scaled)
{
    int n = 0;
    scaled = s;
    while (scaled < 2.0f) {
        scaled = scaled * 10.0f;
        ++n;
    }
    return n;
}

// The text of the general route below written straight from the digits, without its blanks,
// for the pairs the writers meet: a finite value whose digits fit 64 bits and a sigma whose
// digits do too. Its fixed field always has room for the zero before the point, and is widened
// past any overflow to 60 columns, more than 64-bit digits need, so the trimmed field is the
// value's digits alone. False, with nothing appended, for the rest.
bool Append_Direct(std::string& out, float value, float s)
{
    if (!std::isfinite(value)) return false;
    int n = 5;
    std::uint64_t su = 0;
    const bool with_sigma = s >= 1.0e-7f && std::isfinite(s);
    if (with_sigma) {
        float scaled = 0.0f;
        n = Sigma_Decimals(s, scaled);
        const float r = std::round(scaled);
        if (!(r < 9.0e18f)) return false;
        su = static_cast<std::uint64_t>(r);
        if (n > 19) return false;
    } else if (std::fabs(value) > 999999.0f) {
        return false;
    }
    std::uint64_t q = 0;
    if (!io::detail::Scaled_Rounded(std::fabs(static_cast<double>(value)), n, io::detail::Rounding::Compatible, q))
        return false;
    char buf[96];
    char* const end = buf + sizeof buf;
    char* c = end;
    if (with_sigma) {
        *--c = ')';
        c = io::detail::Digits_Before(c, su);
        *--c = '(';
    }
    const std::uint64_t units = io::detail::Digits_Exactly_Before(c, q, n);
    c -= n;
    if (n > 0 || !with_sigma) *--c = '.';
    c = units == 0 ? c - 1 : io::detail::Digits_Before(c, units);
    if (units == 0) *c = '0';
    *--c = std::signbit(value) ? '-' : ' ';
    out.append(c, static_cast<std::size_t>(end - c));
    return true;
}

}  // namespace

void Append_Value_Sigma(std::string& out, float value, float sigma)
{
    const float s = std::fabs(sigma);
    if (Append_Direct(out, value, s)) return;
    std::string t;
    if (!(s >= 1.0e-7f) || !std::isfinite(s)) {
        t = std::fabs(value) > 999999.0f ? Free_Text(value) : io::Format("(f16.5)", {value});
    } else {
        float scaled = 0.0f;
        const int n = Sigma_Decimals(s, scaled);
        const float r = std::round(scaled);  // halves away from zero
        const int w = std::max(static_cast<int>(Free_Text(value).size()), n + 6);
        t = Without_Blanks(Fixed(value, w, n));
        if (n == 0 && !t.empty() && t.back() == '.') t.pop_back();
        t += "(" + Whole_Digits(r) + ")";
    }
    t = Without_Blanks(t);
    if (t.empty() || t[0] != '-') out += ' ';
    out += t;
}

void Get_Value_Sigma_Text(float value, float sigma, std::string& text)
{
    std::string t;
    Append_Value_Sigma(t, value, sigma);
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
