// Small text helpers of the representation-analysis program (Fortran's trim and adjustl).
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace bremtok::irreps {

// Without trailing blanks.
inline std::string Trim_Right(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// Without leading blanks (trailing ones kept).
inline std::string Left_Adjusted(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

// Without leading and trailing blanks.
inline std::string Trim_Both(std::string_view s) { return Trim_Right(Left_Adjusted(s)); }

// Holds the texts of an output list built over several statements (its items only view them).
struct Text_Keeper {
    std::deque<std::string> held;
    const std::string& operator()(std::string s)
    {
        held.push_back(std::move(s));
        return held.back();
    }
};

}  // namespace bremtok::irreps
