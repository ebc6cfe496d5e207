// Test helpers for the reflection tests: space groups of the 530 Hall settings, cells from six
// numbers, and the readers of the hkl_* fixtures (tools/make_hkl_fixtures.py).
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/hall_interpreter.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace hkltest {

using namespace halvane;

inline float Into_Cell(float x) { return (x + 10.0f) - std::trunc(x + 10.0f); }

// The full record of a Hall symbol as the builder lays it out: the reduced operators, their
// inverted images through the centre, then every centring translation added to each of them.
inline symmetry::Space_Group_Type Group_From_Hall(const std::string& hall, int number, char axis)
{
    using namespace halvane::symmetry;
    int system = 0, kind = 0, ibravl = 0, n = 0, ngen = 0;
    std::vector<math3d::Mat3_I> rot(48);
    std::vector<math3d::Vec3_SP> tr(48);
    text::Fixed_Text<2> lattice_symbol;
    math3d::Vec3_SP centre{};
    Interpret_Hall_Symbol(system, kind, ibravl, n, rot, tr, lattice_symbol, centre, ngen, hall);
    EXPECT_FALSE(Symmetry_Error) << hall << ": " << Symmetry_Error_Message.trimmed();

    Space_Group_Type g;
    g.Spg_Number = number;
    g.Hall_Symbol = hall;
    if (system >= 1 && system <= 7) g.Crystal_System = Crystal_System_Names[static_cast<std::size_t>(system - 1)];
    g.Centring_Kind = kind;
    g.Centre_Coord = centre;
    g.Num_Reduced_Ops = n;
    g.Lattice_Symbol = lattice_symbol;
    g.Lattice_Letter = std::string(1, Current_Lattice.Lattice_Char);
    g.Num_Centring = Current_Lattice.Num_Lattice_Points;
    for (int j = 0; j < g.Num_Centring; ++j) g.Centring_Vectors.push_back(Current_Lattice.Lattice_Translations[j]);
    if (axis == 'a' || axis == 'b' || axis == 'c') g.Setting_Choice = std::string(1, axis) + "1";
    for (int k = 0; k < n; ++k) g.Ops.push_back({rot[k], tr[k]});
    if (kind != 1) {
        for (int k = 0; k < n; ++k) {
            Symmetry_Operator_Type op;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) op.Rot[i][j] = -rot[k][i][j];
                op.Tr[i] = Into_Cell((kind == 0 ? 2.0f * centre[i] : 0.0f) - tr[k][i]);
            }
            g.Ops.push_back(op);
        }
    }
    const std::size_t m = g.Ops.size();
    for (int j = 1; j < g.Num_Centring; ++j)
        for (std::size_t k = 0; k < m; ++k) {
            Symmetry_Operator_Type op = g.Ops[k];
            for (int i = 0; i < 3; ++i) op.Tr[i] = Into_Cell(op.Tr[i] + g.Centring_Vectors[j][i]);
            g.Ops.push_back(op);
        }
    g.Multiplicity = static_cast<std::int32_t>(g.Ops.size());
    std::string laue(5, ' '), point_group(5, ' ');
    Find_Laue_And_Point_Group(g, laue, point_group);
    g.Laue_Class = laue;
    g.Point_Group = point_group;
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
    for (const std::string& line : bremtok_test::Fixture_Lines("hkl_absences.txt")) {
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
    for (const std::string& line : bremtok_test::Fixture_Lines("hkl_powder.txt")) {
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
        Listed_Reflection r;
        std::istringstream in(line);
        in >> r.key[0] >> r.key[1] >> r.key[2] >> r.mult >> r.d;
        sets.back().reflections.push_back(r);
    }
    return sets;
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
