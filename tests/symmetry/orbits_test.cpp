// Point orbits, site orbits split by a subgroup, site stabilizers, and the integer vector list.
#include <gtest/gtest.h>

#include <vector>

#include "common/space_groups.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

using bremtok_test::Group;

}  // namespace

// The point 0.11,0.23,0.37 lies on no symmetry element of I 4/m, so each operator gives a
// different image. Its 16 operators therefore give 16 points, and the optional index array holds
// 1-based operator numbers.
TEST(Orbits, PointOrbit)
{
    const Space_Group_Type i4 = Group("I 4/m");  // 16 operators
    ASSERT_EQ(i4.Multiplicity, 16);
    std::vector<math3d::Vec3_SP> orbit(16);
    std::vector<int> index(16);
    int n = 0;
    Get_Point_Orbit({0.11f, 0.23f, 0.37f}, i4, n, orbit, index);
    EXPECT_EQ(n, 16);
    EXPECT_EQ(index[0], 1);
    Get_Point_Orbit({0.11f, 0.23f, 0.37f}, i4, n, orbit, {}, {.use_group_lattice = true});
    EXPECT_EQ(n, 8);

    const Space_Group_Type p21c = Group("P 21/c");
    // The x of 1.2 lies outside the cell on purpose: the starting point comes back as given, while
    // its images are reduced to 0 <= c < 1. With shift_to_half the first point is moved too, from
    // 1.2 to 0.2.
    Get_Point_Orbit({1.2f, 0.3f, 0.3f}, p21c, n, orbit);
    ASSERT_EQ(n, 4);
    EXPECT_FLOAT_EQ(orbit[0][0], 1.2f);
    for (int k = 1; k < n; ++k)
        for (float c : orbit[static_cast<std::size_t>(k)]) EXPECT_TRUE(c >= 0.0f && c < 1.0f);
    Get_Point_Orbit({1.2f, 0.3f, 0.3f}, p21c, n, orbit, {}, {.shift_to_half = true});
    EXPECT_NEAR(orbit[0][0], 0.2f, 1e-6f);
    Get_Point_Orbit({0.1f, 0.2f, 0.3f}, p21c, n, orbit, index, {.keep_unreduced = true});
    EXPECT_EQ(n, 4);
    EXPECT_FLOAT_EQ(orbit[2][0], -0.1f);  // -x,-y,-z as it comes
    EXPECT_EQ(index[2], 3);

    // Two places for an orbit of four must raise the error flag, and n stops at the two points
    // that fit.
    std::vector<math3d::Vec3_SP> small(2);
    Get_Point_Orbit({0.1f, 0.2f, 0.3f}, p21c, n, small);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(n, 2);
}

TEST(Orbits, SiteOrbitClasses)
{
    const Space_Group_Type i4 = Group("I 4/m");
    std::vector<math3d::Vec3_SP> orbit(16);
    // The filler 7 is no class number expected here, so a class entry left unwritten fails the
    // checks below.
    std::vector<int> classes(16, 7);
    int n = 0;
    // The subgroup {1, 2z}: operators 1 and 3 of I 4/m (identity, 4, 2, 4^3 ...).
    const std::vector<int> sub = {1, 3, 0};
    Get_Site_Orbit({0.11f, 0.23f, 0.37f}, i4, sub, n, orbit, classes);
    ASSERT_EQ(n, 8);
    // Operators 1 and 3 form the subgroup, so points 1 and 3 share class 1, and point 2, made by
    // the fourfold rotation, opens class 2. Entry 8 lies past the orbit of eight and must read 0.
    EXPECT_EQ(classes[0], 1);
    EXPECT_EQ(classes[2], 1);
    EXPECT_EQ(classes[1], 2);
    EXPECT_EQ(classes[8], 0);
    Get_Site_Orbit({0.11f, 0.23f, 0.37f}, i4, sub, n, orbit, classes, true);
    EXPECT_EQ(n, 16);
    // Operator 17 does not exist in a group of 16, so the list is refused.
    const std::vector<int> wrong = {1, 17};
    Get_Site_Orbit({0.11f, 0.23f, 0.37f}, i4, wrong, n, orbit, classes);
    EXPECT_TRUE(Symmetry_Error);
}

TEST(Orbits, SiteStabilizer)
{
    const Space_Group_Type p1 = Group("P -1");
    std::vector<int> ops(8);
    std::vector<math3d::Vec3_SP> t(8);
    int n = 0;
    Get_Site_Stabilizer({0, 0, 0}, p1, n, ops, t);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ops[0], 1);
    EXPECT_EQ(ops[1], 2);
    EXPECT_EQ(t[1], (math3d::Vec3_SP{0, 0, 0}));
    // The inversion sends x = 1/2 to -1/2, and adding 1,0,0 brings it back. The array t holds this
    // extra lattice translation for each stabilizing operator.
    Get_Site_Stabilizer({0.5f, 0, 0}, p1, n, ops, t);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t[1], (math3d::Vec3_SP{1, 0, 0}));

    Space_Group_Type m;
    const std::vector<std::string> mirror = {"x,y,z", "x,y,-z"};
    Set_SpaceGroup("P", m, mirror, 2, "FIX");
    // The mirror moves the point by 2z. A gap of 0.0003 still counts as the same site and one of
    // 0.0005 does not, which brackets the tolerance.
    Get_Site_Stabilizer({0.1f, 0.2f, 0.00015f}, m, n, ops, t);
    EXPECT_EQ(n, 2);
    Get_Site_Stabilizer({0.1f, 0.2f, 0.00025f}, m, n, ops, t);
    EXPECT_EQ(n, 1);

    // At the origin P -1 has two stabilizing operators, so a list with one place must fail.
    std::vector<int> one(1);
    Get_Site_Stabilizer({0, 0, 0}, p1, n, one, t);
    EXPECT_TRUE(Symmetry_Error);
}

TEST(Orbits, IntegerVectorList)
{
    Integer_Vector_List_Type list;
    Allocate_Integer_Vector_List(list, -2);
    // A negative count is stored as it is and gives an empty list.
    EXPECT_EQ(list.Num_Vectors, -2);
    EXPECT_TRUE(list.Vectors.empty());
    Allocate_Integer_Vector_List(list, 5, true);
    // With the last argument true there are four rows to a vector, so five vectors take 5 x 4 = 20
    // entries.
    EXPECT_EQ(list.Rows, 4);
    EXPECT_EQ(list.Vectors.size(), 20u);
    EXPECT_EQ(list.Spare_Count, 0);
}
