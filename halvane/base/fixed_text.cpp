// Fixed-length text operations shared by every module.
#include "halvane/base/fixed_text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace halvane::text {

std::size_t Len_Trim(std::string_view s)
{
    // Eight blanks at a time first: texts are padded to their declared length, most of it blank,
    // and every trimmed view of a line or a field passes here.
    std::size_t n = s.size();
    constexpr char Eight_Blanks[] = "        ";
    while (n >= 8 && std::memcmp(s.data() + n - 8, Eight_Blanks, 8) == 0) n -= 8;
    while (n > 0 && s[n - 1] == Blank) --n;
    return n;
}

std::string_view Trimmed(std::string_view s) { return s.substr(0, Len_Trim(s)); }

bool Is_Blank(std::string_view s) { return Len_Trim(s) == 0; }

std::string Pad(std::string_view s, std::size_t len)
{
    std::string r(s.substr(0, std::min(len, s.size())));
    r.resize(len, Blank);
    return r;
}

void Assign(std::string& dst, std::string_view src)
{
    // In place, without a temporary: a move copes with src lying in dst, and the blanks go only
    // behind what was moved.
    const std::size_t n = std::min(dst.size(), src.size());
    std::char_traits<char>::move(dst.data(), src.data(), n);
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), Blank);
}

int Compare(std::string_view a, std::string_view b)
{
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : Blank;
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : Blank;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

bool Equal(std::string_view a, std::string_view b) { return Compare(a, b) == 0; }

std::string Adjust_Left(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == Blank) ++i;
    return Pad(s.substr(i), s.size());
}

std::string Adjust_Right(std::string_view s)
{
    const std::size_t n = Len_Trim(s);
    return std::string(s.size() - n, Blank) + std::string(s.substr(0, n));
}

std::size_t Index(std::string_view s, std::string_view sub, bool back)
{
    if (back) {
        if (sub.empty()) return s.size() + 1;
        const std::size_t p = s.rfind(sub);
        return p == std::string_view::npos ? 0 : p + 1;
    }
    const std::size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t Scan(std::string_view s, std::string_view set, bool back)
{
    const std::size_t p = back ? s.find_last_of(set) : s.find_first_of(set);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t Verify(std::string_view s, std::string_view set, bool back)
{
    const std::size_t p = back ? s.find_last_not_of(set) : s.find_first_not_of(set);
    return p == std::string_view::npos ? 0 : p + 1;
}

}  // namespace halvane::text
