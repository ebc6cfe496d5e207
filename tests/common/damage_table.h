// One good input file damaged the ways a reader must refuse: each numeric field given NaN, an
// infinity, +-1e308, a value past any float or past a 32-bit integer, a word, a number with two
// points or nothing, a value just outside the field's own range, and the file cut in the middle
// of each of its lines. The test runs the reader on each copy: by fields named (line, word), or
// by every number a line holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"

namespace bremtok_test {

struct Damage_Field {
    std::size_t line;  // 1-based line of the good file
    std::size_t word;  // 1-based blank-separated word of that line
};

struct Damaged_Copy {
    std::string name;                  // what was done, for the trace and work folders
    std::string text;                  // the damaged file
    std::optional<std::string> value;  // the value written into the field (blank: left out); none for a cut
};

inline const std::vector<std::string>& Damage_Values()
{
    static const std::vector<std::string> values = {"NaN", "Inf", "1e308", "-1e308", "1.0E39", "2147483648", "x", "half", ".6.0", ""};
    return values;
}

inline std::string Joined_Lines(const std::vector<std::string>& lines, std::size_t count)
{
    std::string out;
    for (std::size_t k = 0; k < count && k < lines.size(); ++k) out += lines[k] + "\n";
    return out;
}

// The fields of a line between separators (blank: its blank-separated words).
inline std::vector<std::string> Fields_Of(const std::string& line, char separator)
{
    if (separator == ' ') return Words(line);
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(separator, at);
        fields.push_back(line.substr(at, end - at));
        if (end == std::string::npos) return fields;
        at = end + 1;
    }
}

// Every field of the good lines given every damage value (left_out: whether a field may also be
// left out, which in free format only shifts the words of a shorter line). The fields are the
// line's words, or what stands between its separators.
inline std::vector<Damaged_Copy> Damaged_Fields(const std::vector<std::string>& good, const std::vector<Damage_Field>& fields,
                                                bool left_out = true, char separator = ' ')
{
    std::vector<Damaged_Copy> out;
    for (const Damage_Field& f : fields)
        for (const std::string& v : Damage_Values()) {
            if (v.empty() && !left_out) continue;
            std::vector<std::string> lines = good;
            std::vector<std::string> w = Fields_Of(lines.at(f.line - 1), separator);
            if (f.word > w.size()) continue;
            if (v.empty()) w.erase(w.begin() + static_cast<long>(f.word - 1));
            else w[f.word - 1] = v;
            std::string line;
            for (std::size_t k = 0; k < w.size(); ++k) line += (k == 0 ? "" : std::string(1, separator)) + w[k];
            lines[f.line - 1] = line;
            out.push_back({"line_" + std::to_string(f.line) + "_word_" + std::to_string(f.word) + "_" +
                               (v.empty() ? std::string("nothing") : v),
                           Joined_Lines(lines, lines.size()), v});
        }
    return out;
}

// The good file cut in the middle of each line that is not blank (the file then ends there).
inline std::vector<Damaged_Copy> Cut_Copies(const std::vector<std::string>& good)
{
    std::vector<Damaged_Copy> out;
    for (std::size_t k = 0; k < good.size(); ++k) {
        if (good[k].find_first_not_of(' ') == std::string::npos) continue;
        out.push_back({"cut_in_line_" + std::to_string(k + 1), Joined_Lines(good, k) + good[k].substr(0, good[k].size() / 2),
                       std::nullopt});
    }
    return out;
}

// The good file ending inside its line (1-based): cut after each of its characters, the whole
// line too, with no line end after it and nothing after (a value cut short, 10.25 to 10, reads
// as another value: only the missing line end shows the cut).
inline std::vector<Damaged_Copy> Cuts_Inside_Line(const std::vector<std::string>& good, std::size_t line)
{
    std::vector<Damaged_Copy> out;
    const std::string& text = good.at(line - 1);
    for (std::size_t n = 1; n <= text.size(); ++n)
        if (text[n - 1] != ' ')
            out.push_back({"line_" + std::to_string(line) + "_ends_after_" + std::to_string(n) + "_characters",
                           Joined_Lines(good, line - 1) + text.substr(0, n), std::nullopt});
    return out;
}

// The 1-based line of the good file a damaged field copy was made in.
inline std::size_t Damaged_Line(const Damaged_Copy& copy) { return std::stoul(copy.name.substr(std::string("line_").size())); }

// What a damaged copy must give: nothing (no damage there), a refusal, or one naming its line
// and quoting the value as written.
enum class Damage_Check { None, Refused, Named };

// Each damaged copy through read (the refusal's message, none when the copy was taken), checked
// as check says.
inline void Expect_Copies_Refused(const std::vector<Damaged_Copy>& copies,
                                  const std::function<std::optional<std::string>(const std::string&)>& read,
                                  const std::function<Damage_Check(const Damaged_Copy&)>& check)
{
    for (const Damaged_Copy& copy : copies) {
        const Damage_Check c = check(copy);
        if (c == Damage_Check::None) continue;
        SCOPED_TRACE(copy.name);
        const std::optional<std::string> refusal = read(copy.text);
        ASSERT_TRUE(refusal.has_value());
        if (c == Damage_Check::Refused) continue;
        EXPECT_NE(refusal->find("line " + std::to_string(Damaged_Line(copy))), std::string::npos) << *refusal;
        if (copy.value && !copy.value->empty()) {
            EXPECT_NE(refusal->find('"' + *copy.value + '"'), std::string::npos) << *refusal;
        }
    }
}

// Every cut copy of good refused by read (the refusal's message, none when the copy was taken),
// and from line first_data to last_data (1-based) with that line named.
inline void Expect_Cuts_Refused(const std::vector<std::string>& good, std::size_t first_data,
                                const std::function<std::optional<std::string>(const std::string&)>& read,
                                std::size_t last_data = static_cast<std::size_t>(-1))
{
    const auto cuts = Cut_Copies(good);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(cuts[k].name);
        const std::optional<std::string> refusal = read(cuts[k].text);
        ASSERT_TRUE(refusal.has_value());
        const std::size_t line = std::stoul(cuts[k].name.substr(std::string("cut_in_line_").size()));
        if (line >= first_data && line <= last_data) {
            EXPECT_NE(refusal->find("line " + std::to_string(line)), std::string::npos) << *refusal;
        }
    }
}

// A number of a line: where its word starts and how long it is.
struct Number_Word {
    std::size_t at, size;
};

// The blank-separated words of a line that are numbers (Fortran's D exponents too).
inline std::vector<Number_Word> Numbers_Of(const std::string& line)
{
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?)");
    static const std::regex word(R"(\S+)");
    std::vector<Number_Word> numbers;
    for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it)
        if (std::regex_match(it->str(), number))
            numbers.push_back({static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    return numbers;
}

// The line with its number replaced by value, the other columns where they stood.
inline std::string With_Value(const std::string& line, const Number_Word& n, const std::string& value)
{
    return line.substr(0, n.at) + value + line.substr(n.at + n.size);
}

// The input's lines up to line (0-based), that one cut in its middle, and nothing after.
inline std::string Cut_In(const std::vector<std::string>& lines, std::size_t line)
{
    return Joined_Lines(lines, line) + lines[line].substr(0, lines[line].size() / 2);
}

// ---- The ranges the readers apply ------------------------------------------------------------

// A number a reader took within a range of its own, as the reading layer logs it under
// BREMTOK_RANGE_LOG: where it stood (line and column 0 where the layer could not tell), how it
// was read ("int", "float", "double"), the range's ends and the word as written.
struct Ranged_Number {
    std::string file;
    std::size_t line = 0, column = 0;
    std::string kind;
    double low = 0, high = 0;
    std::string word;
};

inline std::vector<Ranged_Number> Ranged_Numbers(const std::string& log)
{
    std::vector<Ranged_Number> out;
    for (const std::string& line : Lines_Of(log)) {
        std::vector<std::string> f;
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab - at));
            if (tab == std::string::npos || f.size() == 7) break;
            at = tab + 1;
        }
        if (f.size() != 7) continue;
        out.push_back({f[0], std::stoul(f[1]), std::stoul(f[2]), f[3], std::stod(f[4]), std::stod(f[5]), f[6]});
    }
    return out;
}

// The 1-based columns where the word stands whole in the line: no letter, digit, point or sign
// touches it ("4.5937(3)" holds 4.5937, ">101<" holds 101).
inline std::vector<std::size_t> Word_Columns(const std::string& line, const std::string& word)
{
    const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; };
    std::vector<std::size_t> at;
    if (word.empty()) return at;
    for (std::size_t k = line.find(word); k != std::string::npos; k = line.find(word, k + 1))
        if ((k == 0 || !part(line[k - 1])) && (k + word.size() == line.size() || !part(line[k + word.size()]))) at.push_back(k + 1);
    return at;
}

// The line with the word of size letters at column (1-based) given text instead. Values stand
// right-justified in their columns, so the new text ends where the word ended and takes the
// blanks before it it needs, one left to part it from the value before; where they are too few,
// or the word is joined to what stands before it ("x,y,z,+1"), it is put in the word's place
// and moves the rest of the line.
inline std::string Put_Word(const std::string& line, std::size_t column, std::size_t size, const std::string& text)
{
    const std::size_t start = column - 1, end = start + size;
    std::size_t blanks = 0;
    while (blanks < start && line[start - blanks - 1] == ' ') ++blanks;
    const std::size_t room = size + (blanks == start ? blanks : blanks > 0 ? blanks - 1 : 0);
    if (text.size() > room || (start > 0 && blanks == 0)) return line.substr(0, start) + text + line.substr(end);
    return line.substr(0, end - std::max(text.size(), size)) + std::string(text.size() < size ? size - text.size() : 0, ' ') + text +
           line.substr(end);
}

// Whether the text read as the reader reads it ("float": in single precision) stands outside the range.
inline bool Outside(const std::string& text, const std::string& kind, double low, double high)
{
    double v = std::strtod(text.c_str(), nullptr);
    if (kind == "float") v = static_cast<float>(v);
    return v < low || v > high;
}

// Values a user writes just outside a range, below its low end (below) or above its high one:
// for a whole number the next one out; for a real the nearest one out with 3, 2, 1 and no
// decimals (0 just below a range that begins above 0), each still outside in the reader's
// precision, the nearest first. None for an end at the default bound or past it, where the
// table's huge numbers already stand.
inline std::vector<std::string> Just_Outside(const std::string& kind, double low, double high, bool below)
{
    constexpr double Bound = 2147483647.0;  // the reading layer's Default_Bound
    const double end = below ? low : high;
    std::vector<std::string> out;
    if (!(std::fabs(end) < Bound)) return out;
    if (kind == "int") {
        const double v = below ? std::ceil(end) - 1 : std::floor(end) + 1;
        if (std::fabs(v) <= Bound) out.push_back(std::to_string(static_cast<long long>(v)));
        return out;
    }
    for (int decimals = 3; decimals >= 0; --decimals) {
        const double scale = std::pow(10.0, decimals);
        const double v = (below ? std::ceil(end * scale) - 1 : std::floor(end * scale) + 1) / scale;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f%s", decimals, v, decimals == 0 ? "." : "");
        std::string t = v == 0 ? "0" : text;
        if (Outside(t, kind, low, high) && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

// The nearest of the values that fits where the word stands (Put_Word moves no column), else the shortest.
inline std::string Fitting_Value(const std::vector<std::string>& values, const std::string& line, std::size_t column, std::size_t size)
{
    std::string shortest = values.front();
    for (const std::string& v : values) {
        if (Put_Word(line, column, size, v).size() == line.size()) return v;
        if (v.size() < shortest.size()) shortest = v;
    }
    return shortest;
}

}  // namespace bremtok_test
