// Words and numbers in text lines.
#include "halvane/base/words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"

namespace halvane::strings {

using text::Blank;
using text::Len_Trim;

void Cut_String(std::string& line, int* rest_length, std::string* word, int* word_length)
{
    if (rest_length) *rest_length = 0;
    if (word_length) *word_length = 0;
    if (word) text::Assign(*word, "");

    line = text::Adjust_Left(line);
    if (text::Is_Blank(line)) return;

    const std::size_t p = text::Index(line, " ");
    if (line.size() == 1) {
        if (word) text::Assign(*word, line);
        if (word_length) *word_length = 1;
        text::Assign(line, "");
    } else if (p == 0) {
        if (word) text::Assign(*word, line);
        if (word_length) *word_length = static_cast<int>(Len_Trim(line));
        text::Assign(line, "");
    } else {
        if (word) text::Assign(*word, std::string_view(line).substr(0, p - 1));
        if (word_length) *word_length = static_cast<int>(p - 1);
        text::Assign(line, std::string(line.substr(p - 1)));
    }
    line = text::Adjust_Left(line);
    if (rest_length) *rest_length = static_cast<int>(Len_Trim(line));
}

void Split_Words(std::string_view line, std::span<std::string> dire, int& count)
{
    Clear_String_Error();
    count = 0;
    std::string work(line);
    std::string word(line.size(), Blank);
    for (;;) {
        work = text::Adjust_Left(work);
        std::string_view w;
        if (!work.empty() && work[0] == '"') {
            const std::size_t j = work.find('"', 1);
            if (j == std::string::npos) {
                Set_String_Error("Non balanced quotes!");
                return;
            }
            text::Assign(word, std::string_view(work).substr(1, j - 1));
            text::Assign(work, std::string(work.substr(j + 1)));
        } else {
            Cut_String(work, nullptr, &word, nullptr);
        }
        w = text::Trimmed(word);
        if (w.empty()) return;
        ++count;
        if (static_cast<std::size_t>(count) > dire.size()) {
            Set_String_Error("Dimension of DIRE exceeded");
            return;
        }
        text::Assign(dire[static_cast<std::size_t>(count - 1)], w);
    }
}

namespace {

// Single-precision ten to an integer power, as the number reader's arithmetic is defined; the
// powers a number's digits take are looked up, each the value pow gives.
constexpr int Lowest_Power = -64, Highest_Power = 64;
using Power_Table = std::array<float, Highest_Power - Lowest_Power + 1>;

const Power_Table& Powers_Of_Ten()
{
    static const Power_Table powers = [] {
        Power_Table t{};
        for (int j = Lowest_Power; j <= Highest_Power; ++j)
            t[static_cast<std::size_t>(j - Lowest_Power)] = std::pow(10.0f, static_cast<float>(j));
        return t;
    }();
    return powers;
}

float Pow10_SP(const Power_Table& powers, int k)
{
    if (k < Lowest_Power || k > Highest_Power) return std::pow(10.0f, static_cast<float>(k));
    return powers[static_cast<std::size_t>(k - Lowest_Power)];
}

float Pow10_SP(int k) { return Pow10_SP(Powers_Of_Ten(), k); }

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* Msg_Not_Number = "The variable cannot be computed as a number in GETNUM ";
constexpr const char* Msg_Limits = "Limits of digit variable exceeded in GETNUM";

// Beyond these the results no longer change (the integer saturates, the power of ten is
// infinite or zero in single precision), and no arithmetic can overflow.
constexpr std::int64_t Integer_Cap = std::int64_t{1} << 32;
constexpr int Exponent_Cap = 99999;

struct Number {
    float real = 0.0f;
    int integer = 0;
};

// Reads one word (upper case, no blanks) digit by digit; false with the error pair set.
bool Read_Number(std::string_view word, Number& out)
{
    // One pass finds the first E and the mantissa's first point: a '+' is allowed only right
    // after the first E, which the pass has met by then.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t first_e = none, first_point = none;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (Is_Digit(c) || c == '-') continue;
        if (c == '.') {
            if (first_point == none && first_e == none) first_point = i;
            continue;
        }
        if (c == 'E') {
            if (first_e == none) first_e = i;
            continue;
        }
        if (c == '+' && first_e != none && i == first_e + 1) continue;
        Set_String_Error(Msg_Not_Number);
        return false;
    }

    const std::string_view mantissa = word.substr(0, first_e);
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    const std::size_t start = negative ? 2 : 1;  // 1-based, as the powers below count
    const std::size_t point = first_point == none ? 0 : first_point + 1;
    int k = static_cast<int>(point != 0 ? point : mantissa.size() + 1) - static_cast<int>(start) - 1;

    float sum = 0.0f;
    std::int64_t magnitude = 0;
    const Power_Table& powers = Powers_Of_Ten();
    for (std::size_t pos = start; pos <= mantissa.size(); ++pos) {
        const char c = mantissa[pos - 1];
        if (c == '-') {
            Set_String_Error(Msg_Limits);
            return false;
        }
        if (c == '.') continue;
        const int d = c - '0';
        sum += static_cast<float>(d) * Pow10_SP(powers, k);
        if (k >= 0 && magnitude < Integer_Cap) magnitude = 10 * magnitude + d;
        --k;
    }

    int e = 0;
    bool negative_exponent = false;
    if (first_e != std::string_view::npos) {
        std::string_view field = word.substr(first_e + 1);
        if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
            negative_exponent = field[0] == '-';
            field.remove_prefix(1);
        }
        for (const char c : field) {
            if (!Is_Digit(c)) {
                Set_String_Error(Msg_Limits);
                return false;
            }
            if (e < Exponent_Cap) e = 10 * e + (c - '0');
        }
    }

    const std::int64_t signed_integer = negative ? -magnitude : magnitude;
    out.integer = static_cast<int>(std::clamp<std::int64_t>(signed_integer, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()));
    out.real = negative ? -sum : sum;
    if (first_e != std::string_view::npos)
        out.real = negative_exponent ? out.real * (1.0f / Pow10_SP(e)) : out.real * Pow10_SP(e);
    return true;
}

}  // namespace

void GETNUM(std::string_view line, std::span<float> values, std::span<int> ivalues, int& count)
{
    std::fill(values.begin(), values.end(), 0.0f);
    std::fill(ivalues.begin(), ivalues.end(), 0);
    count = 0;
    Clear_String_Error();

    const std::size_t capacity = std::min(values.size(), ivalues.size());
    std::string work = U_Case(line);
    std::string word(line.size(), Blank);
    for (;;) {
        int word_length = 0;
        Cut_String(work, nullptr, &word, &word_length);
        if (word_length == 0) return;
        Number v;
        if (!Read_Number(std::string_view(word).substr(0, static_cast<std::size_t>(word_length)), v)) return;
        if (static_cast<std::size_t>(count) >= capacity) {
            Set_String_Error("Dimension of array exceeded in GETNUM");
            return;
        }
        values[static_cast<std::size_t>(count)] = v.real;
        ivalues[static_cast<std::size_t>(count)] = v.integer;
        ++count;
        if (text::Is_Blank(work)) return;
    }
}

namespace {

// A stretch of a word that must read as exactly one number.
bool Read_One(std::string_view text, float& value)
{
    std::array<float, 1> v{};
    std::array<int, 1> iv{};
    int n = 0;
    GETNUM(text, v, iv, n);
    if (String_Error || n != 1) return false;
    value = v[0];
    return true;
}

// Read_One of a stretch of a plain word (below), read as GETNUM reads its one word: on such a
// stretch its cutting into words and its case folding change nothing.
bool Read_Plain(std::string_view text, float& value)
{
    Clear_String_Error();
    Number v;
    if (text.empty() || !Read_Number(text, v) || String_Error) return false;
    value = v.real;
    return true;
}

// One word without blanks, comments or lower-case letters: what a CIF value(sigma) is.
bool Plain_Word(std::string_view line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
        return Is_Digit(c) || c == '.' || c == '+' || c == '-' || c == '(' || c == ')' || c == 'E';
    });
}

// The word w of Get_Values_With_Sigma into element count, its stretches read by read_one; false
// when the reading stops there, with the error pair set.
// text::Index of one character (1-based, 0 when absent) in a short word, without a library call.
std::size_t Index_Of(std::string_view w, char c)
{
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == c) return i + 1;
    return 0;
}

template <class Read>
bool Word_With_Sigma(std::string_view w, Read read_one, std::span<float> values, std::span<float> sigmas,
                     std::size_t capacity, int& count)
{
    const std::size_t p = Index_Of(w, '(');
    const std::size_t q = Index_Of(w, ')');
    if (q < p || (p == 0 && q > 0)) {
        Set_String_Error("Wrong format using Standard values");
        return false;
    }
    const std::string_view number = p == 0 ? w : w.substr(0, p - 1);
    float value = 0.0f;
    if (!read_one(number, value)) {
        Set_String_Error("Bad format");
        return false;
    }
    if (static_cast<std::size_t>(count) >= capacity) {
        Set_String_Error("Dimension of array exceeded in Get_Values_With_Sigma");
        return false;
    }
    const std::size_t k = static_cast<std::size_t>(count);
    values[k] = value;
    ++count;
    if (p == 0) return true;

    float sigma = 0.0f;
    if (!read_one(w.substr(p, q - p - 1), sigma)) {
        Set_String_Error("Bad format");
        return false;
    }
    // The sigma counts in units of the number's last decimal.
    const std::size_t point = Index_Of(number, '.');
    sigmas[k] = point == 0 ? sigma : sigma / Pow10_SP(static_cast<int>(p - point - 1));
    return true;
}

}  // namespace

void Get_Values_With_Sigma(std::string_view line, std::span<float> values, std::span<float> sigmas, int& count)
{
    std::fill(values.begin(), values.end(), 0.0f);
    std::fill(sigmas.begin(), sigmas.end(), 0.0f);
    count = 0;
    Clear_String_Error();

    if (Len_Trim(line) == 0) {
        Set_String_Error("Blank line");
        return;
    }
    const std::size_t capacity = std::min(values.size(), sigmas.size());
    // A plain word is the whole line's one word: read without the copies of the cutting.
    if (Plain_Word(line)) {
        Word_With_Sigma(line, Read_Plain, values, sigmas, capacity, count);
        return;
    }
    std::string work(line);
    if (const std::size_t p = text::Index(line, "!"); p != 0)
        text::Assign(work, line.substr(0, p - 1));
    else if (const std::size_t q = text::Index(line, "#"); q != 0)
        text::Assign(work, line.substr(0, q - 1));
    work = text::Adjust_Left(work);

    std::string word(line.size(), Blank);
    while (!text::Is_Blank(work)) {
        int word_length = 0;
        Cut_String(work, nullptr, &word, &word_length);
        const std::string_view w = std::string_view(word).substr(0, static_cast<std::size_t>(word_length));
        if (!Word_With_Sigma(w, Read_One, values, sigmas, capacity, count)) return;
    }
}

bool Is_Non_Finite_Number(std::string_view word)
{
    std::size_t at = 0;
    while (at < word.size() && (word[at] == ' ' || word[at] == '\t')) ++at;
    if (at == word.size()) return false;
    // The first word runs to a blank or a '('. A sign, digits and points without an exponent up
    // to there: no float overflows below 39 digits before the point, and what does not read is
    // no number at all. Most words of a file are such, and are passed in one look at each character.
    std::size_t k = word[at] == '-' || word[at] == '+' ? at + 1 : at;
    int integer_digits = 0;
    bool point = false;
    for (; k < word.size() && (Is_Digit(word[k]) || word[k] == '.'); ++k) {
        point = point || word[k] == '.';
        if (!point) ++integer_digits;
    }
    if ((k == word.size() || word[k] == ' ' || word[k] == '\t' || word[k] == '(') && integer_digits < 39) return false;
    const std::size_t end = word.find_first_of(" \t(", at);
    const std::string_view first = word.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    std::string w(first);
    // The exponent letter D of the Fortran reading, between a mantissa and its exponent.
    for (std::size_t i = 1; i + 1 < w.size(); ++i)
        if ((w[i] == 'D' || w[i] == 'd') && (Is_Digit(w[i - 1]) || w[i - 1] == '.') &&
            (Is_Digit(w[i + 1]) || w[i + 1] == '+' || w[i + 1] == '-'))
            w[i] = 'E';
    char* stop = nullptr;
    const double v = std::strtod(w.c_str(), &stop);
    if (stop == w.c_str() || *stop != '\0') return false;
    return !(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()));
}

bool Is_Meant_As_Number(std::string_view word)
{
    if (word.empty()) return false;
    const char c = word[0];
    if (Is_Digit(c) || c == '+' || c == '-' || c == '.' || word.find('(') != std::string_view::npos) return true;
    const std::string low = L_Case(word.substr(0, 3));
    return low == "nan" || low == "inf";
}

std::string First_Non_Finite_Word(std::string_view line)
{
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '*'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && separator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i])) ++i;
        if (i > start && Is_Non_Finite_Number(line.substr(start, i - start))) return std::string(line.substr(start, i - start));
    }
    return {};
}

}  // namespace halvane::strings
