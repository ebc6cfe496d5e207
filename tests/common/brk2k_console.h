// Test helper: what the console of a brk2k run tells of its cycles.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace bremtok_test {

// The chi2 of every cycle, in order, from the console lines " => R-Factors: ... Chi2: ...".
inline std::vector<double> Cycle_Chi2(const std::string& console)
{
    std::vector<double> chi2;
    const std::regex line(R"( => R-Factors:.*Chi2:\s*([0-9.Ee+-]+))");
    for (std::sregex_iterator it(console.begin(), console.end(), line), end; it != end; ++it)
        chi2.push_back(std::stod((*it)[1].str()));
    return chi2;
}

}  // namespace bremtok_test
