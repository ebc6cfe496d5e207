// Test helper: operators from x,y,z texts, space groups built by the library's builder with a
// checked error pair, and operator sets compared modulo whole lattice translations.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok_test {

// The rotation of an x,y,z text, its translation ignored.
inline halvane::math3d::Mat3_I Rotation_Of(std::string_view xyz)
{
    halvane::math3d::Mat3_I r{};
    halvane::symmetry::Read_Xyz_Operator(xyz, 1, r, nullptr, false);
    return r;
}

// The operator of an x,y,z text.
inline halvane::symmetry::Symmetry_Operator_Type Operator_Of(std::string_view xyz)
{
    halvane::symmetry::Symmetry_Operator_Type op;
    halvane::symmetry::Read_Xyz_Operator(xyz, 1, op.Rot, &op.Tr);
    return op;
}

// The group of a symbol or number as text, read the builder's own way or in the given mode
// ("HAL", ...); a reported error fails the test.
inline halvane::symmetry::Space_Group_Type Group(const std::string& symbol,
                                                 std::optional<std::string_view> mode = std::nullopt)
{
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Clear_Symmetry_Error();
    halvane::symmetry::Set_SpaceGroup(symbol, g, std::nullopt, std::nullopt, mode);
    EXPECT_FALSE(halvane::symmetry::Symmetry_Error)
        << symbol << ": " << halvane::symmetry::Symmetry_Error_Message.trimmed();
    return g;
}

inline halvane::symmetry::Space_Group_Type Group_From_Hall(const std::string& hall) { return Group(hall, "HAL"); }

// An operator as a comparable key: rotation rows, then the translation in 24ths modulo 24. A
// translation more than 1e-3 of a 24th off a multiple of 1/24 gets the marker 99, which
// matches nothing.
using Key = std::array<int, 12>;

inline int Twenty_Fourths(float t)
{
    const double v = static_cast<double>(t) * 24.0;
    const long n = std::lround(v);
    if (std::fabs(v - static_cast<double>(n)) > 1.0e-3) return 99;
    return static_cast<int>(((n % 24) + 24) % 24);
}

inline Key Key_Of(const halvane::math3d::Mat3_I& rot, const halvane::math3d::Vec3_SP& tr)
{
    Key k{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) k[3 * i + j] = rot[i][j];
    for (std::size_t i = 0; i < 3; ++i) k[9 + i] = Twenty_Fourths(tr[i]);
    return k;
}

inline Key Key_Of(const halvane::symmetry::Symmetry_Operator_Type& op) { return Key_Of(op.Rot, op.Tr); }

// A key as a fixture writes it: twelve integers, the translation already in 24ths.
inline Key Read_Key(const std::string& text)
{
    std::istringstream in(text);
    Key k{};
    for (int& v : k) in >> v;
    EXPECT_TRUE(!in.fail()) << "bad operator key: " << text;
    return k;
}

// The first `count` operators of the group (all of them by default) as keys.
inline std::set<Key> Operator_Set(const halvane::symmetry::Space_Group_Type& g,
                                  std::optional<std::size_t> count = std::nullopt)
{
    std::set<Key> s;
    const std::size_t n = count ? std::min(*count, g.Ops.size()) : g.Ops.size();
    for (std::size_t k = 0; k < n; ++k) s.insert(Key_Of(g.Ops[k]));
    return s;
}

}  // namespace bremtok_test
