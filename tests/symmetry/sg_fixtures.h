// Reader of the space-group rows and Wyckoff references written by
// scripts/make_spacegroup_fixtures.py.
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
#include "halvane/symmetry/spacegroup_type.h"

namespace sg_fixture {

using bremtok_test::Key;
using bremtok_test::Key_Of;
using bremtok_test::Operator_Set;
using bremtok_test::Twenty_Fourths;

// Filled from a G line and from the lines after it up to the next G, so the order of lines in the
// file decides which group they belong to.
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

// A line with nothing after its tag gives an empty string, where substr(2) on a one-character line
// would throw.
inline std::string Rest(const std::string& line) { return line.size() > 2 ? line.substr(2) : std::string(); }

inline const std::vector<Row>& Rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> v;
        for (const std::string& line : bremtok_test::Fixture_Lines("sg_groups.txt")) {
            // Lines other than G write to v.back(), which is undefined on an empty vector, so they
            // are refused until a first group exists.
            if (line[0] != 'G' && v.empty()) {
                ADD_FAILURE() << "sg_groups.txt: line before the first row: " << line;
                continue;
            }
            std::istringstream s(Rest(line));
            switch (line[0]) {
                case 'G': {
                    Row r;
                    s >> r.position >> r.it >> r.system >> r.centring_kind >> r.lattice >> r.n_centring >> r.order >>
                        r.laue >> r.point_group;
                    // Reading with >> stops at blanks, so the file holds the blanks of the Laue
                    // symbol as underscores, and they are put back here.
                    for (char& c : r.laue)
                        if (c == '_') c = ' ';
                    v.push_back(r);
                    break;
                }
                // The rest of the line is taken whole because symbols such as "-P 2ybc" contain
                // blanks.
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
                    // A repeated operator disappears in the set and then shows up as a size below
                    // r.order in the check after the loop.
                    v.back().ops.insert(k);
                    break;
                }
                case 'X': v.back().gen_input.push_back(Rest(line)); break;
                default: ADD_FAILURE() << "sg_groups.txt: unknown line " << line;
            }
        }
        std::size_t generator_lines = 0;
        for (const Row& r : v) generator_lines += r.gen_input.size();
        // Operators and centring vectors are checked row by row against counts on the G line; the
        // X lines have no such count, so their total over the file is checked instead.
        EXPECT_EQ(generator_lines, 6028u) << "sg_groups.txt: generator lines";
        for (const Row& r : v) {
            EXPECT_EQ(r.ops.size(), static_cast<std::size_t>(r.order)) << "sg_groups.txt: row " << r.position;
            EXPECT_EQ(r.centring.size(), static_cast<std::size_t>(r.n_centring)) << "sg_groups.txt: row " << r.position;
        }
        return v;
    }();
    return bremtok_test::Expect_Cases(all, 612, "sg_groups.txt");
}

inline const std::vector<Wyckoff_Ref>& Wyckoff_Refs()
{
    static const std::vector<Wyckoff_Ref> all = [] {
        std::vector<Wyckoff_Ref> v;
        // Runs parallel to v: the count from each W line is kept here until all points are read,
        // then compared.
        std::vector<int> stated;
        for (const std::string& line : bremtok_test::Fixture_Lines("sg_wyckoff.txt")) {
            std::istringstream s(Rest(line));
            if (line[0] == 'W') {
                Wyckoff_Ref w;
                int n = 0;
                s >> w.row >> n;
                v.push_back(w);
                stated.push_back(n);
            } else if (line[0] != 'P' || v.empty()) {
                ADD_FAILURE() << "sg_wyckoff.txt: unexpected line " << line;
            } else {
                Wyckoff_Point p;
                int k = 0;
                // k is read just to move the stream on to the next field; it is not stored.
                s >> k >> p.multiplicity >> p.stabiliser >> p.p[0] >> p.p[1] >> p.p[2];
                v.back().points.push_back(p);
            }
        }
        for (std::size_t k = 0; k < v.size(); ++k)
            EXPECT_EQ(v[k].points.size(), static_cast<std::size_t>(stated[k])) << "sg_wyckoff.txt: row " << v[k].row;
        return v;
    }();
    return bremtok_test::Expect_Cases(all, 273, "sg_wyckoff.txt");
}

// The first row (table order) whose field equals the given one.
template <class F>
const Row& First_Row(F same)
{
    // The returned reference points into the static table built by Rows(), so it stays valid after
    // the call. A search that finds nothing throws instead of returning a default row.
    for (const Row& r : Rows())
        if (same(r)) return r;
    throw std::runtime_error("no row");
}

}  // namespace sg_fixture
