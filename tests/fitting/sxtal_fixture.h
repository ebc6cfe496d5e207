// Reads tests/fitting/fixtures/sxtal_geometry.txt (scripts/make_sxtal_geometry_fixtures.py):
// one case a line, its kind first, then a name for the cell kinds, then numbers; and the
// listing of a cell from UB as lines.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/patterns/numor_records.h"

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

// The listing lines of the cell that single precision prints as double does: (index, text).
inline std::vector<std::pair<std::size_t, std::string>> Listing_Lines(const std::string& name)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/sxtal_geometry.txt");
    std::vector<std::pair<std::size_t, std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string kind, cell;
        std::size_t index = 0;
        if (!(s >> kind >> cell >> index) || kind != "listing" || cell != name) continue;
        lines.emplace_back(index, line.substr(line.find('|') + 1));
    }
    return lines;
}

// The lines Get_Cell_From_UB lists for ub, through a unit on a file of the test directory.
inline std::vector<std::string> Listing_Of(const halvane::math3d::Mat3_SP& ub, const std::string& name)
{
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "ub_matrix_listing";
    fs::create_directories(dir);
    const fs::path path = dir / (name + ".txt");
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (halvane::io::Open_Unit(unit, path.string(), {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}) != 0)
        return {"cannot open " + path.string()};
    halvane::sxtal::Get_Cell_From_UB(ub, unit);
    halvane::io::Close_Unit(unit);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A numor of three frames whose table holds rows 1 to rows, frame f row r holding 10 f + r;
// setting angles phi 15, chi 40, omega 25, gamma 60.
inline halvane::patterns::SXTAL_Numor_Type Numor(const std::string& scan, int rows = 7)
{
    halvane::patterns::SXTAL_Numor_Type n;
    n.Scan_Type = scan;
    n.Angles = {15.0f, 40.0f, 25.0f, 60.0f, 0.0f};  // phi, chi, omega, gamma, psi
    n.N_Frames = 3;
    n.Frame_Values.allocate(rows, 3);
    for (int f = 1; f <= 3; ++f)
        for (int r = 1; r <= rows; ++r) n.Frame_Values(r, f) = 10.0f * static_cast<float>(f) + static_cast<float>(r);
    return n;
}

}  // namespace sxtal_fixture
