// Reader of the Wyckoff sites and propagation-vector stars written by scripts/make_kvec_fixtures.py,
// and the space groups of their rows built once per test executable.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace kvec_fixture {

using halvane::math3d::Vec3_SP;
using halvane::symmetry::Space_Group_Type;

struct Site {
    char letter = ' ';
    int multiplicity = 0;
    int stabiliser = 0;
    int n_free = 0;
    Vec3_SP x{};
};

struct Star {
    Vec3_SP k{};
    int n_arms = 0;
    int n_little = 0;
    bool minus_k = false;
    std::vector<Vec3_SP> arms;
};

struct Row {
    int position = 0;
    std::string hall;
    std::vector<Site> sites;
    std::vector<Star> stars;
};

using bremtok_test::Rational;

// Every fixture holds the 612 setting rows; each call fails the test unless all are there with
// the given numbers of sites and stars in all, and every star has the arms it states.
inline std::vector<Row> Read(const std::string& name, std::size_t sites, std::size_t stars)
{
    std::vector<Row> rows;
    for (const std::string& line : bremtok_test::Fixture_Lines(name)) {
        std::istringstream s(line.substr(2));
        if (line[0] != 'G' && (rows.empty() || (line[0] == 'A' && rows.back().stars.empty()))) {
            ADD_FAILURE() << name << ": line out of place " << line;
            continue;
        }
        switch (line[0]) {
            case 'G': {
                Row r;
                s >> r.position;
                std::getline(s >> std::ws, r.hall);
                rows.push_back(r);
                break;
            }
            case 'S': {
                Site t;
                s >> t.letter >> t.multiplicity >> t.stabiliser >> t.n_free >> t.x[0] >> t.x[1] >> t.x[2];
                rows.back().sites.push_back(t);
                break;
            }
            case 'K': {
                Star t;
                std::string a, b, c;
                int minus = 0;
                s >> a >> b >> c >> t.n_arms >> t.n_little >> minus;
                t.k = {Rational(a), Rational(b), Rational(c)};
                t.minus_k = minus != 0;
                rows.back().stars.push_back(t);
                break;
            }
            case 'A': {
                std::string a, b, c;
                s >> a >> b >> c;
                rows.back().stars.back().arms.push_back({Rational(a), Rational(b), Rational(c)});
                break;
            }
            default: ADD_FAILURE() << name << ": unknown line " << line;
        }
    }
    std::size_t n_sites = 0, n_stars = 0;
    for (const Row& r : rows) {
        n_sites += r.sites.size();
        n_stars += r.stars.size();
        for (const Star& t : r.stars)
            EXPECT_EQ(t.arms.size(), static_cast<std::size_t>(t.n_arms)) << name << ": " << r.hall;
    }
    EXPECT_EQ(n_sites, sites) << name << ": sites";
    EXPECT_EQ(n_stars, stars) << name << ": stars";
    return bremtok_test::Expect_Cases(rows, 612, name);
}

// The group of a Hall symbol, built by the library's builder.
inline Space_Group_Type Group(const std::string& hall) { return bremtok_test::Group_From_Hall(hall); }

}  // namespace kvec_fixture
