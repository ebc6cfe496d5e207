// Latview's electron-diffraction block and its spots: the three tries of a plane line, the C and
// L conversions, the carried tilt, the end of a block, the sort with the labels following, the
// last block winning, the keyword errors on the console; the spots of a plane, its tilt, unused
// planes, the orientation leaving the box flags, and planes that give no spots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/capture.h"
#include "latview_session.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"

namespace {

namespace lv = bremtok::latview;

void Fresh()
{
    lv::ED() = {};
    latview_test::Reset_Program();
}

struct Plane_Case {
    const char* what;
    std::vector<std::string> lines;
    int planes;
    // The first plane after the sort: u1, u2, angle, tilt, letter, label.
    float u1, u2, angle, tilt;
    char letter;
    const char* label;
};

TEST(LatviewEDBlock, PlaneLinesAsATable)
{
    const Plane_Case cases[] = {
        {"C plane with a comment", {"reciprocal_bases", "1.0 2.0 90.0 0.0 C ! zone"}, 1, 2.0f, std::sqrt(5.0f),
         63.434949f, 0.0f, 'P', " zone"},
        {"L plane", {"reciprocal_bases", "0.5 0.7 80 15 L"}, 1, 1.0f, 0.7f, 80.0f, 15.0f, 'P', " Input plane number:   1"},
        {"four numbers: P", {"reciprocal_bases", "0.4 0.6 75 12"}, 1, 0.4f, 0.6f, 75.0f, 12.0f, 'P', " Input plane number:   1"},
        {"three numbers: t from -10", {"reciprocal_bases", "0.4 0.6 75"}, 1, 0.4f, 0.6f, 75.0f, 0.0f, 'P', " Input plane number:   1"},
        {"a blank line ends the block", {"reciprocal_bases", "0.4 0.6 75", "", "0.1 0.2 90"}, 1, 0.4f, 0.6f, 75.0f, 0.0f, 'P',
         " Input plane number:   1"},
        {"end of the file ends it", {"reciprocal_bases", "0.4 0.6 75", "0.5 0.6 75", "0.6 0.6 75"}, 3, 0.4f, 0.6f, 75.0f, 0.0f,
         'P', " Input plane number:   1"},
        {"the last block wins", {"reciprocal_bases", "0.1 0.2 90", "0.1 0.3 90", "end_reciprocal_bases", "reciprocal_bases",
                                 "0.7 0.8 60", "end_reciprocal_bases"}, 1, 0.7f, 0.8f, 60.0f, 0.0f, 'P', " Input plane number:   1"},
        {"the camera constant scales both lengths", {"camera_constant 2", "reciprocal_bases", "0.4 0.6 75"}, 1, 0.8f, 1.2f,
         75.0f, 0.0f, 'P', " Input plane number:   1"},
        {"another letter keeps the lengths", {"reciprocal_bases", "0.4 0.6 75 5 X"}, 1, 0.0f, 0.0f, 0.0f, 5.0f, 'X',
         " Input plane number:   1"},
    };
    for (const Plane_Case& c : cases) {
        Fresh();
        bremtok_test::Console_Capture console;
        lv::Read_ED_Lines(c.lines);
        const lv::ED_State& e = lv::ED();
        ASSERT_EQ(e.N_ED_Planes, c.planes) << c.what;
        const lv::ED_Plane& p = e.ED_Planes[0];
        EXPECT_NEAR(p.U1_Length, c.u1, 1e-5) << c.what;
        EXPECT_NEAR(p.U2_Length, c.u2, 1e-5) << c.what;
        EXPECT_NEAR(p.Angle, c.angle, 1e-4) << c.what;
        EXPECT_NEAR(p.Reference_Angle, c.tilt, 1e-5) << c.what;
        EXPECT_EQ(p.Centring, c.letter) << c.what;
        EXPECT_EQ(e.ED_Plane_Labels[0], c.label) << c.what;
        EXPECT_TRUE(p.Used) << c.what;
    }
}

TEST(LatviewEDBlock, CarriedTiltSortAndLabels)
{
    Fresh();
    bremtok_test::Console_Capture console;
    lv::Read_ED_Lines({"reciprocal_bases", "0.5 0.9 90 ! first", "0.3 0.7 90 ! second", "0.3 0.4 90 ! third"});
    const lv::ED_State& e = lv::ED();
    ASSERT_EQ(e.N_ED_Planes, 3);
    // Tilts 0, 10, 20 in file order, then sorted by u1 and the leading equal run by u2.
    const float u1[] = {0.3f, 0.3f, 0.5f}, u2[] = {0.4f, 0.7f, 0.9f}, tilt[] = {20.0f, 10.0f, 0.0f};
    const char* labels[] = {" third", " second", " first"};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(e.ED_Planes[p].U1_Length, u1[p]) << p;
        EXPECT_FLOAT_EQ(e.ED_Planes[p].U2_Length, u2[p]) << p;
        EXPECT_FLOAT_EQ(e.ED_Planes[p].Reference_Angle, tilt[p]) << p;
        EXPECT_EQ(e.ED_Plane_Labels[p], labels[p]) << "the label follows its plane";
    }
}

// A value that does not read stops the block's read: the program's own words, then the layer's
// refusal naming the file, the line, the item and the word; a plane line too (its tilt and
// letter may be left out, its three first values not). The console says nothing of it.
TEST(LatviewEDBlock, AValueThatDoesNotReadIsRefusedWithItsLine)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"! comment", "# another", "camera_constant abc"},
         " => Error reading camera_constant, line-> camera_constant abc\nx.eld, line 3, item 1 (camera_constant): \"abc\" is not a number"},
        {{"angular_tolerance x"}, " => Error reading angular_tolerance, line-> angular_tolerance x\nx.eld, line 1, item 1 (angular_tolerance): \"x\" is not a number"},
        {{"max_unindexed 1.5"}, " => Error reading max_unindexed, line-> max_unindexed 1.5\nx.eld, line 1, item 1 (max_unindexed): \"1.5\" is not a whole number"},
        {{"reciprocal_length_tolerance"},
         " => Error reading reciprocal_length_tolerance, line-> reciprocal_length_tolerance\nx.eld, line 1: \"\" ends before item 1 (reciprocal_length_tolerance)"},
        {{"camera_constant 1.0 2.0"}, " => Error reading camera_constant, line-> camera_constant 1.0 2.0\nx.eld, line 1, item 2: \"2.0\" stands past the 1 values the line holds"},
        {{"reciprocal_bases", "0.25 0.2 90 0 P", "0.25 NaN 90 90 P ! [0 1 0]"},
         " => Error reading the plane line 2 of the reciprocal_bases block\nx.eld, line 3, item 2 (u2): \"NaN\" is not a finite number"},
        {{"reciprocal_bases", "0.25 0.2"}, " => Error reading the plane line 1 of the reciprocal_bases block\nx.eld, line 2: \"0.25 0.2\" ends before item 3 (angle)"},
        {{"reciprocal_bases", "0.25 0.2 90 C"}, " => Error reading the plane line 1 of the reciprocal_bases block\nx.eld, line 2, item 4 (reference angle): \"C\" is not a number"},
    };
    for (const auto& [lines, refusal] : cases) {
        Fresh();
        bremtok_test::Console_Capture console;
        EXPECT_EQ(lv::Read_ED_Lines(lines, "x.eld"), refusal);
        EXPECT_EQ(console.text(), "");
    }
    Fresh();
    EXPECT_EQ(lv::Read_ED_Lines({"Max_Unindexed_not 4", "camera_constant 2 ! doubled"}, "x.eld"), "");
    EXPECT_EQ(lv::ED().Camera_Constant, 2.0f);
}

lv::ED_Plane Plane(float u1, float u2, float angle, float tilt, bool used = true)
{
    lv::ED_Plane p;
    p.U1_Length = u1, p.U2_Length = u2, p.Angle = angle, p.Reference_Angle = tilt, p.Used = used;
    return p;
}

void Box(float s) { lv::Model().View_Box = {-s, -s, -s, s, s, s}; }

TEST(LatviewEDSpots, OnePlaneItsTiltAndItsBasisSpots)
{
    Fresh();
    bremtok_test::Console_Capture console;
    Box(1.0f);
    std::array<lv::ED_Plane, 2> planes = {Plane(0.5f, 0.5f, 90.0f, 0.0f), Plane(0.5f, 0.5f, 90.0f, 90.0f, false)};
    lv::Generate_ED_Spots(planes, 2, 1.0f);
    const lv::Visualiser_Model& m = lv::Model();
    ASSERT_EQ(m.N_Spots, 12) << "the nodes with i1^2 + i2^2 <= 4; the unused plane gives none";
    for (const auto& s : m.Spot_Table) {
        EXPECT_EQ(s[2], 0.0f);
        EXPECT_EQ(s[3], 10.0f);
        EXPECT_NEAR(s[4], 1.0f / std::hypot(s[0], s[1]), 1e-6);
    }
    const auto& u1 = m.Spot_Table[static_cast<std::size_t>(planes[0].First_U1_Spot - 1)];
    const auto& u2 = m.Spot_Table[static_cast<std::size_t>(planes[0].First_U2_Spot - 1)];
    EXPECT_NEAR(u1[0], 0.5f, 1e-6);
    EXPECT_NEAR(u2[1], 0.5f, 1e-6);
    EXPECT_EQ(planes[1].First_U1_Spot, 0);
    EXPECT_NE(console.text().find(" => D_min=   1.000   N_refobs=    12"), std::string::npos);

    // Tilted by 90 degrees the plane lies in x-z.
    planes[0].Reference_Angle = 90.0f;
    lv::Generate_ED_Spots(planes, 1, 1.0f);
    for (const auto& s : m.Spot_Table) EXPECT_NEAR(s[1], 0.0f, 1e-6);

    // An orientation leaves the box flags as they were before it.
    Box(0.6f);
    const halvane::math3d::Mat3_SP twice = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}};
    lv::Generate_ED_Spots(planes, 1, 1.0f, &twice);
    int in_box = 0;
    for (std::size_t i = 0; i < m.Spot_In_Box.size(); ++i) {
        in_box += m.Spot_In_Box[i];
        EXPECT_EQ(m.Spot_In_Box[i], std::fabs(m.Spot_Table[i][0]) <= 1.2f && std::fabs(m.Spot_Table[i][2]) <= 1.2f);
    }
    EXPECT_EQ(in_box, 8) << "the eight nodes with every component within 0.6 before the orientation";
}

TEST(LatviewEDSpots, PlanesWithoutSpotsAreRefusedOnTheConsole)
{
    Fresh();
    bremtok_test::Console_Capture console;
    Box(1.0f);
    // A length read as no finite number (a huge one in the file) is refused too, never a spot
    // at no distance.
    const float huge = std::numeric_limits<float>::infinity();
    std::array<lv::ED_Plane, 4> planes = {Plane(0.0f, 0.5f, 90.0f, 0.0f), Plane(0.5f, 0.5f, 180.0f, 0.0f),
                                          Plane(1e-9f, 1e-9f, 90.0f, 0.0f), Plane(huge, huge, 60.0f, 0.0f)};
    lv::Generate_ED_Spots(planes, 4, 1.0f);
    EXPECT_EQ(lv::Model().N_Spots, 0);
    const std::string out = console.text();
    for (const char* p : {"#  1", "#  2", "#  3", "#  4"}) EXPECT_NE(out.find(std::string(" => Plane ") + p + " gives no spots"), std::string::npos) << p;
    // An oblique plane runs its loops far enough to reach every node within the sphere.
    planes[0] = Plane(0.3f, 0.3f, 20.0f, 0.0f);
    lv::Generate_ED_Spots(planes, 1, 1.0f);
    int brute = 0;
    const float c = std::cos(20.0f * 3.14159265f / 180.0f), s = std::sin(20.0f * 3.14159265f / 180.0f);
    for (int i = -60; i <= 60; ++i)
        for (int j = -60; j <= 60; ++j) {
            const float x = 0.3f * i + 0.3f * c * j, y = 0.3f * s * j;
            if ((i != 0 || j != 0) && x * x + y * y <= 1.0f) ++brute;
        }
    EXPECT_EQ(lv::Model().N_Spots, brute);
}

}  // namespace
