// Test helper of the magnetic area: the database loaded once per test process, and magnetic
// operators in exact form (rotation, translation in 24ths, time reversal) compared modulo the
// lattice of a group with the reference fixtures of scripts/make_magnetic_fixtures.py.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/suite_variable.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace bremtok_test {

// The committed database file (the build's suite directory holds it), loaded at the first call
// of a process.
inline void Load_Magnetic_Database()
{
    using namespace halvane::magnetic;
    if (Db_Loaded) return;
    {
        const Suite_Variable build_suite(BREMTOK_SUITE);
        Read_Magnetic_Database();
    }
    ASSERT_FALSE(Db_Error) << Db_Error_Message.trimmed();
    ASSERT_TRUE(Db_Loaded);
}

// What write(unit) puts on a unit connected to a scratch file of this process (the test
// programs run side by side).
inline std::string Unit_Output(const std::function<void(int)>& write)
{
    const std::string path =
        std::string(std::getenv("BREMTOK_TEST_TMP")) + "/magnetic_unit_output_" + std::to_string(::getpid()) + ".txt";
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    EXPECT_EQ(halvane::io::Open_Unit(unit, path, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    write(unit);
    halvane::io::Close_Unit(unit);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using T24 = std::array<int, 3>;
// Rotation row by row, translation in 24ths, time reversal.
using Mag_Key = std::tuple<std::array<int, 9>, T24, int>;

inline int Mod24(long n) { return static_cast<int>(((n % 24) + 24) % 24); }

// A translation in 24ths; a component off that grid by more than 1e-3 fails the test.
inline T24 To_24ths(const halvane::math3d::Vec3_SP& t)
{
    T24 r{};
    for (int i = 0; i < 3; ++i) {
        const float x = 24.0f * t[i];
        const long n = std::lround(x);
        EXPECT_NEAR(x, static_cast<float>(n), 2.4e-2f) << "translation off the 24ths grid";
        r[i] = Mod24(n);
    }
    return r;
}

// "a,b,c" of 24ths.
inline T24 Parse_T24(const std::string& s)
{
    const auto f = Split(s, ',');
    EXPECT_EQ(f.size(), 3u) << s;
    T24 r{};
    for (std::size_t i = 0; i < 3 && i < f.size(); ++i) r[i] = Mod24(std::stol(f[i]));
    return r;
}

// "r11,...,r33;t1,t2,t3;time".
inline Mag_Key Parse_Token(const std::string& s)
{
    const auto parts = Split(s, ';');
    EXPECT_EQ(parts.size(), 3u) << s;
    std::array<int, 9> rot{};
    const auto r = Split(parts[0], ',');
    for (std::size_t i = 0; i < 9 && i < r.size(); ++i) rot[i] = std::stoi(r[i]);
    return {rot, Parse_T24(parts.size() > 1 ? parts[1] : "0,0,0"), std::stoi(parts.size() > 2 ? parts[2] : "1")};
}

// The smallest of t + c (mod 1) over the centrings: one representative per lattice coset.
inline T24 Canonical(const T24& t, const std::vector<T24>& centrings)
{
    T24 best = t;
    for (const T24& c : centrings) {
        const T24 s{Mod24(t[0] + c[0]), Mod24(t[1] + c[1]), Mod24(t[2] + c[2])};
        best = std::min(best, s);
    }
    return best;
}

inline std::vector<T24> Centrings_Of(const halvane::magnetic::Magnetic_Space_Group_Type& g)
{
    std::vector<T24> c;
    for (const auto& v : g.Centring_Vectors) c.push_back(To_24ths(v));
    return c;
}

// The operators of the group modulo its lattice; each moment matrix must be the one its
// rotation and Phase give (det(R) R, negated when primed).
inline std::set<Mag_Key> Operators_Modulo_Lattice(const halvane::magnetic::Magnetic_Space_Group_Type& g)
{
    const auto centrings = Centrings_Of(g);
    std::set<Mag_Key> out;
    for (std::size_t k = 0; k < g.Ops.size(); ++k) {
        std::array<int, 9> rot{};
        const auto& R = g.Ops[k].Rot;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) rot[3 * i + j] = R[i][j];
        const int det = R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) - R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
                        R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
        const int time = g.MOps[k].Phase < 0 ? -1 : 1;
        EXPECT_EQ(std::fabs(g.MOps[k].Phase), 1.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(g.MOps[k].Rot[i][j], det * time * R[i][j]) << "operator " << k + 1;
        out.insert({rot, Canonical(To_24ths(g.Ops[k].Tr), centrings), time});
    }
    return out;
}

// One reference group of the fixtures: its C, A and O lines after the header line.
struct Reference_Operators {
    std::vector<T24> centrings;  // the origin first
    std::set<T24> anti;          // modulo the lattice
    std::set<Mag_Key> ops;       // modulo the lattice
};

inline Reference_Operators Parse_Reference(const std::string& c, const std::string& a, const std::string& o)
{
    Reference_Operators r;
    r.centrings.push_back({0, 0, 0});
    auto cw = Words(c), aw = Words(a), ow = Words(o);
    EXPECT_TRUE(!cw.empty() && cw[0] == "C" && !aw.empty() && aw[0] == "A" && !ow.empty() && ow[0] == "O");
    for (std::size_t i = 1; i < cw.size(); ++i) r.centrings.push_back(Parse_T24(cw[i]));
    for (std::size_t i = 1; i < aw.size(); ++i) r.anti.insert(Parse_T24(aw[i]));
    for (std::size_t i = 1; i < ow.size(); ++i) {
        Mag_Key k = Parse_Token(ow[i]);
        std::get<1>(k) = Canonical(std::get<1>(k), r.centrings);
        r.ops.insert(k);
    }
    return r;
}

// The group's centrings, anti-translations and operators against the reference.
inline void Expect_Same_Operators(const halvane::magnetic::Magnetic_Space_Group_Type& g, const Reference_Operators& ref,
                                  const std::string& what)
{
    auto mine = Centrings_Of(g);
    auto theirs = ref.centrings;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine, theirs) << what << ": centring translations";
    std::set<T24> anti;
    const auto centrings = Centrings_Of(g);
    for (const auto& v : g.Anti_Centring_Vectors) anti.insert(Canonical(To_24ths(v), centrings));
    EXPECT_EQ(anti, ref.anti) << what << ": anti-translations";
    EXPECT_EQ(Operators_Modulo_Lattice(g), ref.ops) << what << ": operators modulo the lattice";
}

}  // namespace bremtok_test
