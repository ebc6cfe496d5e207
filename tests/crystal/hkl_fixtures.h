// Test helpers for the reflection tests: space groups of the 530 Hall settings, cells from six
// numbers, and the readers of the hkl_* fixtures (scripts/make_hkl_fixtures.py).
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace hkltest {

using namespace halvane;

// The record the builder makes of a Hall symbol. The fixture's number and unique axis must agree
// where the builder finds the symbol in its table; a Hall form the table writes otherwise gives a
// group without number or setting, which the reflection routines must handle as it stands.
inline symmetry::Space_Group_Type Group_From_Hall(const std::string& hall, int number, char axis)
{
    symmetry::Space_Group_Type g = bremtok_test::Group_From_Hall(hall);
    if (g.Spg_Number == 0) return g;
    EXPECT_EQ(g.Spg_Number, number) << hall;
    if (axis != '-') {
        const std::string_view choice = g.Setting_Choice.str();
        EXPECT_EQ(choice[0] == '-' ? choice[1] : choice[0], axis) << hall << " '" << choice << "'";
    }
    return g;
}

inline cells::Cell_Type Cell_Of(const std::array<float, 6>& p)
{
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, cell);
    EXPECT_FALSE(cells::Cell_Error);
    return cell;
}

// "hall | rest": the Hall symbol and the words after the bar.
inline void Split(const std::string& line, std::string& hall, std::istringstream& rest)
{
    const std::size_t bar = line.find(" | ");
    hall = line.substr(0, bar);
    rest.str(line.substr(bar + 3));
    rest.clear();
}

struct Absence_Row {
    std::string hall;
    int number = 0;
    char axis = '-';
    long absent = 0, mult_friedel = 0, mult_anomalous = 0;
    std::uint64_t hash = 0;
};

inline std::vector<Absence_Row> Absence_Rows()
{
    std::vector<Absence_Row> rows;
    for (const std::string& line : bremtok_test::Fixture_Lines("hkl_absences.txt", 530)) {
        Absence_Row r;
        std::istringstream in;
        Split(line, r.hall, in);
        std::string hash;
        in >> r.number >> r.axis >> r.absent >> r.mult_friedel >> r.mult_anomalous >> hash;
        r.hash = std::stoull(hash, nullptr, 16);
        rows.push_back(r);
    }
    return rows;
}

struct Powder_Row {
    std::string hall;
    std::array<float, 6> cell{};
    float d_min = 0.0f;
    int n_friedel = 0, n_anomalous = 0;
    long sum_friedel = 0, sum_anomalous = 0;
};

inline std::vector<Powder_Row> Powder_Rows()
{
    std::vector<Powder_Row> rows;
    for (const std::string& line : bremtok_test::Fixture_Lines("hkl_powder.txt", 530)) {
        Powder_Row r;
        std::istringstream in;
        Split(line, r.hall, in);
        for (float& p : r.cell) in >> p;
        in >> r.d_min >> r.n_friedel >> r.sum_friedel >> r.n_anomalous >> r.sum_anomalous;
        rows.push_back(r);
    }
    return rows;
}

struct Listed_Reflection {
    math3d::Vec3_I key{};
    int mult = 0;
    double d = 0.0;
};

struct Reflection_Set {
    std::string hall;
    std::array<float, 6> cell{};
    float d_min = 0.0f;
    std::vector<Listed_Reflection> reflections;
};

inline std::vector<Reflection_Set> Reflection_Sets()
{
    std::vector<Reflection_Set> sets;
    for (const std::string& line : bremtok_test::Fixture_Lines("hkl_lists.txt")) {
        if (line.rfind("G ", 0) == 0) {
            Reflection_Set s;
            std::istringstream in;
            Split(line.substr(2), s.hall, in);
            for (float& p : s.cell) in >> p;
            in >> s.d_min;
            sets.push_back(s);
            continue;
        }
        if (sets.empty()) {
            ADD_FAILURE() << "hkl_lists.txt: reflection before the first set: " << line;
            continue;
        }
        Listed_Reflection r;
        std::istringstream in(line);
        in >> r.key[0] >> r.key[1] >> r.key[2] >> r.mult >> r.d;
        EXPECT_FALSE(in.fail()) << "hkl_lists.txt: bad line " << line;
        sets.back().reflections.push_back(r);
    }
    return bremtok_test::Expect_Cases(sets, 12, "hkl_lists.txt");
}

// Absence fixture rows by Hall symbol: the number and unique axis of every setting.
inline const Absence_Row& Row_Of(const std::vector<Absence_Row>& rows, const std::string& hall)
{
    for (const Absence_Row& r : rows)
        if (r.hall == hall) return r;
    ADD_FAILURE() << "no fixture row for " << hall;
    return rows.front();
}

}  // namespace hkltest
