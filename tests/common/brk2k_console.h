// Test helper: what the console of a brk2k run tells of its cycles, and its listing's tables.
#pragma once

#include <cctype>
#include <map>
#include <regex>
#include <sstream>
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

// The starting values of the listing, by parameter number, from its lines
// " ->  Parameter number    2   -> Symbolic Name:   Name    value" before the first cycle.
inline std::map<int, double> Starting_Values(const std::string& listing)
{
    std::map<int, double> v;
    const std::regex line(R"( ->  Parameter number\s+(\d+)\s+-> Symbolic Name:\s+\S+\s+([-+0-9.Ee]+))");
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
        v.emplace(std::stoi((*it)[1].str()), std::stod((*it)[2].str()));
    return v;
}

// The rows of the final reflection table of a listing (from its first head to the R-factors),
// each split into its blank-separated fields.
inline std::vector<std::vector<std::string>> Reflection_Rows(const std::string& listing)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t from = listing.find("   No.  Code     H   K   L");
    const std::size_t to = listing.find("BRAGG R-Factors", from);
    if (from == std::string::npos || to == std::string::npos) return rows;
    std::istringstream in(listing.substr(from, to - from));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        if (!fields.empty() && std::isdigit(static_cast<unsigned char>(fields[0][0]))) rows.push_back(fields);
    }
    return rows;
}

}  // namespace bremtok_test
