// Orbits of positions and moments, site stabilisers and the centring-translation test, on small
// groups and on a database group whose Wyckoff multiplicities are known.
#include <gtest/gtest.h>

#include "magnetic/magnetic_support.h"
#include "halvane/base/integer_arith.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_orbits.h"

using namespace halvane;
using namespace halvane::magnetic;
using math3d::Mat3_I;
using math3d::Vec3_SP;

namespace {

constexpr Mat3_I One{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Mat3_I Minus_One{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

// Pairs the rotation of each operator with the matrix acting on the moment. The phase is 1
// throughout, so time reversal is expressed by the signs of the second matrix alone.
Magnetic_Space_Group_Type Group(std::vector<std::pair<Mat3_I, Mat3_I>> ops, std::vector<Vec3_SP> tr = {})
{
    Magnetic_Space_Group_Type g;
    // Translations that are not given become zero, so the list may be shorter than the operators.
    tr.resize(ops.size());
    for (std::size_t k = 0; k < ops.size(); ++k) {
        g.Ops.push_back({ops[k].first, tr[k]});
        g.MOps.push_back({ops[k].second, 1.0f});
    }
    g.Multiplicity = static_cast<std::int32_t>(ops.size());
    return g;
}

TEST(MagneticOrbits, CentringTranslation)
{
    const std::vector<Vec3_SP> t{{0.5f, 0.5f, 0.0f}};
    // Starts from a value no call should leave, so that the first check proves the index was
    // written.
    int index = 7;
    // Whole numbers are a lattice translation even with an empty list, and are reported as index
    // 0.
    EXPECT_TRUE(Is_Centring_Translation({1, 0, -2}, t, 0, index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(Is_Centring_Translation({0.5f, 0.5f, 0}, t, 1, index));
    EXPECT_EQ(index, 1);
    // The difference from the listed vector is (1,-1,2), all integers, so it is the same centring.
    EXPECT_TRUE(Is_Centring_Translation({1.5f, -0.5f, 2}, t, 1, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(Is_Centring_Translation({0.5f, 0, 0}, t, 1, index));
    EXPECT_EQ(index, 0);
    // A deviation of 0.00002 is already too much.
    EXPECT_FALSE(Is_Centring_Translation({0.50002f, 0.5f, 0}, t, 1, index));
    EXPECT_FALSE(Is_Centring_Translation({0.5f, 0.5f, 0}, t, 5, index) && index != 1) << "n is bounded by the list";
    const std::vector<Vec3_SP> two{{0.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    // The difference from columns 2 and 3 is (-1,0,0) in both cases.
    EXPECT_TRUE(Is_Centring_Translation({-0.5f, 0.5f, 0}, two, 3, index));
    EXPECT_EQ(index, 2) << "the lowest column";
}

TEST(MagneticOrbits, PointAndMomentOrbits)
{
    const auto g = Group({{One, One}, {Minus_One, One}});
    int count = 0;
    std::vector<Vec3_SP> orbit, moments;
    std::vector<int> ops;
    // The first member stays as given, even with x = 1.2 outside the cell, while its image is
    // reduced: -1.2 becomes 0.8. The operator numbers returned with the orbit count from 1.
    Get_Magnetic_Point_Orbit({1.2f, 0.3f, 0.4f}, g, count, orbit, &ops);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(orbit[0], (Vec3_SP{1.2f, 0.3f, 0.4f}));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(orbit[1][i], (Vec3_SP{0.8f, 0.7f, 0.6f})[i], 1e-5f);
    EXPECT_EQ(ops[1], 2);
    // The inversion sends 0.5 to -0.5, the same point modulo the lattice, so the orbit has one
    // member.
    Get_Magnetic_Point_Orbit({0.5f, 0, 0}, g, count, orbit);
    EXPECT_EQ(count, 1);

    // A time-reversed translation: the member moment -m; a primed two-fold axis along c.
    const auto anti = Group({{One, One}, {One, Minus_One}}, {{0, 0, 0}, {0.5f, 0, 0}});
    Get_Moment_Orbit({0.1f, 0.2f, 0.3f}, {1, 2, 3}, anti, count, orbit, moments, &ops);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(moments[0], (Vec3_SP{1, 2, 3}));
    EXPECT_EQ(moments[1], (Vec3_SP{-1, -2, -3}));
    const auto two = Group({{One, One}, {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}}});
    Get_Moment_Orbit({0.1f, 0.2f, 0.3f}, {1, 2, 3}, two, count, orbit, moments);
    ASSERT_EQ(count, 2);
    // The rotation applies to the position and the second matrix to the moment, so only the third
    // component changes sign.
    EXPECT_EQ(moments[1], (Vec3_SP{1, 2, -3}));
    // The identity with time reversal adds nothing: the first member keeps the incoming moment.
    const auto grey = Group({{One, One}, {One, Minus_One}});
    Get_Moment_Orbit({0.1f, 0.2f, 0.3f}, {1, 2, 3}, grey, count, orbit, moments);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(moments[0], (Vec3_SP{1, 2, 3}));
}

TEST(MagneticOrbits, SiteStabilizer)
{
    const auto g = Group({{One, One}, {Minus_One, One}});
    int count = 0;
    std::vector<int> ops;
    std::vector<Vec3_SP> tr;
    // The position is expected inside the unit cell. At 1.5 just the identity is found, although
    // the point is equivalent to 0.5, where the inversion is found too.
    Get_Magnetic_Site_Stabilizer({1.5f, 0, 0}, g, count, ops, tr);
    EXPECT_EQ(count, 1);
    Get_Magnetic_Site_Stabilizer({0.5f, 0, 0}, g, count, ops, tr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ops[1], 2);
    // The lattice translation that brings the image back onto the site: -0.5 + 1 = 0.5.
    EXPECT_EQ(tr[1], (Vec3_SP{1, 0, 0}));
    EXPECT_EQ(ops.size(), 2u);
}

TEST(MagneticOrbits, WyckoffMultiplicitiesOfADatabaseGroup)
{
    // Every site of Fd-3m' (origin choice 2): the orbit of its first listed position has the
    // site's multiplicity, and the stabiliser the order that goes with it.
    bremtok_test::Load_Magnetic_Database();
    Magnetic_Space_Group_Type g;
    Set_Magnetic_Group_BNS("Fd-3m'", "", g);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    // Setting the group stored its number, which leads back to the database record with the
    // Wyckoff sites.
    const Db_Group& d = Db_Group_Of(g.Shubnikov_Number);
    for (const auto& site : d.Wyckoff) {
        const Db_Position& p = site.BNS_Pos[0];
        // The free parameters get the unrelated values 0.11, 0.23 and 0.37, so that the point does
        // not fall on a site of higher symmetry by chance. A row (1,0,0) with shift 1 and
        // denominator 4 gives 0.11 + 0.25 = 0.36.
        Vec3_SP x{};
        for (int i = 0; i < 3; ++i)
            x[i] = 0.11f * static_cast<float>(p.Xyz[i][0]) + 0.23f * static_cast<float>(p.Xyz[i][1]) +
                   0.37f * static_cast<float>(p.Xyz[i][2]) + static_cast<float>(p.Shift[i]) / static_cast<float>(p.Denom);
        int count = 0;
        std::vector<Vec3_SP> orbit;
        Get_Magnetic_Point_Orbit(x, g, count, orbit);
        EXPECT_EQ(count, site.Mult) << site.Letter.trimmed();
        std::vector<int> ops;
        std::vector<Vec3_SP> tr;
        // Reduced first, because the stabiliser search needs a position inside the cell, as the
        // test above shows.
        Get_Magnetic_Site_Stabilizer(mathgen::Reduce_Into_Unit_Cell(x), g, count, ops, tr);
        // Orbit length times stabiliser order equals the order of the group, with the centring
        // translations counted in both the orbit and the group.
        EXPECT_EQ(count * site.Mult, g.Multiplicity) << site.Letter.trimmed();
    }
}

}  // namespace
