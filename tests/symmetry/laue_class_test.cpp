// Laue-class and point-group symbols by number, and their deduction from operators: the worked
// groups, every setting from its Hall symbol and from its Hermann-Mauguin symbol, in any order.
#include "halvane/symmetry/laue_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "halvane/symmetry/hall_interpreter.h"
#include "halvane/symmetry/hm_interpreter.h"
#include "halvane/symmetry/operator_text.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Builds a group by hand from operator texts. The hexagonal flag comes last because it is worked
// out from the finished list and its count. A centring kind of 2 adds the inversion to the listed
// operators and 1 does not: "x,y,z" alone is point group -1 with the first and 1 with the second.
Space_Group_Type Group(std::initializer_list<const char*> ops, int centring_kind)
{
    Space_Group_Type g;
    for (const char* xyz : ops) {
        Symmetry_Operator_Type op;
        Read_Xyz_Operator(xyz, 1, op.Rot, &op.Tr, false);
        g.Ops.push_back(op);
    }
    g.Num_Reduced_Ops = static_cast<int>(g.Ops.size());
    g.Centring_Kind = centring_kind;
    g.Hexagonal_Ops = Has_Hexagonal_Ops(g.Ops, g.Num_Reduced_Ops);
    return g;
}

std::pair<std::string, std::string> Names(const Space_Group_Type& g)
{
    // The question marks show whether the names were written at all: an empty string after
    // trimming means that the call filled them with blanks, not that it left them untouched.
    std::string laue(5, '?'), pg(5, '?');
    Find_Laue_And_Point_Group(g, laue, pg);
    return {std::string(text::Trimmed(laue)), std::string(text::Trimmed(pg))};
}

// Takes only the first n matrices, since the callers pass arrays of 24 slots that may be partly
// filled. Translations are set to zero because Laue class and point group depend on the rotations
// alone, so a screw axis counts as its rotation and a glide plane as its mirror.
Space_Group_Type From_Rotations(const std::vector<math3d::Mat3_I>& rot, int n, int kind)
{
    Space_Group_Type g;
    for (int k = 0; k < n; ++k) g.Ops.push_back({rot[static_cast<std::size_t>(k)], {0, 0, 0}});
    g.Num_Reduced_Ops = n;
    g.Centring_Kind = kind;
    g.Hexagonal_Ops = Has_Hexagonal_Ops(g.Ops, n);
    return g;
}

}  // namespace

TEST(SymbolsByNumber, Tables)
{
    std::string s(5, ' ');
    // The symbols are compared with their trailing blanks: the name fills the caller's string to
    // its full length, here 5.
    const std::pair<int, const char*> laue[] = {{6, "-3 R "}, {7, "-3m R"}, {15, "m3   "}, {16, "m3m  "}, {9, "-3m1 "}};
    for (const auto& [n, symbol] : laue) {
        Laue_Symbol_Of_Number(n, s);
        EXPECT_EQ(s, symbol) << n;
        EXPECT_FALSE(Symmetry_Error);
    }
    const std::pair<int, const char*> pg[] = {{8, "m2m"}, {9, "2mm"}, {24, "312"}, {25, "31m"}, {41, "m3m"}, {1, "1"}};
    for (const auto& [n, symbol] : pg) {
        Point_Group_Symbol_Of_Number(n, s);
        EXPECT_EQ(text::Trimmed(s), symbol) << n;
    }
    // These are the numbers just outside the Laue range at either end. The error must leave the
    // caller's string as it was, which the "keep " text shows.
    for (int n : {0, 17}) {
        s = "keep ";
        Laue_Symbol_Of_Number(n, s);
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Laue Number Incorrect");
        EXPECT_EQ(s, "keep ");
    }
    Point_Group_Symbol_Of_Number(42, s);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Point Group Number Incorrect");
    // A valid number clears a pending error.
    Point_Group_Symbol_Of_Number(3, s);
    EXPECT_FALSE(Symmetry_Error);
    std::string wide(8, ' ');
    Laue_Symbol_Of_Number(5, wide);
    // A longer string is padded to its own length: five characters of symbol and three blanks.
    EXPECT_EQ(wide, "4/mmm   ");
}

TEST(FindLaueAndPointGroup, WorkedGroups)
{
    struct Case { Space_Group_Type g; const char* laue; const char* pg; };
    // Orientation decides between groups of the same kind. The 2-fold runs along c in mm2, a in
    // 2mm and b in m2m. With the 3-fold along c, the 2-fold y,x,-z lies along a+b and gives 32,
    // while -y,-x,-z lies along a-b and gives 312. On rhombohedral axes that same -y,-x,-z belongs
    // to 32, so the axes must be known before the 2-folds can be read.
    const Case cases[] = {
        {Group({"x,y,z"}, 1), "-1", "1"},
        {Group({"x,y,z"}, 2), "-1", "-1"},
        {Group({"x,y,z", "-x,y,-z"}, 2), "2/m", "2/m"},
        {Group({"x,y,z", "x,-y,z"}, 1), "2/m", "m"},
        {Group({"x,y,z", "-x,y,z", "x,-y,z", "-x,-y,z"}, 1), "mmm", "mm2"},
        {Group({"x,y,z", "x,-y,-z", "x,-y,z", "x,y,-z"}, 1), "mmm", "2mm"},
        {Group({"x,y,z", "-x,y,z", "-x,y,-z", "x,y,-z"}, 1), "mmm", "m2m"},
        {Group({"x,y,z", "-x,-y,z", "y,-x,-z", "-y,x,-z", "-x,y,z", "x,-y,z", "-y,-x,-z", "y,x,-z"}, 1), "4/mmm", "-4m2"},
        {Group({"x,y,z", "-x,-y,z", "y,-x,-z", "-y,x,-z", "-y,-x,z", "y,x,z", "x,-y,-z", "-x,y,-z"}, 1), "4/mmm", "-42m"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "-y,-x,-z", "-x+y,y,-z", "x,x-y,-z"}, 1), "-31m", "312"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "y,x,-z", "x-y,-y,-z", "-x,-x+y,-z"}, 1), "-3m", "32"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "-y,-x,z", "-x+y,y,z", "x,x-y,z"}, 1), "-3m", "3m"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "y,x,z", "x-y,-y,z", "-x,-x+y,z"}, 1), "-31m", "31m"},
        // R 3 2 on rhombohedral axes.
        {Group({"x,y,z", "z,x,y", "y,z,x", "-y,-x,-z", "-x,-z,-y", "-z,-y,-x"}, 1), "-3m", "32"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "x,y,-z", "-y,x-y,-z", "-x+y,-x,-z", "-y,-x,z", "-x+y,y,z",
                "x,x-y,z", "-y,-x,-z", "-x+y,y,-z", "x,x-y,-z"},
               1),
         "6/mmm", "-6m2"},
        {Group({"x,y,z", "-y,x-y,z", "-x+y,-x,z", "x,y,-z", "-y,x-y,-z", "-x+y,-x,-z", "y,x,-z", "x-y,-y,-z",
                "-x,-x+y,-z", "y,x,z", "x-y,-y,z", "-x,-x+y,z"},
               1),
         "6/mmm", "-62m"},
    };
    for (const Case& c : cases) {
        const auto [laue, pg] = Names(c.g);
        EXPECT_EQ(laue, c.laue) << c.pg;
        EXPECT_EQ(pg, c.pg) << c.pg;
    }
}

TEST(FindLaueAndPointGroup, Failures)
{
    Space_Group_Type none;
    EXPECT_EQ(Names(none), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " No symmetry operators are given");

    // The matrix of 2x,y,z has determinant 2, so it is no rotation or rotoinversion of a lattice.
    Space_Group_Type bad = Group({"x,y,z", "2x,y,z"}, 1);
    EXPECT_EQ(Names(bad), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Rotation Not Determined");

    Space_Group_Type short_list = Group({"x,y,z"}, 1);
    // The count now claims one operator more than the list holds; this has to end in an error and
    // blank names.
    short_list.Num_Reduced_Ops = 2;
    EXPECT_EQ(Names(short_list), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_TRUE(Symmetry_Error);

    // Counts that fit no group: blank names, no error.
    Space_Group_Type odd = Group({"x,y,z", "-y,x,z", "-y,x,z", "-y,x,z", "x,y,z"}, 1);
    EXPECT_EQ(Names(odd).first, "");
    // Two identities give an order of 2 without a second element. No explicit clear stands between
    // these cases, so the final check also shows that the error of the short list does not outlast
    // the later calls.
    Space_Group_Type two = Group({"x,y,z", "x,y,z"}, 1);
    EXPECT_EQ(Names(two), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_FALSE(Symmetry_Error);
}

TEST(FindLaueAndPointGroup, EverySettingInEveryOrder)
{
    // A fixed seed repeats the same shuffles on each run with the same library, so a failing order
    // can be found again.
    std::mt19937 random(20261218);
    for (const auto& s : ops_fixture::Settings()) {
        int system = 0, kind = 0, ibravl = 0, n = 0, ngen = 0;
        // 24 slots are enough because an inversion is kept apart from the list: the largest point
        // group, m3m, has 48 operators, 24 of them pure rotations.
        std::vector<math3d::Mat3_I> rot(24);
        std::vector<math3d::Vec3_SP> tr(24);
        text::Fixed_Text<2> ls;
        math3d::Vec3_SP centre{};
        Interpret_Hall_Symbol(system, kind, ibravl, n, rot, tr, ls, centre, ngen, s.hall_symbol);
        ASSERT_FALSE(Symmetry_Error) << s.hall_symbol;
        Space_Group_Type g = From_Rotations(rot, n, kind);
        EXPECT_EQ(g.Hexagonal_Ops, s.hexagonal) << s.hall_symbol;
        const std::pair<std::string, std::string> expected{s.laue, s.point_group};
        EXPECT_EQ(Names(g), expected) << s.hall_symbol;
        std::reverse(g.Ops.begin(), g.Ops.end());
        // The identity last: the hexagonal rule looks past the first operator.
        g.Hexagonal_Ops = s.hexagonal;
        EXPECT_EQ(Names(g), expected) << s.hall_symbol << " reversed";
        // Each shuffle starts from the order the last one left. The hexagonal flag is not worked
        // out again, as the operators stay the same and only their places change.
        for (int k = 0; k < 3; ++k) {
            std::shuffle(g.Ops.begin(), g.Ops.end(), random);
            EXPECT_EQ(Names(g), expected) << s.hall_symbol << " shuffled";
        }
    }
}

TEST(FindLaueAndPointGroup, FromHermannMauguinLists)
{
    // The reader's reduced lists of centric groups hold mirrors in place of 2-folds.
    for (const auto& s : ops_fixture::Settings()) {
        if (!s.standard || s.choice == "1" || s.choice == "R") continue;
        // The spellings of one setting share its Laue class and point group, so each is held to
        // the same pair of names.
        for (const std::string& symbol : s.hm_symbols) {
            int system = 0, kind = 0, lattice = 0, n = 0;
            std::vector<math3d::Mat3_I> rot(24);
            std::vector<math3d::Vec3_SP> tr(24);
            text::Fixed_Text<2> ls;
            Interpret_HM_Symbol(system, kind, lattice, n, rot, tr, ls, symbol);
            // A symbol the reader refuses is passed over, because this test judges the deduction
            // and not which symbols can be read.
            if (Symmetry_Error) continue;
            // The inversion turns the mirror x,-y,z into the 2-fold -x,y,-z, so a centric list
            // holding either one has to be named 2/m.
            EXPECT_EQ(Names(From_Rotations(rot, n, kind)), (std::pair<std::string, std::string>{s.laue, s.point_group}))
                << symbol;
        }
    }
}
