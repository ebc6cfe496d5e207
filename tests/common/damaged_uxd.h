// Test helper: the shipped UXD scan with the tab of one data line made a blank, and its points
// read without the readers (every line after the marker split on any white space).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bremtok_test {

struct Damaged_Uxd {
    std::string before;  // the line as the file has it
    std::string text;    // the file with that line damaged
    std::vector<std::pair<double, double>> points;  // (angle, count) of every data line
};

inline Damaged_Uxd Uxd_With_A_Blank_For_A_Tab(std::size_t line)
{
    std::ifstream f(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/BT86_.UXD");
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    Damaged_Uxd d;
    if (line < 1 || line > lines.size()) return d;
    d.before = lines[line - 1];
    if (const std::size_t tab = d.before.find('\t'); tab != std::string::npos) lines[line - 1][tab] = ' ';
    bool data = false;
    for (const std::string& l : lines) {
        d.text += l + "\n";
        std::istringstream words(l);
        double x = 0.0, y = 0.0;
        if (data && words >> x >> y) d.points.emplace_back(x, y);
        data = data || l == "_2THETACOUNTS";
    }
    return d;
}

}  // namespace bremtok_test
