// Test helper: what the console of a brk2k run tells of its cycles.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <utility>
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

// The final values and deviations of the listing, by parameter number, from its lines
// " ->  Parameter number    2 : Name    value    ( +/-  sigma )", short names right-adjusted.
inline std::map<int, std::pair<double, double>> Final_Values(const std::string& listing)
{
    std::map<int, std::pair<double, double>> v;
    const std::regex line(R"( ->  Parameter number\s+(\d+) :\s+\S+\s+([-+0-9.Ee]+)\s*\( \+/-\s*([-+0-9.Ee]+)\s*\))");
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
        v[std::stoi((*it)[1].str())] = {std::stod((*it)[2].str()), std::stod((*it)[3].str())};
    return v;
}

}  // namespace bremtok_test
