// Fixed-length, blank-padded texts: the one text facility every Halvane module and program uses.
//
// A text is a std::string whose size() is its declared length; only the space is a blank,
// comparison ignores trailing blanks, case folding is ASCII only and ignores the locale.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace halvane::text {

inline constexpr char Blank = ' ';

// Position (1-based) of the last non-blank character; 0 for an all-blank text.
std::size_t Len_Trim(std::string_view s);

// The text without its trailing blanks.
std::string_view Trimmed(std::string_view s);

// True when every character is a blank (an empty text included).
bool Is_Blank(std::string_view s);

// The text cut or blank-padded to exactly len characters (Fortran assignment).
std::string Pad(std::string_view s, std::size_t len);

// Assigns src to dst keeping dst's declared length (cut or pad).
void Assign(std::string& dst, std::string_view src);

// Equality with the shorter text padded by blanks, as Fortran compares texts.
bool Equal(std::string_view a, std::string_view b);

// Three-way comparison with blank padding: <0, 0, >0 by unsigned byte values.
int Compare(std::string_view a, std::string_view b);

// Leading blanks moved to the end; the length is kept.
std::string Adjust_Left(std::string_view s);

// Trailing blanks moved to the front; the length is kept.
std::string Adjust_Right(std::string_view s);

// ASCII case folding of one character; every other byte is unchanged.
constexpr char To_Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char To_Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Position (1-based) of the first occurrence of sub in s, 0 when absent (Fortran INDEX).
// With back set, the last occurrence. An empty sub is found at 1 (or at size()+1 backwards).
std::size_t Index(std::string_view s, std::string_view sub, bool back = false);

// Position (1-based) of the first character of s that is in set (or not in set when
// verify is used), 0 when none (Fortran SCAN and VERIFY).
std::size_t Scan(std::string_view s, std::string_view set, bool back = false);
std::size_t Verify(std::string_view s, std::string_view set, bool back = false);

// A record field of N characters: assignment cuts or pads, comparison ignores trailing blanks.
template <std::size_t N>
struct Fixed_Text {
    std::string value = std::string(N, Blank);

    Fixed_Text() = default;
    Fixed_Text(std::string_view s) { assign(s); }
    Fixed_Text(const char* s) { assign(s); }
    Fixed_Text(const std::string& s) { assign(s); }
    Fixed_Text& operator=(std::string_view s) { assign(s); return *this; }
    Fixed_Text& operator=(const char* s) { assign(s); return *this; }
    Fixed_Text& operator=(const std::string& s) { assign(s); return *this; }

    // In the text's own storage: records are filled field by field, over and over.
    void assign(std::string_view s)
    {
        const std::size_t n = std::min(s.size(), N);
        const std::less<const char*> before;
        if (n > 0 && !before(s.data(), value.data()) && before(s.data(), value.data() + value.size())) {
            value = Pad(s, N);  // a view of the text itself
            return;
        }
        value.resize(N);
        std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), value.begin());
        std::fill(value.begin() + static_cast<std::ptrdiff_t>(n), value.end(), Blank);
    }
    static constexpr std::size_t length() { return N; }
    const std::string& str() const { return value; }
    std::string_view trimmed() const { return Trimmed(value); }
    std::size_t len_trim() const { return Len_Trim(value); }
    bool blank() const { return Is_Blank(value); }
    char operator[](std::size_t i) const { return value[i]; }
    char& operator[](std::size_t i) { return value[i]; }
    operator std::string_view() const { return value; }

    friend bool operator==(const Fixed_Text& a, std::string_view b) { return Equal(a.value, b); }
    friend bool operator==(const Fixed_Text& a, const Fixed_Text& b) { return Equal(a.value, b.value); }
    friend bool operator==(const Fixed_Text& a, const char* b) { return Equal(a.value, b); }
    friend bool operator==(const Fixed_Text& a, const std::string& b) { return Equal(a.value, b); }

protected:
    struct Unset {};
    explicit Fixed_Text(Unset) : value() {}
};

// A field of a large table of lines that are mostly never written: it holds no characters until
// it is first assigned (its value is then empty, which compares equal to blanks), so the table
// costs a few bytes an entry instead of N.
template <std::size_t N>
struct Lazy_Fixed_Text : Fixed_Text<N> {
    Lazy_Fixed_Text() : Fixed_Text<N>(typename Fixed_Text<N>::Unset{}) {}
    using Fixed_Text<N>::Fixed_Text;
    using Fixed_Text<N>::operator=;
    Lazy_Fixed_Text(const Fixed_Text<N>& t) : Fixed_Text<N>(t) {}
};

}  // namespace halvane::text
