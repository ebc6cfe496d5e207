// Test helper: the operator texts of tests/symmetry/fixtures with cctbx's reading of each (made by
// scripts/make_operator_text_fixtures.py: "text | rotation | translation", "text | refused" or
// "text | unreadable"), for every reader of operator texts to be held to.
#pragma once

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"

namespace bremtok_test {

struct Cctbx_Reading {
    std::string text;
    bool refused = false;     // a value no integer rotation or grid of translations holds
    bool unreadable = false;  // no text of the notation
    halvane::math3d::Mat3_I rot{};
    std::array<double, 3> tr{};
    bool Read() const { return !refused && !unreadable; }
};

// The fixture's cases: operator_texts_cctbx.txt (texts) or operator_lines_cctbx.txt (file lines,
// translations in 24ths).
inline std::vector<Cctbx_Reading> Cctbx_Readings(const std::string& name = "operator_texts_cctbx.txt")
{
    std::vector<Cctbx_Reading> out;
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/tests/symmetry/fixtures/" + name);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t bar = line.find(" | ");
        Cctbx_Reading c;
        for (std::size_t i = 0; i < bar; ++i) {
            if (line.compare(i, 2, "\\t") == 0) {
                c.text += '\t';
                ++i;
            } else {
                c.text += line[i];
            }
        }
        std::string rest = line.substr(bar + 3);
        c.refused = rest == "refused";
        c.unreadable = rest == "unreadable";
        if (c.Read()) {
            std::replace(rest.begin(), rest.end(), '|', ' ');
            std::istringstream w(rest);
            for (auto& row : c.rot)
                for (int& e : row) w >> e;
            for (double& t : c.tr) {
                std::string f;
                w >> f;
                const std::size_t slash = f.find('/');
                t = slash == std::string::npos ? std::stod(f) : std::stod(f.substr(0, slash)) / std::stod(f.substr(slash + 1));
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace bremtok_test
