// Reciprocal asymmetric unit: every region holds exactly one member of each set of equivalents in
// every setting, the worked cases of each class, the choice of the class and the equivalent search.
#include "halvane/crystal/reciprocal_asu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "halvane/crystal/reflection_tests.h"
#include "hkl_fixtures.h"

using namespace halvane;
using namespace halvane::reflections;
using halvane::math3d::Vec3_I;
using halvane::symmetry::Space_Group_Type;

namespace {

Space_Group_Type Numbered(int number, std::string_view choice = "", std::string_view laue = "")
{
    Space_Group_Type g;
    g.Spg_Number = number;
    g.Setting_Choice = choice;
    g.Laue_Class = laue;
    return g;
}

struct Case {
    Vec3_I h, expected;
};

void Expect_Cases(const Space_Group_Type& g, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Select_Asu_Hkl(c.h, g), c.expected)
            << "number " << g.Spg_Number << " choice '" << g.Setting_Choice.str() << "' laue '" << g.Laue_Class.str()
            << "' h " << c.h[0] << " " << c.h[1] << " " << c.h[2];
}

}  // namespace

TEST(ReciprocalAsu, EveryRegionHoldsOneMemberOfEachSet)
{
    for (const auto& row : hkltest::Absence_Rows()) {
        const Space_Group_Type g = hkltest::Group_From_Hall(row.hall, row.number, row.axis);
        std::set<math3d::Mat3_I> rotations;
        for (const auto& op : g.Ops) rotations.insert(op.Rot);
        for (int h = -4; h <= 4; ++h)
            for (int k = -4; k <= 4; ++k)
                for (int l = -4; l <= 4; ++l) {
                    const Vec3_I hkl{h, k, l};
                    if (hkl == Vec3_I{0, 0, 0}) continue;
                    std::vector<Vec3_I> orbit;
                    for (const auto& r : rotations) {
                        const Vec3_I g1 = Transform_Hkl_I(hkl, r);
                        orbit.push_back(g1);
                        orbit.push_back({-g1[0], -g1[1], -g1[2]});
                    }
                    std::sort(orbit.begin(), orbit.end());
                    orbit.erase(std::unique(orbit.begin(), orbit.end()), orbit.end());
                    int inside = 0;
                    Vec3_I member{};
                    for (const Vec3_I& e : orbit)
                        if (Select_Asu_Hkl(e, g) == e) {
                            ++inside;
                            member = e;
                        }
                    ASSERT_EQ(inside, 1) << row.hall << " (" << g.Laue_Class.str() << ") h " << h << " " << k << " " << l;
                    const Vec3_I s = Select_Asu_Hkl(hkl, g);
                    const Vec3_I minus{-h, -k, -l};
                    ASSERT_TRUE((s == hkl || s == minus || s == Vec3_I{0, 0, 0}));
                    ASSERT_EQ(Get_Asu_Hkl(hkl, g), member) << row.hall << " h " << h << " " << k << " " << l;
                }
    }
}

TEST(ReciprocalAsu, TriclinicAndMonoclinic)
{
    Expect_Cases(Numbered(2), {{{0, 0, 0}, {0, 0, 0}},
                               {{1, -2, -3}, {-1, 2, 3}},
                               {{0, 0, -1}, {0, 0, 1}},
                               {{-1, 0, 0}, {1, 0, 0}},
                               {{0, -1, 0}, {0, 1, 0}},
                               {{1, -4, 0}, {1, -4, 0}}});
    for (std::string_view choice : {"b1", "-b1", "", "C1", " -c"})
        Expect_Cases(Numbered(10, choice), {{{2, 0, -1}, {-2, 0, 1}}, {{1, -2, 3}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}});
    for (std::string_view choice : {"c1", "-c1", " c"})
        Expect_Cases(Numbered(10, choice), {{{1, 0, 0}, {1, 0, 0}}, {{-1, 0, 0}, {1, 0, 0}}, {{1, -2, 3}, {0, 0, 0}}});
    // Unique axis a: of the equivalent pair 1 1 0, 1 -1 0 only the first; of 0 -3 1, 0 3 -1 one.
    for (std::string_view choice : {"-a1", "a1"})
        Expect_Cases(Numbered(12, choice), {{{1, 1, 0}, {1, 1, 0}},
                                            {{1, -1, 0}, {0, 0, 0}},
                                            {{0, -3, 1}, {0, -3, 1}},
                                            {{0, 3, -1}, {0, -3, 1}},
                                            {{-2, 1, 3}, {0, 0, 0}},
                                            {{-2, -1, -3}, {2, 1, 3}}});

    // The equivalent search over the reduced operators identity and -h, k, -l.
    Space_Group_Type b = Numbered(10, "b1");
    b.Num_Reduced_Ops = 2;
    b.Ops = {{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {}}, {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {}}};
    EXPECT_EQ(Get_Asu_Hkl({1, -2, -3}, b), (Vec3_I{-1, 2, 3}));
    EXPECT_EQ(Get_Asu_Hkl({-2, -3, 1}, b), (Vec3_I{-2, 3, 1}));
    b.Num_Reduced_Ops = 0;
    EXPECT_EQ(Get_Asu_Hkl({-2, -3, 1}, b), (Vec3_I{-2, -3, 1}));
    b.Num_Reduced_Ops = 5;  // beyond the operators held: only those held are tried
    EXPECT_EQ(Get_Asu_Hkl({-2, -3, 1}, b), (Vec3_I{-2, 3, 1}));
}

TEST(ReciprocalAsu, HigherClasses)
{
    Expect_Cases(Numbered(62), {{{1, -2, 3}, {0, 0, 0}}, {{-1, -2, -3}, {1, 2, 3}}});
    for (int n : {88, 176})
        Expect_Cases(Numbered(n), {{{1, 0, 0}, {0, 0, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{2, 1, 3}, {2, 1, 3}}});
    // -3m1: 2 1 -3 is equivalent to 1 2 3, which the region holds.
    Expect_Cases(Numbered(166), {{{1, 2, 3}, {1, 2, 3}}, {{2, 1, -3}, {0, 0, 0}}, {{-1, -2, 3}, {0, 0, 0}},
                                 {{2, 1, 0}, {2, 1, 0}}, {{1, 2, 0}, {0, 0, 0}}});
    Expect_Cases(Numbered(162), {{{2, 1, -3}, {2, 1, -3}}, {{1, 2, -3}, {0, 0, 0}}, {{0, 0, -2}, {0, 0, 2}}});
    Expect_Cases(Numbered(148), {{{0, 0, 1}, {0, 0, 1}}, {{1, -1, 1}, {0, 0, 0}}, {{2, -1, 1}, {2, -1, 1}}});
    Expect_Cases(Numbered(225), {{{3, 2, 1}, {3, 2, 1}}, {{1, 2, 3}, {0, 0, 0}}});
    Expect_Cases(Numbered(205), {{{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 0, 0}}});
    // Rhombohedral axes: 1 0 0, 0 1 0 and 0 0 1 are one set under the 3-fold along [111].
    const Space_Group_Type r = Numbered(148, "R", "-3 R");
    int inside = 0;
    for (const Vec3_I& h : {Vec3_I{1, 0, 0}, Vec3_I{0, 1, 0}, Vec3_I{0, 0, 1}, Vec3_I{-1, 0, 0}, Vec3_I{0, -1, 0},
                            Vec3_I{0, 0, -1}})
        inside += Select_Asu_Hkl(h, r) == h;
    EXPECT_EQ(inside, 1);
}

TEST(ReciprocalAsu, ClassFromTheTextWithoutANumber)
{
    for (int n : {0, 231, -4})
        Expect_Cases(Numbered(n, "", "mmm"), {{{-1, -2, -3}, {1, 2, 3}}, {{1, -2, 3}, {0, 0, 0}}});
    for (std::string_view text : {"MMM", " mmm", "xyz", "", "2/M"})
        Expect_Cases(Numbered(0, "", text), {{{1, 2, 3}, {0, 0, 0}}, {{-1, -2, -3}, {0, 0, 0}}});
    // The unique axis of "2/m" from the setting, else from the operators, else b.
    Expect_Cases(Numbered(0, "", "2/m"), {{{1, 0, -2}, {-1, 0, 2}}});
    Expect_Cases(Numbered(0, "c1", "2/m"), {{{1, 0, -2}, {0, 0, 0}}, {{-1, 0, 0}, {1, 0, 0}}});
    Space_Group_Type a = Numbered(0, "", "2/m");
    a.Num_Reduced_Ops = 2;
    a.Ops = {{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {}}, {{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {}}};
    EXPECT_EQ(Laue_Region_Of(a), Laue_Region::Monoclinic_a);
    a.Spg_Number = 5;  // a number with a blank setting: the operators decide as well
    EXPECT_EQ(Laue_Region_Of(a), Laue_Region::Monoclinic_a);
    Expect_Cases(Numbered(0, "", "-3m"), {{{1, 2, 3}, {1, 2, 3}}, {{2, 1, -3}, {0, 0, 0}}});
    Expect_Cases(Numbered(0, "", "-3m1"), {{{1, 2, 3}, {1, 2, 3}}, {{2, 1, -3}, {0, 0, 0}}});
    Expect_Cases(Numbered(0, "", "-31m"), {{{2, 1, -3}, {2, 1, -3}}, {{1, 2, -3}, {0, 0, 0}}});
    Expect_Cases(Numbered(0, "", "m3m"), {{{3, 2, 1}, {3, 2, 1}}, {{1, 2, 3}, {0, 0, 0}}});
    Expect_Cases(Numbered(0, "", "m3"), {{{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 0, 0}}});
    EXPECT_EQ(Laue_Region_Of(Numbered(0, "", "-3m R")), Laue_Region::Rhombohedral_3m);
    EXPECT_EQ(Laue_Region_Of(Numbered(0, "", "-3 R")), Laue_Region::Rhombohedral_3);
    EXPECT_EQ(Laue_Region_Of(Numbered(0, "", "-3 r")), Laue_Region::None);
    // Within 1..230 the number decides; the text only tells rhombohedral axes apart.
    EXPECT_EQ(Laue_Region_Of(Numbered(62, "", "m-3m")), Laue_Region::Orthorhombic);
    EXPECT_EQ(Laue_Region_Of(Numbered(166, "", "-3m R")), Laue_Region::Rhombohedral_3m);
    EXPECT_EQ(Laue_Region_Of(Numbered(162, "", "-3m R")), Laue_Region::Trigonal_31m);
}
