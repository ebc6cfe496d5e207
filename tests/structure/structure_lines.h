// Test helper: text lines as the structure-file readers take them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok_test {

// The lines, each blank-padded to `length` characters (as a file read into lines holds them).
inline std::vector<std::string> Padded_Lines(std::initializer_list<std::string_view> lines, std::size_t length = 132)
{
    std::vector<std::string> out;
    for (std::string_view l : lines) {
        std::string s(l);
        if (s.size() < length) s.resize(length, ' ');
        out.push_back(s);
    }
    return out;
}

inline int Count(const std::vector<std::string>& lines) { return static_cast<int>(lines.size()); }

}  // namespace bremtok_test
