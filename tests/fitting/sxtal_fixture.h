// Reads tests/fitting/fixtures/sxtal_geometry.txt (scripts/make_sxtal_geometry_fixtures.py):
// one case a line, its kind first, then a name for the cell kinds, then numbers.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"

namespace sxtal_fixture {

struct Row {
    std::string name;            // the cell of the cell kinds, else empty
    std::vector<double> values;  // the numbers after it
    std::size_t next = 0;
    float f() { return static_cast<float>(values.at(next++)); }
    halvane::math3d::Vec3_SP vec() { return {f(), f(), f()}; }
    halvane::math3d::Mat3_SP mat()
    {
        halvane::math3d::Mat3_SP m{};
        for (auto& row : m)
            for (float& x : row) x = f();
        return m;
    }
};

// Every row of the kind; named kinds carry a cell name before their numbers.
inline std::vector<Row> Rows(const std::string& kind, bool named)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/sxtal_geometry.txt");
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string k;
        if (!(s >> k) || k != kind) continue;
        Row r;
        if (named) s >> r.name;
        for (double v; s >> v;) r.values.push_back(v);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace sxtal_fixture
