// Named point operations: table consistency with the standard rotations and the three look-ups.
#include <gtest/gtest.h>

#include "common/space_groups.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/rotation_tables.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

math3d::Mat3_I Rot(std::string_view xyz) { return bremtok_test::Rotation_Of(xyz); }

math3d::Mat3_I Neg(math3d::Mat3_I r)
{
    for (auto& row : r)
        for (auto& e : row) e = -e;
    return r;
}

// Drops blanks and parentheses, so that a padded table form can be read as an operator and
// compared with the short form.
std::string Packed(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '(' && c != ')') out += c;
    return out;
}

using Lookup = void (*)(const math3d::Mat3_I&, std::string&);

// Hexagonal_Flag is global state that the look-ups read, so it is set before the call and put back
// to false for the tests that follow. The text is passed in at its full length n and filled with
// '#', which makes any place left unwritten visible in the comparison.
std::string Look(Lookup f, std::string_view xyz, bool hex, std::size_t n)
{
    Hexagonal_Flag = hex;
    std::string t(n, '#');
    f(Rot(xyz), t);
    Hexagonal_Flag = false;
    return t;
}

}  // namespace

TEST(RotationTables, RowsAreTheStandardRotationsAndTheirNegatives)
{
    for (std::size_t i = 0; i < 48; ++i) {
        // Rows 1 to 24 are the proper rotations and rows 25 to 48 their negatives in the same
        // order, so row 25 is the inversion, the negative of entry 1.
        const auto s = i < 24 ? Standard_Rotations[i] : Neg(Standard_Rotations[i - 24]);
        EXPECT_EQ(Rot(Packed(Cubic_Xyz_Forms[i].str())), s) << i + 1;
        // The second number is a 1-based position in the short-form table, which is ordered
        // differently from the rows. Reading the short form through it must lead back to the same
        // operator.
        const int k = std::stoi(Cubic_Second_Numbers[i].str());
        EXPECT_EQ(Cubic_Short_Xyz[static_cast<std::size_t>(k - 1)].trimmed(), Packed(Cubic_Xyz_Forms[i].str()));
        EXPECT_EQ(std::stoi(Cubic_Rotation_Labels[i].str().substr(Cubic_Rotation_Labels[i].str().find('h') + 1)), k) << "cubic label numbers are second numbers";
    }
    for (std::size_t i = 0; i < 24; ++i) {
        // The hexagonal entries start at index 24. For the second half, 12 + i is 24 + (i - 12),
        // so i = 12 gives the negative of the hexagonal identity.
        const auto s = i < 12 ? Standard_Rotations[24 + i] : Neg(Standard_Rotations[12 + i]);
        EXPECT_EQ(Rot(Packed(Hex_Xyz_Forms[i].str())), s) << i + 1;
        const int k = std::stoi(Hex_Second_Numbers[i].str());
        EXPECT_EQ(Hex_Short_Xyz[static_cast<std::size_t>(k - 1)].trimmed(), Packed(Hex_Xyz_Forms[i].str()));
    }
    // The loops ignore blanks and do not read the moment and displacement tables, so sample
    // entries are compared here with their exact padding.
    EXPECT_EQ(Cubic_Moment_Forms[0], "( Mx, My, Mz)      ");
    EXPECT_EQ(Hex_Moment_Forms[2].str(), "(-Mx+My,-Mx   , Mz)");
    EXPECT_EQ(Hex_Displacement_Forms[4].str(), "(    Dy,-Dx+Dy, Dz)");
    EXPECT_EQ(Cubic_Short_Xyz[1].str(), "x,-y,-z ");
    EXPECT_EQ(Hex_Short_Xyz[1].str(), "x-y,x,z   ");
}

TEST(RotationTables, Lookups)
{
    // The field n is the length of the text handed in, and the result is cut to it: with 10 places
    // the label of y,x,-z ends after the second x.
    struct Case {
        Lookup f;
        const char* xyz;
        bool hex;
        std::size_t n;
        const char* expect;
    };
    // Labels carry the second number and not the row: -x,-y,z is standard rotation 2, yet its
    // label is h4.
    const Case cases[] = {
        {Get_Rotation_Geometric_Symbol, "-x,-y,z", false, 14, "  2 ( 0, 0, z)"},
        {Get_Rotation_Geometric_Symbol, "-x,y,z", false, 14, "  m ( 0, y, z)"},
        {Get_Rotation_Label_Symbol, "-x,y,z", false, 21, "  m ( 0, y, z) -> h26"},
        {Get_Rotation_Label_Symbol, "-x,-y,z", false, 21, "  2 ( 0, 0, z) ->  h4"},
        {Get_Rotation_Geometric_Symbol, "x,y,z", true, 14, "  1           "},
        {Get_Rotation_Geometric_Symbol, "-x,-y,-z", true, 14, " -1           "},
        {Get_Rotation_Label_Symbol, "y,x,-z", true, 21, "  2 ( x, x, 0) -> h11"},
        {Get_Rotation_Label_Symbol, "y,x,-z", true, 10, "  2 ( x, x"},
        {Get_Rotation_Moment_Text, "x,y,z", true, 19, "( Mx, My, Mz)      "},
        {Get_Rotation_Moment_Text, "-y,x-y,z", true, 19, "(   -My, Mx-My, Mz)"},
        {Get_Rotation_Moment_Text, "y,-x+y,-z", true, 19, "(    My,-Mx+My,-Mz)"},
        {Get_Rotation_Moment_Text, "-y,-x,-z", true, 19, "(-My,-Mx,-Mz)      "},
        {Get_Rotation_Moment_Text, "-z,x,-y", false, 19, "(-Mz, Mx,-My)      "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Look(c.f, c.xyz, c.hex, c.n), c.expect) << c.xyz;
        EXPECT_FALSE(Symmetry_Error) << c.xyz;
    }
}

TEST(RotationTables, RotationsOutsideTheSetAreRefused)
{
    const std::string p6 = " Try to re-write your S.O. using a rotational part identical to a S.O. of the space group P 6/m m m";
    const std::string pm3m = " Try to re-write your S.O. using a rotational part identical to a S.O. of the space group P m -3 m";
    // A refused rotation leaves the text blank over its whole length. The flag picks the block
    // that is searched and so the group named: z,x,y fails as hexagonal, -y,x-y,z as cubic.
    EXPECT_EQ(Look(Get_Rotation_Geometric_Symbol, "z,x,y", true, 14), std::string(14, ' '));
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), p6);
    Look(Get_Rotation_Label_Symbol, "-y,x-y,z", false, 21);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), pm3m);
    // The zero matrix and a shear are in neither block. The moment look-up then names both groups,
    // although the flag asks for cubic.
    for (const char* bad : {"0,0,0", "x+y,y,z"}) {
        Look(Get_Rotation_Moment_Text, bad, false, 19);
        EXPECT_TRUE(Symmetry_Error) << bad;
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), pm3m + " or P 6/m m m");
    }
    // A rotation of the hexagonal set alone has no row in the cubic moment table.
    Look(Get_Rotation_Moment_Text, "-y,x-y,z", false, 19);
    EXPECT_TRUE(Symmetry_Error);
}
