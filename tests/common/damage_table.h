// Test helper: the damage table of a reader, made from one good input: every number of a line
// given each value no reader may take in silence (not a number, an infinity, a value past any
// float or past a 32-bit integer, a word, nothing), and the input cut in the middle of a line.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "common/work_dir.h"

namespace bremtok_test {

// The values put in a number's place; "" takes the number out of its line.
inline const std::vector<std::string> Damage_Values = {"NaN", "Inf", "1e308", "-1e308", "1.0E39", "2147483648", "half", ""};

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

// The line with its number replaced by value.
inline std::string With_Value(const std::string& line, const Number_Word& n, const std::string& value)
{
    return line.substr(0, n.at) + value + line.substr(n.at + n.size);
}

// The input's lines up to line (0-based), that one cut in its middle, and nothing after.
inline std::string Cut_In(const std::vector<std::string>& lines, std::size_t line)
{
    std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(line));
    std::string text = Joined(kept);
    return text + lines[line].substr(0, lines[line].size() / 2);
}

}  // namespace bremtok_test
