// Names of value-parameterised cases from the words that say what each case is: gtest takes
// letters, digits and '_' only, so a sign reads "m" and a decimal point "p" ("P -1" is P_m1,
// "-0.5" m0p5); any other character, a hyphen within a word among them, parts the words.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace bremtok_test {

inline std::string Case_Name(std::string_view what)
{
    std::string name;
    bool gap = false;
    const auto alnum = [&](std::size_t i) {
        return i < what.size() && std::isalnum(static_cast<unsigned char>(what[i]));
    };
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char c = what[i];
        std::string bit;
        if (alnum(i)) bit = c;
        else if (c == '-' && (i == 0 || !alnum(i - 1)) && (alnum(i + 1) || (i + 1 < what.size() && what[i + 1] == '.')))
            bit = "m";
        else if (c == '.' && i > 0 && std::isdigit(static_cast<unsigned char>(what[i - 1])) && alnum(i + 1))
            bit = "p";
        if (bit.empty()) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) name += '_';
        name += bit;
        gap = false;
    }
    return name.empty() ? "blank" : name;
}

}  // namespace bremtok_test
