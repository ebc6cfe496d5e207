// Signed rotation order and the standard-rotation search, with the table checked against the
// proper rotations of P m -3 m and P 6/m m m and the orders of every operator of the settings.
#include "common/space_groups.h"
#include "halvane/symmetry/rotation_order.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "halvane/symmetry/operator_text.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;
using math3d::Mat3_I;

namespace {

Mat3_I Rot(std::string_view xyz) { return bremtok_test::Rotation_Of(xyz); }

// The matrix comes by value, so the caller's copy is unchanged. In three dimensions negation flips
// the determinant, so a proper rotation of order 6 becomes the improper -6.
Mat3_I Minus(Mat3_I r)
{
    for (auto& row : r)
        for (int& e : row) e = -e;
    return r;
}

// Collects the distinct rotation parts with determinant 1 from the first setting of the given
// number. Translations are ignored and the set merges repeats, so P m -3 m gives 24 of its 48
// operators and P 6/m m m gives 12 of 24.
std::set<Mat3_I> Proper_Rotations_Of(int number)
{
    std::set<Mat3_I> out;
    for (const auto& s : ops_fixture::Settings()) {
        if (s.number != number) continue;
        for (const auto& op : s.ops)
            if (math3d::Determinant_3x3_I(op.rot) == 1) out.insert(op.rot);
        // Stops after one setting, because another setting of the same number could have its axes
        // placed differently and would mix in other matrices.
        break;
    }
    return out;
}

}  // namespace

TEST(SignedRotationOrder, Kinds)
{
    // The sign of the order follows the determinant, and 0 marks a matrix that is no
    // crystallographic rotation, such as 2x,y,z with determinant 2.
    struct Case { const char* xyz; int order; };
    const Case cases[] = {
        {"x,y,z", 1},      {"-x,-y,-z", -1},  {"-x,y,z", -2},   {"-x,-y,z", 2},     {"-y,x-y,z", 3},
        {"y,-x+y,-z", -3}, {"-y,x,z", 4},     {"y,-x,-z", -4},  {"x-y,x,z", 6},     {"-x+y,-x,-z", -6},
        {"z,x,y", 3},      {"2x,y,z", 0},     {"x,x,z", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Signed_Rotation_Order(Rot(c.xyz)), c.order) << c.xyz;
    EXPECT_EQ(Signed_Rotation_Order(Mat3_I{}), 0);
    // Determinant 2; unimodular with trace 5.
    EXPECT_EQ(Signed_Rotation_Order(Mat3_I{{{2, 1, 0}, {1, 1, 0}, {0, 0, 2}}}), 0);
    // The determinant is 3 x 1 - 1 x 2 = 1, so that test alone would accept this matrix. A proper
    // rotation has trace 1 + 2 cos(angle), at most 3, and here the trace is 5.
    EXPECT_EQ(Signed_Rotation_Order(Mat3_I{{{3, 1, 0}, {2, 1, 0}, {0, 0, 1}}}), 0);
    EXPECT_EQ(Signed_Rotation_Order(Minus(Rot("x-y,x,z"))), -6);
    EXPECT_EQ(Signed_Rotation_Order(Minus(Rot("-y,x-y,z"))), -3);
}

TEST(SignedRotationOrder, EveryOperatorOfTheSettings)
{
    // The expected order comes from the O line of the fixture, and a failure prints the Hall
    // number of the setting.
    for (const auto& s : ops_fixture::Settings())
        for (const auto& op : s.ops) EXPECT_EQ(Signed_Rotation_Order(op.rot), op.order) << s.hall;
}

TEST(StandardRotations, TableIsTheTwoHoloedries)
{
    // Entries 1 to 24 are the cubic block and 25 to 36 the hexagonal one. Comparing sets shows
    // that a block is complete and has no repeats, but says nothing about order, hence the
    // positions checked below.
    const std::set<Mat3_I> cubic(Standard_Rotations.begin(), Standard_Rotations.begin() + 24);
    const std::set<Mat3_I> hexagonal(Standard_Rotations.begin() + 24, Standard_Rotations.end());
    EXPECT_EQ(cubic, Proper_Rotations_Of(221));
    EXPECT_EQ(hexagonal, Proper_Rotations_Of(191));
    // Positions callers compare with.
    struct Entry { int k; const char* xyz; };
    // Positions count from 1, so the array index is k - 1. The identity stands in both blocks, at
    // 1 and at 25.
    const Entry named[] = {{1, "x,y,z"},    {2, "-x,-y,z"},  {3, "-x,y,-z"},   {4, "x,-y,-z"},
                           {13, "y,x,-z"},  {14, "-y,-x,-z"}, {25, "x,y,z"},   {26, "-y,x-y,z"},
                           {31, "y,x,-z"},  {32, "x-y,-y,-z"}, {33, "-x,-x+y,-z"}, {34, "-y,-x,-z"},
                           {35, "-x+y,y,-z"}, {36, "x,x-y,-z"}};
    for (const Entry& e : named) EXPECT_EQ(Standard_Rotations[static_cast<std::size_t>(e.k - 1)], Rot(e.xyz)) << e.k;
}

TEST(FindRotationIndex, Positions)
{
    // A negative index means that the negated matrix is the table entry: -x,y,z negated is
    // x,-y,-z, entry 4, so the result is -4. The range decides between blocks: -y,-x,-z is 14 in
    // the cubic one and 34 in the hexagonal one, and x,y,z over 1 to 36 gives the earlier entry,
    // 1.
    struct Case { const char* xyz; bool minus; int first, last, index; };
    const Case cases[] = {
        {"-x,y,z", false, 1, 24, -4},     {"-y,-x,-z", false, 25, 36, 34}, {"y,x,z", false, 25, 36, -34},
        {"-y,-x,-z", false, 1, 24, 14},   {"x,y,z", false, 1, 36, 1},      {"-x,-y,-z", false, 1, 36, -1},
        {"x,y,z", false, 25, 36, 25},     {"-x,-y,-z", false, 25, 36, -25}, {"-y,x-y,z", false, 1, 36, 26},
    };
    for (const Case& c : cases) {
        // Starts at a value that no search returns, so an index left unset is noticed.
        int index = 99;
        Find_Rotation_Index(Rot(c.xyz), c.first, c.last, index);
        EXPECT_EQ(index, c.index) << c.xyz;
        EXPECT_FALSE(Symmetry_Error) << c.xyz;
    }
}

TEST(FindRotationIndex, NotFound)
{
    // The message depends on the range searched: exactly 1 to 24 or 25 to 36 names one group,
    // while 2 to 24 matches neither block and names both.
    struct Case { int first, last; const char* ending; };
    const Case cases[] = {
        {1, 24, " identical to a S.O. of the space group P m -3 m"},
        {25, 36, " identical to a S.O. of the space group P 6/m m m"},
        {2, 24, " identical to a S.O. of the space group P m -3 m or P 6/m m m"},
    };
    const Mat3_I hexagonal_three = Rot("-y,x-y,z");
    const Mat3_I cubic_three = Rot("z,x,y");
    for (const Case& c : cases) {
        int index = 99;
        // Each range gets a threefold rotation from the other block. Both are valid rotations, so
        // the failure comes from the range and not from the matrix.
        Find_Rotation_Index(c.first == 25 ? cubic_three : hexagonal_three, c.first, c.last, index);
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_EQ(Symmetry_Error_Message.trimmed(),
                  std::string(" Try to re-write your S.O. using a rotational part") + c.ending);
    }
    // A later success clears the pair; a range beyond 1..36 searches only its overlap.
    int index = 0;
    Find_Rotation_Index(Rot("-x,-y,z"), 0, 99, index);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "");
}
