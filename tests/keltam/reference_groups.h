// Test helper: the cctbx reference groups of the fixtures and operator sets compared as sets.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/operator_text.h"

namespace keltam_test {

struct Reference_Group {
    std::string name;                 // the Hall symbol or the IT number
    int order = 0;
    std::string laue, point;
    std::vector<std::string> gens, halls, ops;
    std::vector<std::vector<float>> rows;
    std::vector<float> origin;
};

// Each stof skips leading blanks and reports how many characters it took, so pos steps from one
// number to the next: "1 2.5 x" gives 1 and 2.5.
inline std::vector<float> Numbers_Of(const std::string& s)
{
    std::vector<float> v;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t used = 0;
        try {
            v.push_back(std::stof(s.substr(pos), &used));
        } catch (...) {
            // Text that is no number, trailing blanks or a value out of float range ends the list;
            // what was read before is kept.
            break;
        }
        pos += used;
    }
    return v;
}

// A group enters the result only at its "end" line, so a record cut short is dropped. Unknown keys
// are skipped, and a file that does not open gives an empty vector, which the caller has to check
// for.
inline std::vector<Reference_Group> Read_Reference_Groups(const std::string& file)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + file);
    std::vector<Reference_Group> groups;
    Reference_Group g;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t sp = line.find(' ');
        const std::string key = line.substr(0, sp);
        const std::string value = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (key == "group") {
            // A fresh record keeps the lists of the previous group out of this one.
            g = Reference_Group{};
            g.name = value;
        }
        else if (key == "order") g.order = std::stoi(value);
        else if (key == "laue") g.laue = value;
        else if (key == "point") g.point = value;
        else if (key == "gen") g.gens.push_back(value);
        else if (key == "hall") g.halls.push_back(value);
        else if (key == "op") g.ops.push_back(value);
        else if (key == "row") g.rows.push_back(Numbers_Of(value));
        else if (key == "origin") g.origin = Numbers_Of(value);
        else if (key == "end") groups.push_back(g);
    }
    return groups;
}

// One operator as the library writes it, translation reduced into [0,1): the form both sides
// are compared in.
inline std::string Canonical_Operator(const std::string& xyz)
{
    halvane::math3d::Mat3_I rot{};
    halvane::math3d::Vec3_SP tr{};
    halvane::symmetry::Read_Xyz_Operator(xyz, 1, rot, &tr);
    for (float& t : tr) {
        // floor also lifts negative shifts: -0.25 becomes 0.75. A shift less than 0.0001 below 1
        // then becomes 0, so 0.99999 and 0 give the same text.
        t -= std::floor(t);
        if (t > 1.0f - 1.0e-4f) t = 0.0f;
    }
    std::string text(60, ' ');
    halvane::symmetry::Build_Xyz_String(rot, tr, text);
    return std::string(halvane::text::Trimmed(text));
}

// A multiset ignores order but counts repeats, so an operator listed twice does not compare equal
// to the same operator listed once.
inline std::multiset<std::string> Operator_Set(const std::vector<std::string>& ops)
{
    std::multiset<std::string> s;
    for (const auto& op : ops) s.insert(Canonical_Operator(op));
    return s;
}

// The operator texts of " => SYMM(  n): text" entries, in order.
inline std::vector<std::string> Listed_Operators(const std::string& text)
{
    // The text of an entry ends at its first blank, so two entries printed side by side on one
    // line come out as two operators.
    static const std::regex entry(R"(SYMM\(\s*\d+\): (\S+))");
    std::vector<std::string> ops;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        ops.push_back((*it)[1]);
    return ops;
}

inline std::string Collapse_Blanks(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace keltam_test
