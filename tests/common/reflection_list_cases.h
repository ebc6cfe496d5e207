// Test helper: the cases of the reflection-list fixture (tests/engine/fixtures/reflection_lists.txt,
// from cctbx): per case its group symbol, cell, pattern kind and range, and per reflection the
// wavelength, multiplicity, d, position and its orbit (the first member as listed, and all).
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/fixed_text.h"

namespace bremtok_test {

struct Reflection_List_Ref {
    int G = 0, mult = 0;
    double d = 0, position = 0;
    std::array<int, 3> first{};
    std::set<std::array<int, 3>> orbit;
};

struct Reflection_List_Case {
    std::string name, symbol, kind;
    std::array<float, 6> cell{};
    std::vector<double> pattern;  // cw: L1 L2 Xmin Xmax W Wdt; tof: Dtt1 Xmin Xmax
    std::vector<Reflection_List_Ref> refs;
};

inline std::vector<Reflection_List_Case> Reflection_List_Cases()
{
    std::vector<Reflection_List_Case> cases;
    for (const std::string& line : Fixture_Lines("reflection_lists.txt")) {
        const auto w = Words(line);
        if (w[0] == "case") {
            const auto f = Split(line, '|');
            Reflection_List_Case c;
            c.name = Words(f[0])[1];
            c.symbol = std::string(halvane::text::Trimmed(f[1].substr(1)));
            const auto cell = Words(f[2]);
            for (int i = 0; i < 6; ++i) c.cell[static_cast<std::size_t>(i)] = std::stof(cell[static_cast<std::size_t>(i)]);
            c.kind = Words(f[3])[0];
            cases.push_back(c);
        } else if (w[0] == "cw" || w[0] == "tof") {
            for (std::size_t i = 1; i < w.size(); ++i) cases.back().pattern.push_back(std::stod(w[i]));
        } else if (w[0] == "ref") {
            Reflection_List_Ref r;
            r.G = std::stoi(w[1]);
            r.mult = std::stoi(w[2]);
            r.d = std::stod(w[3]);
            r.position = std::stod(w[4]);
            bool first = true;
            for (const std::string& e : Split(Split(line, '|')[1], ';')) {
                const auto hkl = Words(e);
                const std::array<int, 3> h{std::stoi(hkl[0]), std::stoi(hkl[1]), std::stoi(hkl[2])};
                if (first) r.first = h;
                first = false;
                r.orbit.insert(h);
            }
            cases.back().refs.push_back(r);
        }
    }
    return cases;
}

}  // namespace bremtok_test
