// Wyckoff positions of the builder, the site multiplicity and the stabiliser over every table
// entry with special positions, against cctbx's site symmetry and operators.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "halvane/symmetry/wyckoff_positions.h"
#include "sg_fixtures.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

constexpr math3d::Vec3_SP Generic = {0.1371f, 0.2718f, 0.3829f};

math3d::Vec3_SP Evaluate(const std::string& triplet)
{
    math3d::Mat3_I r{};
    math3d::Vec3_SP t{};
    Read_Xyz_Operator(triplet, 1, r, &t, false);
    math3d::Vec3_SP p{};
    for (std::size_t i = 0; i < 3; ++i) {
        p[i] = t[i];
        for (std::size_t j = 0; j < 3; ++j) p[i] += static_cast<float>(r[i][j]) * Generic[j];
    }
    return p;
}

// A point modulo whole cells, to 1e-4.
std::array<long, 3> Point_Key(const math3d::Vec3_SP& p)
{
    std::array<long, 3> k{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = p[i] - std::floor(p[i]);
        k[i] = std::lround(x * 10000.0) % 10000;
    }
    return k;
}

std::set<std::array<long, 3>> Reference_Orbit(const sg_fixture::Row& row, const math3d::Vec3_SP& p)
{
    std::set<std::array<long, 3>> orbit;
    for (const sg_fixture::Key& k : row.ops) {
        math3d::Vec3_SP q{};
        for (std::size_t i = 0; i < 3; ++i) {
            q[i] = static_cast<float>(k[9 + i]) / 24.0f;
            for (std::size_t j = 0; j < 3; ++j) q[i] += static_cast<float>(k[3 * i + j]) * p[j];
        }
        orbit.insert(Point_Key(q));
    }
    return orbit;
}

}  // namespace

TEST(WyckoffPositions, EveryEntryAgainstSiteSymmetry)
{
    ASSERT_EQ(sg_fixture::Wyckoff_Refs().size(), 273u);
    for (const sg_fixture::Wyckoff_Ref& ref : sg_fixture::Wyckoff_Refs()) {
        const sg_fixture::Row& row = sg_fixture::Rows()[static_cast<std::size_t>(ref.row - 1)];
        SCOPED_TRACE(row.hm);
        Space_Group_Type g;
        Set_SpaceGroup(row.hm, g);
        ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
        ASSERT_EQ(g.Wyckoff.Num_Orbits, static_cast<int>(ref.points.size()));
        for (std::size_t k = 0; k < ref.points.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const Wyckoff_Orbit_Type& orbit = g.Wyckoff.Orbits[k];
            const sg_fixture::Wyckoff_Point& w = ref.points[k];
            EXPECT_EQ(orbit.Multp, w.multiplicity);
            const math3d::Vec3_SP p = Evaluate(orbit.Positions[0].str());
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(p[i], w.p[i], 1e-5f);
            // The stored texts with the centring translations are the orbit.
            std::set<std::array<long, 3>> stored;
            for (int m = 0; m < orbit.Num_Positions; ++m) {
                const math3d::Vec3_SP q = Evaluate(orbit.Positions[static_cast<std::size_t>(m)].str());
                for (int c = 0; c < g.Num_Centring; ++c) {
                    const auto& v = g.Centring_Vectors[static_cast<std::size_t>(c)];
                    EXPECT_TRUE(stored.insert(Point_Key({q[0] + v[0], q[1] + v[1], q[2] + v[2]})).second);
                }
            }
            EXPECT_EQ(stored, Reference_Orbit(row, p));
            EXPECT_EQ(Get_Site_Multiplicity(p, g), w.multiplicity);
            EXPECT_EQ(Site_Multiplicities(g).Of(p), w.multiplicity);
            std::vector<math3d::Vec3_SP> points(static_cast<std::size_t>(g.Multiplicity));
            int n = 0;
            Get_Point_Orbit(p, g, n, points);
            EXPECT_EQ(n, w.multiplicity);
            std::vector<int> ops(static_cast<std::size_t>(g.Multiplicity));
            std::vector<math3d::Vec3_SP> shifts(ops.size());
            Get_Site_Stabilizer(mathgen::Reduce_Into_Unit_Cell(p), g, n, ops, shifts);
            EXPECT_FALSE(Symmetry_Error);
            EXPECT_EQ(n, w.stabiliser);
        }
    }
}

TEST(WyckoffPositions, TextsAndCases)
{
    Space_Group_Type g;
    Set_SpaceGroup("P 1", g);
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 0);
    EXPECT_EQ(g.HM_Symbol.str(), text::Pad("P 1", 20));

    Set_SpaceGroup("P -1", g);
    ASSERT_EQ(g.Wyckoff.Num_Orbits, 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(g.Wyckoff.Orbits[static_cast<std::size_t>(k)].Num_Positions, 1);
        EXPECT_EQ(g.Wyckoff.Orbits[static_cast<std::size_t>(k)].Multp, 1);
    }
    EXPECT_EQ(g.Wyckoff.Orbits[1].Positions[0].str(), text::Pad("0,0,1/2", 40));
    EXPECT_FALSE(Symmetry_Error);

    // The short monoclinic symbol has the entry; positions after the first are images as texts.
    Set_SpaceGroup("C 2/c", g);
    EXPECT_EQ(g.HM_Symbol.str(), text::Pad("C 2/c", 20));
    ASSERT_GE(g.Wyckoff.Num_Orbits, 5);
    const Wyckoff_Orbit_Type& e = g.Wyckoff.Orbits[4];
    EXPECT_EQ(e.Positions[0].str(), text::Pad("0,y,1/4", 40));
    EXPECT_EQ(e.Num_Positions, 2);
    EXPECT_EQ(e.Multp, 4);
    EXPECT_EQ(e.Positions[1].str(), text::Pad("0,-y,3/4", 40));
    // Orbits beyond the count stay cleared; Site and Origin_Text are not filled.
    EXPECT_EQ(g.Wyckoff.Orbits[25].Num_Positions, 0);
    EXPECT_TRUE(e.Site.blank());

    // A full monoclinic symbol finds the entry of its short symbol; user generators whose group
    // the table lacks find none.
    Set_SpaceGroup("p 1 21/c 1", g, std::nullopt, std::nullopt, "HMS");
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 4);
    const std::vector<std::string> gens = {"x+1/3,y,z", "-x,-y,z"};
    Set_SpaceGroup("", g, gens, 2, "GEN");
    EXPECT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.HM_Symbol.str(), text::Pad("Unknown", 20));
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 0);
}

// A monoclinic group built by number or by its full symbol carries "P 1 21/c 1"; its special
// positions are those of the short symbol the table keys.
TEST(WyckoffPositions, MonoclinicByNumberAndFullSymbol)
{
    for (int number = 3; number <= 15; ++number) {
        Space_Group_Type by_number;
        Set_SpaceGroup(std::to_string(number), by_number);
        ASSERT_FALSE(Symmetry_Error) << number;
        // "P 1 21/c 1" -> "P 21/c"
        std::string shorter;
        for (std::size_t p = 0; p < by_number.HM_Symbol.trimmed().size();) {
            const std::string_view full = by_number.HM_Symbol.trimmed();
            const std::size_t e = std::min(full.find(' ', p), full.size());
            const std::string_view word = full.substr(p, e - p);
            if (word != "1") shorter += (shorter.empty() ? "" : " ") + std::string(word);
            p = e + 1;
        }
        Space_Group_Type by_short;
        Set_SpaceGroup(shorter, by_short);
        ASSERT_FALSE(Symmetry_Error) << shorter;
        EXPECT_EQ(by_number.Wyckoff.Num_Orbits, by_short.Wyckoff.Num_Orbits) << number << " " << shorter;
        for (int i = 0; i < by_short.Wyckoff.Num_Orbits; ++i) {
            const auto& a = by_number.Wyckoff.Orbits[static_cast<std::size_t>(i)];
            const auto& b = by_short.Wyckoff.Orbits[static_cast<std::size_t>(i)];
            EXPECT_EQ(a.Multp, b.Multp) << number << " orbit " << i + 1;
            EXPECT_EQ(a.Positions[0].trimmed(), b.Positions[0].trimmed()) << number;
        }
    }
    // Special positions of P 2/m (14: a-n), P 21/c (4) and C 2/c (5) by number.
    for (auto [number, count] : {std::pair{10, 14}, {14, 4}, {15, 5}}) {
        Space_Group_Type g;
        Set_SpaceGroup(std::to_string(number), g);
        EXPECT_EQ(g.Wyckoff.Num_Orbits, count) << number;
    }
}

// A build that leaves its positions to be asked for gives, when asked, what the full build
// holds, for every table entry and under a coarse tolerance too, with the caller's error pair
// and tolerance left as they were.
TEST(WyckoffPositions, DeferredBuildsGiveTheFullBuildsPositions)
{
    const auto texts = [](const Wyckoff_Type& w) {
        std::string t = std::to_string(w.Num_Orbits);
        for (int k = 0; k < w.Num_Orbits; ++k) {
            const Wyckoff_Orbit_Type& o = w.Orbits[static_cast<std::size_t>(k)];
            t += "|" + std::to_string(o.Multp) + o.Site.str() + std::to_string(o.Num_Positions);
            for (int m = 0; m < o.Num_Positions; ++m) t += ";" + o.Positions[static_cast<std::size_t>(m)].str();
        }
        return t;
    };
    for (const float eps : {mathgen::Default_Math_Eps, 0.2f}) {
        for (const sg_fixture::Row& row : sg_fixture::Rows()) {
            SCOPED_TRACE(row.hm);
            mathgen::Set_Eps(eps);
            Space_Group_Type full, deferred, room;
            Set_SpaceGroup(row.hm, full);
            ASSERT_FALSE(Symmetry_Error);
            Set_SpaceGroup_Deferring_Wyckoff(row.hm, deferred);
            ASSERT_FALSE(Symmetry_Error);
            EXPECT_EQ(deferred.HM_Symbol.str(), full.HM_Symbol.str());
            EXPECT_EQ(deferred.Wyckoff.Num_Orbits, 0);
            mathgen::Init_Eps();
            Set_Symmetry_Error("the caller's");
            EXPECT_EQ(texts(Wyckoff_Positions(deferred, room)), texts(full.Wyckoff));
            EXPECT_TRUE(Symmetry_Error);
            EXPECT_EQ(Symmetry_Error_Message.trimmed(), "the caller's");
            EXPECT_EQ(mathgen::Math_Eps, mathgen::Default_Math_Eps);
            Clear_Symmetry_Error();
            Complete_Wyckoff_Positions(deferred);
            EXPECT_TRUE(deferred.Wyckoff_Key.blank());
            EXPECT_EQ(texts(deferred.Wyckoff), texts(full.Wyckoff));
        }
    }
    mathgen::Init_Eps();
}
