// Polyhedra from hand-made coordination lists: the bond limit with equality kept, signs with a
// zero charge counted positive, more than 12 vertices, raw and kept counts, and the probe ion
// the lists do not cover.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/atoms.h"
#include "common/space_groups.h"
#include "linkval/report_capture.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "tools/linkval/linkval_reports.h"

namespace {

namespace geo = halvane::geometry;
using halvane::atoms::Atom_Type;

Atom_Type Ion(const std::string& label, float charge, int species, halvane::math3d::Vec3_SP x)
{
    Atom_Type a;
    a.Label = label;
    a.Charge = charge;
    a.Ind[0] = species;
    a.X = x;
    return a;
}

struct Polyhedra_Setup {
    halvane::bond_valence::Bond_Valence_Config_Type config;
    std::vector<std::vector<std::pair<int, float>>> neighbours;  // per atom: (atom, distance)
};

std::string Report(const Polyhedra_Setup& s)
{
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, cell);
    const auto group = bremtok_test::Group("P 1");
    const int covered = static_cast<int>(s.neighbours.size());
    std::vector<Atom_Type> structure(s.config.Atoms.begin(), s.config.Atoms.begin() + covered);
    std::vector<linkval_test::Bond> bonds;
    for (int i = 1; i <= covered; ++i)
        for (const auto& [k, d] : s.neighbours[static_cast<std::size_t>(i - 1)]) bonds.push_back({i, k, d});
    linkval_test::Fill_Coordination(bremtok_test::List_Of(structure), bonds, 3.0f);
    const std::string out = linkval_test::Written_On_Unit(
        [&](int unit) { bremtok::linkval::Polyhedra_Distortion(s.config, group, cell, unit); });
    geo::Deallocate_Coordination_Info();
    return out;
}

std::vector<std::string> With_Prefix(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefix, 0) == 0) v.push_back(l.substr(prefix.size()));
    return v;
}

TEST(LinkvalPolyhedra, LimitsSignsManyVerticesAndTheProbe)
{
    Polyhedra_Setup s;
    auto& c = s.config;
    c.Tolerance = 0.0f;
    c.Radius = {1.0f, 1.0f};  // the limit is 2.0 for every pair
    c.Atoms.push_back(Ion("M", 2.0f, 1, {0.5f, 0.5f, 0.5f}));
    // Cube corners and octahedral vertices around M: 14 anions at 1.9 A.
    const float a = 0.19f / std::sqrt(3.0f);
    for (int k = 0; k < 8; ++k)
        c.Atoms.push_back(Ion("O" + std::to_string(k + 1), -2.0f, 2,
                              {0.5f + ((k & 1) ? a : -a), 0.5f + ((k & 2) ? a : -a), 0.5f + ((k & 4) ? a : -a)}));
    for (int k = 0; k < 6; ++k) {
        halvane::math3d::Vec3_SP x = {0.5f, 0.5f, 0.5f};
        x[static_cast<std::size_t>(k / 2)] += (k % 2) ? 0.19f : -0.19f;
        c.Atoms.push_back(Ion("O" + std::to_string(k + 9), -2.0f, 2, x));
    }
    c.Atoms.push_back(Ion("N", 1.0f, 1, {0.6f, 0.5f, 0.5f}));     // 16: same sign as M
    c.Atoms.push_back(Ion("Z", 0.0f, 2, {0.3f, 0.3f, 0.3f}));     // 17: no charge, so positive
    c.Atoms.push_back(Ion("Ofar", -2.0f, 2, {0.8f, 0.5f, 0.5f}));  // 18: just beyond the limit
    c.Atoms.push_back(Ion("Li", 1.0f, 1, {0.1f, 0.1f, 0.1f}));    // 19: the probe, not in the lists
    c.Num_Atoms = static_cast<int>(c.Atoms.size());
    s.neighbours.assign(18, {});
    for (int k = 2; k <= 15; ++k) s.neighbours[0].push_back({k, k == 15 ? 2.0f : 1.9f});  // equal to the limit: kept
    s.neighbours[0].push_back({16, 1.0f});
    s.neighbours[0].push_back({17, 1.0f});
    s.neighbours[0].push_back({18, 2.0001f});
    s.neighbours[16] = {{2, 1.5f}, {1, 1.5f}, {3, 1.5f}, {4, 1.5f}};  // Z: three anions kept
    s.neighbours[1] = {{1, 1.9f}, {3, 2.0f}};                          // fewer than three: no block

    const std::string r = Report(s);
    EXPECT_EQ(With_Prefix(r, " Central Atom (Fract. & Cartesian Coord.): ").size(), 2u) << r;
    EXPECT_EQ(With_Prefix(r, " Atoms around for which distances are calculated: "), (std::vector<std::string>{" 17", "  4"}));
    EXPECT_EQ(With_Prefix(r, " Coordination number: "), (std::vector<std::string>{" 14", "  3"}));
    // Beyond 12 vertices the idealised volume is the volume itself.
    const auto v = With_Prefix(r, " Volume of  coordination Polyhedron: ");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(With_Prefix(r, " Volume of the idealized Polyhedron: "), v);
    EXPECT_EQ(With_Prefix(r, " Volume   discrepancy factor (v%)  : "), (std::vector<std::string>{"     0.000"}));
    EXPECT_NE(r.find("\n Polyhedron volume:    0.000\n         =>The number of vertices for polyhedron volume is less than 4\n"),
              std::string::npos);
    // Neither the cation nor the uncharged atom is a vertex of M; nor M of Z.
    for (const char* absent : {"   N   ", "   Z   ", "   Ofar", "   M   "}) EXPECT_EQ(r.find(absent), std::string::npos) << absent;
}

TEST(LinkvalPolyhedra, NothingForAnEmptyConfiguration)
{
    Polyhedra_Setup s;
    EXPECT_EQ(Report(s), "");
}

}  // namespace
