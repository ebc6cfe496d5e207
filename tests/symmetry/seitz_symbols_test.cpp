// Seitz, short-symbol and magnetic operator texts.
#include <gtest/gtest.h>

#include "common/space_groups.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/seitz_symbols.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

math3d::Mat3_I Rot(std::string_view xyz) { return bremtok_test::Rotation_Of(xyz); }

// The row counts from 1 in the table that Hexagonal_Flag selects, and the flag is put back to
// false afterwards. The dots show where writing stopped.
std::string Seitz(bool hex, int row, math3d::Vec3_SP t)
{
    Hexagonal_Flag = hex;
    std::string s(32, '.');
    Build_Seitz_Text(row, t, s);
    Hexagonal_Flag = false;
    return s;
}

}  // namespace

TEST(SeitzSymbols, SeitzTexts)
{
    // The closing brace shows the width of each form: the cubic text takes 23 of the 32 places,
    // while the wider hexagonal rotation part brings it to 27.
    EXPECT_EQ(Seitz(false, 2, {0, 0, 0.5f}), "{-x,-y, z|  0   0  1/2}.........");
    EXPECT_EQ(Seitz(true, 2, {1.0f / 3, 2.0f / 3, 1.0f / 6}), "{  -y, x-y, z| 1/3 2/3 1/6}.....");
    EXPECT_EQ(Seitz(true, 1, {0, 0, 0}), "{ x  ,   y, z|  0   0   0 }.....");
    EXPECT_EQ(Seitz(false, 1, {2, -3, 0}), "{ x, y, z| 2  -3    0 }.........");
    EXPECT_EQ(Seitz(false, 1, {-0.25f, 0.1f, 0}), "{ x, y, z|-1/4  0 }.............");
    // A short text is written up to its end and no further.
    Hexagonal_Flag = false;
    std::string s(12, '.');
    Build_Seitz_Text(2, {0, 0, 0.5f}, s);
    EXPECT_EQ(s, "{-x,-y, z|  ");
    std::string untouched(30, '.');
    // Row 49 lies past the 48 cubic rows, so nothing is written at all.
    Build_Seitz_Text(49, {0, 0, 0}, untouched);
    EXPECT_EQ(untouched, std::string(30, '.'));
}

TEST(SeitzSymbols, ShortSymbols)
{
    std::string s(30, ' ');
    Hexagonal_Flag = false;
    // The operator number here is the second number, so 4 means 2z, in line with the label h4. A
    // time-reversal sign of -1 adds the prime, while 1 and 0 leave it out.
    Build_Op_Symbol_String(4, -1, {0, 0, 0.5f}, s);
    EXPECT_EQ(text::Trimmed(s), "(2z|0,0,1/2)'");
    Build_Op_Symbol_String(4, 1, {0, 0, 0.5f}, s);
    EXPECT_EQ(text::Trimmed(s), "(2z|0,0,1/2)");
    Build_Op_Symbol_String(1, 0, {-0.25f, 1.0f / 3, 0}, s);
    EXPECT_EQ(text::Trimmed(s), "(1|-1/4,1/3,0)");
    // The flag selects the symbol table at call time, so it must be set before the call and
    // cleared at the end for later tests.
    Hexagonal_Flag = true;
    Build_Op_Symbol_String(8, 1, {0, 0, 0}, s);
    EXPECT_EQ(text::Trimmed(s), "(21|0,0,0)");
    Hexagonal_Flag = false;
}

TEST(SeitzSymbols, MagneticOperators)
{
    // The rotation and the moment matrix are given separately. In these cases the sign equals the
    // determinant of the moment matrix: for the mirror x,y,-z the moment part -x,-y,z has
    // determinant +1, so the sign is +1. The last case has a moment part y,x,z, which is not plus
    // or minus its rotation, with determinant -1 and sign -1.
    struct Case {
        const char* rot;
        const char* mom;
        math3d::Vec3_SP t;
        const char* paren;
        const char* letters;
        int sign;
    };
    const Case cases[] = {
        {"x,y,z", "x,y,z", {0, 0, 0}, "(x,y,z;u,v,w)", "x,y,z mx,my,mz +1", 1},
        {"x,y,z", "-x,-y,-z", {0, 0, 0}, "(x,y,z;-u,-v,-w)", "x,y,z -mx,-my,-mz -1", -1},
        {"x,y,-z", "-x,-y,z", {0, 0, 0}, "(x,y,-z;-u,-v,w)", "x,y,-z -mx,-my,mz +1", 1},
        {"-x,y,z", "x,-y,-z", {0, 0, 0}, "(-x,y,z;u,-v,-w)", "-x,y,z mx,-my,-mz +1", 1},
        {"-x,y,z", "-x,y,z", {0, 0, 0}, "(-x,y,z;-u,v,w)", "-x,y,z -mx,my,mz -1", -1},
        {"-x,-y,z", "y,x,z", {0.5f, 0, 0.25f}, "(-x+1/2,-y,z+1/4;v,u,w)", "-x+1/2,-y,z+1/4 my,mx,mz -1", -1},
    };
    for (const auto& c : cases) {
        std::string a(40, ' '), b(40, ' ');
        int s1 = 0, s2 = 0;
        // The flag before the sign pointer chooses the form: false gives u,v,w in parentheses
        // without a sign, true gives mx,my,mz with the sign as text. Both calls must return the
        // same sign through the pointer.
        Build_Magnetic_Op_String(Rot(c.rot), Rot(c.mom), c.t, a, false, &s1);
        Build_Magnetic_Op_String(Rot(c.rot), Rot(c.mom), c.t, b, true, &s2);
        EXPECT_EQ(text::Trimmed(a), c.paren);
        EXPECT_EQ(text::Trimmed(b), c.letters);
        EXPECT_EQ(s1, c.sign);
        EXPECT_EQ(s2, c.sign);
    }
    // An empty moment row reads back as 0.
    math3d::Mat3_I m{};
    m[0][0] = 1;
    std::string a(40, ' ');
    // The sign pointer is optional and is left out here. With just m[0][0] set, the moment part
    // keeps u alone.
    Build_Magnetic_Op_String(Rot("x,y,z"), m, {0, 0, 0}, a, false);
    EXPECT_EQ(text::Trimmed(a), "(x,y,z;u,0,0)");
}
