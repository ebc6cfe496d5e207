// Test helper: coordination lists filled by hand, and the text a report writes on a unit.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/base/units.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/structure/coordination.h"

namespace linkval_test {

// (atom, neighbour atom, distance), each by operator 1 without translation, in list order.
using Bond = std::tuple<int, int, float>;

inline void Fill_Coordination(const halvane::atoms::Atom_List_Type& atoms, const std::vector<Bond>& bonds, float dmax)
{
    namespace geo = halvane::geometry;
    int m = 0;
    geo::Allocate_Coordination_Info(atoms, 1, dmax, m);
    EXPECT_FALSE(geo::Geometry_Error);
    auto& ci = geo::Coordination_Info;
    for (const auto& [i, k, d] : bonds) {
        const int s = ++ci.Coordination_Number(i);
        ci.Coord_Atom(s, i) = k;
        ci.Coord_Operator(s, i) = 1;
        ci.Coord_Distance(s, i) = d;
    }
}

inline std::string Written_On_Unit(const std::function<void(int)>& write)
{
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    const int unit = 78;
    EXPECT_EQ(halvane::io::Attach_Unit(unit, f, false), 0);
    write(unit);
    halvane::io::Close_Unit(unit);
    std::rewind(f);
    std::string out;
    for (int ch; (ch = std::fgetc(f)) != EOF;) out += static_cast<char>(ch);
    std::fclose(f);
    return out;
}

}  // namespace linkval_test
