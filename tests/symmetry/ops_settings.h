// Reader of the 530 Hall settings written by scripts/make_symmetry_fixtures.py, and operator sets
// compared up to a choice of origin.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/base/math3d.h"

namespace ops_fixture {

struct Reference_Operator {
    halvane::math3d::Mat3_I rot{};
    std::array<int, 3> t24{};  // translation in 24ths
    int order = 0;
    std::array<int, 3> axis{};
};

struct Setting {
    int hall = 0;
    int number = 0;
    std::string choice;  // "-" for none
    char lattice = 'P';
    int centring_kind = 1;
    int system = 0;
    bool hexagonal = false;
    bool standard = false;  // the setting the type's own symbols name
    std::string laue, point_group;
    std::string hall_symbol;
    std::vector<std::string> hm_symbols;
    std::vector<Reference_Operator> ops;
};

// The reference settings; each call fails the test unless all 530 are there, each with the
// number of operators its G line states.
inline const std::vector<Setting>& Settings()
{
    static const std::vector<Setting> all = [] {
        std::vector<Setting> v;
        std::vector<int> stated;
        for (const std::string& line : bremtok_test::Fixture_Lines("ops_settings.txt")) {
            const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
            std::istringstream s(rest);
            if (line[0] != 'G' && v.empty()) {
                ADD_FAILURE() << "ops_settings.txt: line before the first setting: " << line;
                continue;
            }
            switch (line[0]) {
                case 'G': {
                    Setting g;
                    int hex = 0, n = 0, standard = 0;
                    s >> g.hall >> g.number >> g.choice >> g.lattice >> g.centring_kind >> g.system >> hex >> g.laue >>
                        g.point_group >> n >> standard;
                    g.hexagonal = hex != 0;
                    g.standard = standard != 0;
                    v.push_back(g);
                    stated.push_back(n);
                    break;
                }
                case 'H': v.back().hall_symbol = rest; break;
                case 'M': v.back().hm_symbols.push_back(rest); break;
                case 'O': {
                    Reference_Operator op;
                    for (auto& row : op.rot)
                        for (int& e : row) s >> e;
                    for (int& x : op.t24) s >> x;
                    s >> op.order >> op.axis[0] >> op.axis[1] >> op.axis[2];
                    v.back().ops.push_back(op);
                    break;
                }
                default: ADD_FAILURE() << "ops_settings.txt: unknown line " << line;
            }
        }
        for (std::size_t k = 0; k < v.size(); ++k)
            EXPECT_EQ(v[k].ops.size(), static_cast<std::size_t>(stated[k])) << "ops_settings.txt: setting " << v[k].hall;
        return v;
    }();
    return bremtok_test::Expect_Cases(all, 530, "ops_settings.txt");
}

using bremtok_test::Key;
using bremtok_test::Key_Of;

inline Key Key_Of(const Reference_Operator& op)
{
    return Key_Of(op.rot, {op.t24[0] / 24.0f, op.t24[1] / 24.0f, op.t24[2] / 24.0f});
}

inline std::set<Key> Reference_Set(const Setting& s)
{
    std::set<Key> out;
    for (const auto& op : s.ops) out.insert(Key_Of(op));
    return out;
}

// The set moved to the origin shifted by s (24ths): (R, t) becomes (R, t + R s - s).
inline std::set<Key> Shifted(const std::set<Key>& ops, const std::array<int, 3>& s)
{
    std::set<Key> out;
    for (Key k : ops) {
        for (std::size_t i = 0; i < 3; ++i) {
            int rs = 0;
            for (std::size_t j = 0; j < 3; ++j) rs += k[3 * i + j] * s[j];
            k[9 + i] = (((k[9 + i] + rs - s[i]) % 24) + 24) % 24;
        }
        out.insert(k);
    }
    return out;
}

// True when the two sets are the same group up to a choice of origin on the 1/24 grid.
inline bool Equal_Up_To_Origin(const std::set<Key>& a, const std::set<Key>& b)
{
    if (a.size() != b.size()) return false;
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 24; ++y)
            for (int z = 0; z < 24; ++z)
                if (Shifted(a, {x, y, z}) == b) return true;
    return false;
}

// The whole group from reduced operators: the inversion through centre added unless acentric,
// then every lattice translation.
inline std::set<Key> Completed_Set(const std::vector<halvane::math3d::Mat3_I>& rot,
                                   const std::vector<halvane::math3d::Vec3_SP>& tr, int n, int centring_kind,
                                   const halvane::math3d::Vec3_SP& centre,
                                   const std::vector<halvane::math3d::Vec3_SP>& lattice)
{
    std::vector<std::pair<halvane::math3d::Mat3_I, halvane::math3d::Vec3_SP>> ops;
    for (int k = 0; k < n; ++k) ops.emplace_back(rot[static_cast<std::size_t>(k)], tr[static_cast<std::size_t>(k)]);
    if (centring_kind != 1) {
        for (int k = 0; k < n; ++k) {
            auto r = rot[static_cast<std::size_t>(k)];
            for (auto& row : r)
                for (int& e : row) e = -e;
            halvane::math3d::Vec3_SP t;
            for (std::size_t i = 0; i < 3; ++i) t[i] = 2.0f * centre[i] - tr[static_cast<std::size_t>(k)][i];
            ops.emplace_back(r, t);
        }
    }
    std::set<Key> out;
    for (const auto& l : lattice) {
        for (const auto& [r, t] : ops) {
            out.insert(Key_Of(r, {t[0] + l[0], t[1] + l[1], t[2] + l[2]}));
        }
    }
    return out;
}

}  // namespace ops_fixture
