// Reader of the space-group rows and Wyckoff references written by
// scripts/make_spacegroup_fixtures.py, and comparison of operator sets modulo whole cells.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace sg_fixture {

using Key = std::array<int, 12>;  // rotation, then translation in 24ths modulo 24

struct Row {
    int position = 0;
    int it = 0;
    int system = 0;
    int centring_kind = 1;
    char lattice = 'P';
    int n_centring = 1;
    int order = 0;
    std::string laue, point_group;
    std::string hall, hm;
    std::array<int, 3> centre24{};
    std::vector<std::array<int, 3>> centring;
    std::set<Key> ops;
    std::vector<std::string> gen_input;
};

struct Wyckoff_Point {
    int multiplicity = 0;
    int stabiliser = 0;
    halvane::math3d::Vec3_SP p{};
};

struct Wyckoff_Ref {
    int row = 0;
    std::vector<Wyckoff_Point> points;
};

inline std::string Rest(const std::string& line) { return line.size() > 2 ? line.substr(2) : std::string(); }

inline const std::vector<Row>& Rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> v;
        std::ifstream in(std::string(BREMTOK_FIXTURES) + "/sg_groups.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() < 2 || line[0] == '#') continue;
            std::istringstream s(Rest(line));
            switch (line[0]) {
                case 'G': {
                    Row r;
                    s >> r.position >> r.it >> r.system >> r.centring_kind >> r.lattice >> r.n_centring >> r.order >>
                        r.laue >> r.point_group;
                    for (char& c : r.laue)
                        if (c == '_') c = ' ';
                    v.push_back(r);
                    break;
                }
                case 'H': v.back().hall = Rest(line); break;
                case 'M': v.back().hm = Rest(line); break;
                case 'C': s >> v.back().centre24[0] >> v.back().centre24[1] >> v.back().centre24[2]; break;
                case 'L': {
                    std::array<int, 3> t{};
                    s >> t[0] >> t[1] >> t[2];
                    v.back().centring.push_back(t);
                    break;
                }
                case 'O': {
                    Key k{};
                    for (int& e : k) s >> e;
                    v.back().ops.insert(k);
                    break;
                }
                case 'X': v.back().gen_input.push_back(Rest(line)); break;
                default: break;
            }
        }
        return v;
    }();
    return all;
}

inline const std::vector<Wyckoff_Ref>& Wyckoff_Refs()
{
    static const std::vector<Wyckoff_Ref> all = [] {
        std::vector<Wyckoff_Ref> v;
        std::ifstream in(std::string(BREMTOK_FIXTURES) + "/sg_wyckoff.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() < 2 || line[0] == '#') continue;
            std::istringstream s(Rest(line));
            if (line[0] == 'W') {
                Wyckoff_Ref w;
                int n = 0;
                s >> w.row >> n;
                v.push_back(w);
            } else if (line[0] == 'P') {
                Wyckoff_Point p;
                int k = 0;
                s >> k >> p.multiplicity >> p.stabiliser >> p.p[0] >> p.p[1] >> p.p[2];
                v.back().points.push_back(p);
            }
        }
        return v;
    }();
    return all;
}

// 24ths of a translation modulo 24; 99 (matching nothing) when it is no multiple of 1/24.
inline int Twenty_Fourths(float t)
{
    const float v = 24.0f * t;
    const float r = std::round(v);
    if (std::fabs(v - r) > 1e-3f) return 99;
    return ((static_cast<int>(r) % 24) + 24) % 24;
}

inline Key Key_Of(const halvane::math3d::Mat3_I& rot, const halvane::math3d::Vec3_SP& tr)
{
    Key k{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) k[3 * i + j] = rot[i][j];
    for (std::size_t i = 0; i < 3; ++i) k[9 + i] = Twenty_Fourths(tr[i]);
    return k;
}

inline std::set<Key> Operator_Set(const halvane::symmetry::Space_Group_Type& g)
{
    std::set<Key> s;
    for (const auto& op : g.Ops) s.insert(Key_Of(op.Rot, op.Tr));
    return s;
}

// The first row (table order) whose field equals the given one.
template <class F>
const Row& First_Row(F same)
{
    for (const Row& r : Rows())
        if (same(r)) return r;
    throw std::runtime_error("no row");
}

}  // namespace sg_fixture
