// Lattice-vector test by lattice letter and the multiplication table of a group.
#include <gtest/gtest.h>

#include <string>

#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;
using namespace halvane::symmetry;

// A vector counts as a lattice vector when it differs by whole cells from the origin or from a
// centring of the letter. Whole-cell vectors therefore pass even under "Q", (1/2,1/2,1) passes
// under C and (1/2,1/2,3/2) does not. Case and trailing blanks of the letter are ignored, but a
// leading blank hides it.
TEST(LatticeVectors, ByLetter)
{
    struct Case {
        math3d::Vec3_SP v;
        const char* letter;
        bool expected;
    };
    const float t = 1.0f / 3.0f;
    // The R rows use the obverse centrings: (-1/3,1/3,1/3) is (2/3,1/3,1/3) less one cell along a,
    // while (1/3,1/3,2/3) matches neither centring.
    const Case cases[] = {
        {{0, 0, 0}, "P", true},          {{1, -2, 3}, " ", true},       {{2, 0, 0}, "Q", true},
        {{0.5f, 0.5f, 0.5f}, "I", true}, {{0.5f, 0.5f, 0.5f}, "i", true}, {{0.5f, 0.5f, 0.5f}, "F", false},
        {{0.5f, 0.5f, 1.0f}, "C", true}, {{0.5f, 0.5f, 1.5f}, "C", false}, {{t, 2 * t, 2 * t}, "R", true}, {{-t, t, t}, "R", true},
        {{t, t, 2 * t}, "R", false},     {{0.5f, 0, 0.5f}, "F", true},  {{0.5f, 0.5f, 0}, "A  ", false},
        {{0, 0.5f, 0.5f}, "A  ", true},  {{0, 0.5f, 0.5f}, " A", false}, {{0.5f, 0, 0}, "P", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Is_Lattice_Vector(c.v, c.letter), c.expected) << c.letter << c.v[0];

    const std::vector<math3d::Vec3_SP> z = {{0.25f, 0.0f, 0.0f}};
    Set_Lattice_From_Symbol("Z", 1, std::span<const math3d::Vec3_SP>(z));
    EXPECT_TRUE(Is_Lattice_Vector({1.25f, 0, 0}, "Z"));
    // A letter defined by the caller is matched in its own case, unlike "i" above, and only the
    // vectors given count: 1/2 is twice 1/4 but was not listed.
    EXPECT_FALSE(Is_Lattice_Vector({0.25f, 0, 0}, "z"));
    EXPECT_FALSE(Is_Lattice_Vector({0.5f, 0, 0}, "Z"));
}

TEST(LatticeVectors, MultiplicationTable)
{
    Space_Group_Type g;
    Set_SpaceGroup("P 21/c", g);
    mathgen::Matrix<int> table(4, 4, -1);
    Build_Multiplication_Table(g, table);
    ASSERT_FALSE(Symmetry_Error);
    // Entries are operator numbers from 1 while indices run from 0, so the identity's row and
    // column read 1, 2, 3, 4.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table(i, 0), static_cast<int>(i) + 1);
        EXPECT_EQ(table(0, i), static_cast<int>(i) + 1);
        EXPECT_EQ(table(i, i), 1);  // every operator of 2/m is its own inverse modulo the lattice
    }

    Set_SpaceGroup("C 1 2/m 1", g);
    // Four reduced operators times two lattice points need 8 x 8. Index 4 is the identity moved by
    // (1/2,1/2,0); its square moves by (1,1,0), which is operator 1 again.
    mathgen::Matrix<int> full(8, 8);
    Build_Multiplication_Table(g, full, true);
    ASSERT_FALSE(Symmetry_Error);
    EXPECT_EQ(full(4, 4), 1);   // the centring translation squared is a whole cell
    EXPECT_EQ(full(4, 0), 5);   // and differs from the identity
    mathgen::Matrix<int> reduced(4, 4);
    Build_Multiplication_Table(g, reduced);
    EXPECT_EQ(reduced(1, 1), 1);

    mathgen::Matrix<int> small(2, 2);
    Build_Multiplication_Table(g, small);
    EXPECT_TRUE(Symmetry_Error);

    // An operator list that is no group: the partly filled table and the message.
    Clear_Symmetry_Error();
    // The square of the 4-fold, -x,-y,z, is not in this list, so the product of operator 2 with
    // itself has no number and its entry reads 0.
    const std::vector<std::string> ops = {"x,y,z", "-y,x,z"};
    Set_SpaceGroup("P", g, ops, 2, "FIX");
    g.Centring_Kind = 1;
    mathgen::Matrix<int> t2(2, 2);
    Build_Multiplication_Table(g, t2);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message, " Problems constructing the multiplication Table of the space group: unknown");
    EXPECT_EQ(t2(0, 0), 1);
    EXPECT_EQ(t2(1, 1), 0);
}
