// Site multiplicities and occupancies, symbol numbers, group and operator comparisons, the
// operator product and the character tests; and the lattice of a complete operator list.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/space_groups.h"
#include "halvane/base/math_state.h"
#include "halvane/symmetry/lattice_from_operators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

using bremtok_test::Group;

Symmetry_Operator_Type Op(std::string_view xyz) { return bremtok_test::Operator_Of(xyz); }

}  // namespace

TEST(SymmetryUtilities, SiteMultiplicity)
{
    const Space_Group_Type p21c = Group("P 21/c");
    EXPECT_EQ(Get_Site_Multiplicity({0.1f, 0.2f, 0.3f}, p21c), 4);
    // The origin lies on an inversion centre, which maps it onto itself, so the 4 images of a
    // general point fall together in pairs and 2 remain.
    EXPECT_EQ(Get_Site_Multiplicity({0, 0, 0}, p21c), 2);
    mathgen::Set_Eps(0.1f);
    EXPECT_EQ(Get_Site_Multiplicity({1.5f, 0.25f, 0.25f}, p21c), Get_Site_Multiplicity({0.5f, 0.25f, 0.25f}, p21c));
    // The count leaves the tolerance at its default, not at the 0.1 set above, so a caller's own
    // tolerance does not outlast the call.
    EXPECT_EQ(mathgen::Math_Eps, mathgen::Default_Math_Eps);
    const Space_Group_Type c2c = Group("C 2/c");
    EXPECT_EQ(Get_Site_Multiplicity({0.1f, 0.2f, 0.3f}, c2c), 8);
    // The factor is the site's multiplicity over the general one. In C 2/c the origin has 4 of 8
    // images, hence 0.5, and the point (0, y, 1/4) on the twofold axis gives the same.
    EXPECT_FLOAT_EQ(Get_Site_Occupancy_Factor({0, 0, 0}, c2c), 0.5f);
    EXPECT_FLOAT_EQ(Get_Site_Occupancy_Factor({0, 0.3f, 0.25f}, c2c), 0.5f);
    EXPECT_FLOAT_EQ(Get_Site_Occupancy_Factor({0.1f, 0.2f, 0.3f}, c2c), 1.0f);
    const Space_Group_Type i4m = Group("I 4/m");
    // This point lies on a fourfold inversion axis of I 4/m: 4 images out of 16, hence 0.25.
    EXPECT_FLOAT_EQ(Get_Site_Occupancy_Factor({0, 0.5f, 0.25f}, i4m), 0.25f);
}

// The multiplicities of International Tables in groups of many operators and every centring,
// on general positions and within the site tolerance (0.001) of special ones, as CIF files
// give them (0.3333 for 1/3), one point at a time and through a group's table for many.
TEST(SymmetryUtilities, SiteMultiplicityInHighSymmetry)
{
    struct Case {
        const char* group;
        math3d::Vec3_SP p;
        // Counts over the whole centred cell, so the general position of F m -3 m has 48 rotations
        // times 4 centring vectors, 192.
        int multiplicity;
    };
    // Coordinates a few 1e-4 off a special value must count as on it: (0.0004, 0, -0.0003) is the
    // origin with 4 images. At (0, 0, 0.0015) the offset exceeds 0.001, so the point is merely on
    // the fourfold axis and has 24.
    const Case cases[] = {
        {"F m -3 m", {0.123f, 0.271f, 0.389f}, 192}, {"F m -3 m", {0.0004f, 0.0f, -0.0003f}, 4},
        {"F m -3 m", {0.25f, 0.2504f, 0.2498f}, 8},   {"F m -3 m", {0.2f, 0.2f, 0.2f}, 32},
        {"I a -3 d", {0.123f, 0.271f, 0.389f}, 96},   {"I a -3 d", {0.125f, 0.0f, 0.25f}, 24},
        {"F d -3 m", {0.123f, 0.271f, 0.389f}, 192},  {"R -3 m", {0.0f, 0.0f, 0.1f}, 6},
        {"P 63/m m c", {0.3333f, 0.6667f, 0.25f}, 2}, {"P 63/m m c", {0.3333f, 0.6667f, 0.1f}, 4},
        {"P 63/m m c", {0.1f, 0.27f, 0.33f}, 24},     {"C m c m", {0.0f, 0.3f, 0.25f}, 4},
        {"I 41/a m d", {0.123f, 0.271f, 0.389f}, 32},     {"P 1", {0.1f, 0.2f, 0.3f}, 1},
        // Next to a cell edge, outside the cell, and either side of the tolerance.
        {"F m -3 m", {0.99999f, 0.0f, 0.0003f}, 4},   {"F m -3 m", {-0.0004f, 0.5f, 0.9998f}, 4},
        {"F m -3 m", {0.0f, 0.0f, 0.0015f}, 24},      {"F m -3 m", {1.0f, 2.0f, -0.9996f}, 4},
        {"I a -3 d", {0.99995f, 0.0001f, 0.9999f}, 16}, {"I a -3 d", {0.1251f, 1.1249f, -0.875f}, 16},
        {"P 63/m m c", {0.3333f, 1.6667f, -0.75f}, 2}, {"R -3 m", {0.0f, 1.0f, 0.4999f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.p[0]) + " " + std::to_string(c.p[1]) + " " +
                     std::to_string(c.p[2]));
        const Space_Group_Type g = Group(c.group);
        EXPECT_EQ(Get_Site_Multiplicity(c.p, g), c.multiplicity);
        EXPECT_EQ(mathgen::Math_Eps, mathgen::Default_Math_Eps);
        // The table is built from the same group and must agree with the count above; the
        // tolerance is checked again because this is a second route that could disturb it.
        EXPECT_EQ(Site_Multiplicities(g).Of(c.p), c.multiplicity);
        EXPECT_EQ(mathgen::Math_Eps, mathgen::Default_Math_Eps);
    }
}

// The table of a group gives each point what the one-point count gives it, on special positions
// of every kind, either side of the tolerance, in other cells and far out (beyond the range where
// the vector steps are exact on their own).
TEST(SymmetryUtilities, SiteMultiplicitiesAsOnePointAtATime)
{
    const char* groups[] = {"F m -3 m", "I a -3 d", "F d -3 m", "R -3 m", "P 63/m m c", "C m c m", "I 41/a m d",
                            "P 1", "P -1", "F d d d", "P m -3 m", "I m -3 m", "P 4/n b m", "F -4 3 c"};
    // 0.0009 stays just within the 0.001 tolerance and -0.0011 falls just outside it. At 5.0e6
    // neighbouring floats are 0.5 apart, so the shifted coordinate is rounded to a half and may
    // name another site than the base point. The test therefore compares two counts of one shifted
    // point and expects no fixed number.
    const float shifts[] = {0.0f, 0.0009f, -0.0011f, 0.0004f, 1.0f, -3.0f, 5.0e6f};
    // The fixed seed repeats the engine's sequence on each run, and the engine is shared by the
    // groups, so reordering them changes the points each one gets.
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (const char* name : groups) {
        SCOPED_TRACE(name);
        const Space_Group_Type g = Group(name);
        const Site_Multiplicities table(g);
        // Form, shift and axis repeat together after 10 * 7 * 3 = 210 steps, so 400 steps meet
        // every combination at least once. For k = 57 the form is {q, q, q}, the shift -3 and the
        // axis x.
        for (int k = 0; k < 400; ++k) {
            const float x = u(rng), y = u(rng), z = u(rng);
            const float q = std::round(x * 8.0f) / 8.0f;  // quarters and eighths, as special positions have
            const math3d::Vec3_SP forms[] = {{x, 0, 0}, {x, x, x}, {0, y, z}, {x, x, z}, {x, -x, z}, {x, 2 * x, z},
                                             {q, y, q}, {q, q, q}, {0.5f, 0, q}, {x, y, z}};
            const math3d::Vec3_SP base = forms[k % 10];
            math3d::Vec3_SP p = base;
            p[static_cast<std::size_t>(k % 3)] += shifts[(k / 10) % 7];
            ASSERT_EQ(table.Of(p), Get_Site_Multiplicity(p, g)) << p[0] << " " << p[1] << " " << p[2];
        }
    }
    EXPECT_EQ(mathgen::Math_Eps, mathgen::Default_Math_Eps);
}

TEST(SymmetryUtilities, SymbolNumbers)
{
    EXPECT_EQ(Laue_Class_Number(" m3m"), 14);
    EXPECT_EQ(Laue_Class_Number("m-3"), 13);
    EXPECT_EQ(Laue_Class_Number("6/mmm"), 12);
    // The lookup minds case: the capital M is not recognised and gives 0.
    EXPECT_EQ(Laue_Class_Number("2/M"), 0);
    EXPECT_EQ(Point_Group_Number("m3"), 36);
    EXPECT_EQ(Point_Group_Number("-43m"), 38);
    EXPECT_EQ(Point_Group_Number(""), 0);
}

TEST(SymmetryUtilities, Comparisons)
{
    const Space_Group_Type a = Group("P 21/c");
    const Space_Group_Type copy = a;
    EXPECT_TRUE(Same_SpaceGroup(a, copy));
    EXPECT_FALSE(Same_SpaceGroup(a, Space_Group_Type{}));
    // P 21/n is the same space group type in another cell choice, yet it compares as different.
    EXPECT_FALSE(Same_SpaceGroup(a, Group("P 21/n")));

    const Symmetry_Operator_Type s = Op("-x,y+1/2,-z");
    const Symmetry_Operator_Type s1 = Op("-x,y+3/2,-z");
    // Equality takes translations as they stand, while equivalence allows a lattice vector between
    // them: 3/2 and 1/2 differ by a whole cell along y.
    EXPECT_FALSE(Equal_Symmetry_Operators(s, s1));
    EXPECT_TRUE(Equivalent_Symmetry_Operators(s, s1, "P"));
    EXPECT_FALSE(Equivalent_Symmetry_Operators(s, Op("-x,y,-z"), "P"));
    // The difference (1/2, 0, 1/2) is the B centring vector, so the letter passed in decides the
    // answer.
    EXPECT_TRUE(Equivalent_Symmetry_Operators(Op("-x+1/2,y,-z+1/2"), Op("-x,y,-z"), "B"));
    const std::vector<Symmetry_Operator_Type> list = {Op("x,y,z"), s};
    // The count limits the search to the leading entries. With 1 only the identity is looked at
    // and s is new; with 5, more than the list holds, s is still found.
    EXPECT_FALSE(Is_New_Symmetry_Operator(s, 2, list));
    EXPECT_TRUE(Is_New_Symmetry_Operator(s, 1, list));
    EXPECT_TRUE(Is_New_Symmetry_Operator(s, 0, list));
    EXPECT_FALSE(Is_New_Symmetry_Operator(s, 5, list));

    const Symmetry_Operator_Type p = Multiply_Symmetry_Operators(s, s);
    EXPECT_EQ(p.Rot, Op("x,y,z").Rot);
    // The translation is not brought back into the cell: 1/2 + 1/2 along y stays 1.
    EXPECT_EQ(p.Tr, (math3d::Vec3_SP{0, 1, 0}));
    const math3d::Vec3_SP y = Apply_Symmetry_Operator(s, {0.1f, 0.2f, 0.3f});
    EXPECT_FLOAT_EQ(y[0], -0.1f);
    EXPECT_FLOAT_EQ(y[1], 0.7f);

    // The threefold rotations of the first set keep z apart, those of the second permute all three
    // axes about the cube diagonal. Only the former count as hexagonal, and a count of 1 leaves
    // just the identity to judge by.
    const std::vector<math3d::Mat3_I> hex = {Op("x,y,z").Rot, Op("-y,x-y,z").Rot, Op("-x+y,-x,z").Rot};
    const std::vector<math3d::Mat3_I> cube = {Op("x,y,z").Rot, Op("z,x,y").Rot, Op("y,z,x").Rot};
    EXPECT_TRUE(Is_Hexagonal_Rotation_Set(3, hex));
    EXPECT_FALSE(Is_Hexagonal_Rotation_Set(3, cube));
    EXPECT_FALSE(Is_Hexagonal_Rotation_Set(1, hex));
}

TEST(SymmetryUtilities, CharacterTests)
{
    EXPECT_TRUE(Is_Digit_One_To_Six("6"));
    EXPECT_TRUE(Is_Digit_One_To_Six("3  "));
    EXPECT_FALSE(Is_Digit_One_To_Six("7"));
    // Trailing blanks are accepted, a second digit is not, unlike Is_Decimal_Digit below, which
    // passes "45".
    EXPECT_FALSE(Is_Digit_One_To_Six("12"));
    EXPECT_TRUE(Is_Glide_Plane_Letter("D"));
    EXPECT_FALSE(Is_Glide_Plane_Letter("d"));
    EXPECT_TRUE(Is_Xyz_Letter("Y"));
    EXPECT_FALSE(Is_Xyz_Letter("w"));
    EXPECT_TRUE(Is_Decimal_Digit("0"));
    EXPECT_TRUE(Is_Decimal_Digit("45"));
    EXPECT_FALSE(Is_Decimal_Digit("a"));
}

TEST(LatticeFromOperators, Lists)
{
    struct Case {
        std::vector<std::string> ops;
        std::optional<char> given;
        char letter;
        int code;
        // 2 with an inversion at the origin, 1 without any inversion, 0 with the centre away from
        // the origin.
        int kind;
    };
    // Two of the three face vectors are enough for F. Translations matching no standard centring
    // give Z, among them (1/2, 1/2, 1), which is not reduced to C. A given Z overrides the C
    // found, but falls back to P when the list has no centring.
    const std::vector<Case> cases = {
        {{"x,y,z", "-x,y,-z", "-x,-y,-z", "x,-y,z", "x+1/2,y+1/2,z", "-x+1/2,y+1/2,-z", "-x+1/2,-y+1/2,-z",
          "x+1/2,-y+1/2,z"},
         std::nullopt, 'C', 4, 2},
        {{"x,y,z", "x,y+1/2,z+1/2", "x+1/2,y,z+1/2"}, std::nullopt, 'F', 7, 1},
        {{"x,y,z", "x+1/2,y+1/2,z+1/2", "x+2/3,y+1/3,z+1/3"}, std::nullopt, 'Z', 8, 1},
        {{"x,y,z", "x+1/3,y,z"}, std::nullopt, 'Z', 8, 1},
        {{"x,y,z", "x+1/2,y+1/2,z+1"}, std::nullopt, 'Z', 8, 1},
        {{"x,y,z", "x+1/2,y+1/2,z"}, 'Z', 'Z', 8, 1},
        {{"x,y,z", "-x,-y,z"}, 'Z', 'P', 1, 1},
        {{"x,y,z", "-x+1/2,-y,-z"}, std::nullopt, 'P', 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops.back());
        std::vector<math3d::Mat3_I> rot(c.ops.size());
        std::vector<math3d::Vec3_SP> tr(c.ops.size());
        for (std::size_t k = 0; k < c.ops.size(); ++k) Read_Xyz_Operator(c.ops[k], 1, rot[k], &tr[k]);
        int system = 0, kind = 0, code = 0;
        text::Fixed_Text<2> symbol;
        math3d::Vec3_SP centre{};
        char letter = ' ';
        Lattice_From_Operators(system, kind, code, static_cast<int>(c.ops.size()), rot, tr, symbol, centre, letter, c.given);
        EXPECT_FALSE(Symmetry_Error);
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(symbol[1], c.letter);
        if (c.kind == 0) {
            // The operator -x+1/2,-y,-z fixes x = 1/4, so the centre is half its translation.
            EXPECT_EQ(centre, (math3d::Vec3_SP{0.25f, 0, 0}));
        }
        if (c.code == 4) {
            EXPECT_EQ(symbol, "mC");  // the full list still counts as monoclinic
        }
    }
}
