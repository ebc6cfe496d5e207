// The operator line in several notations, written to the console.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/symmetry/operator_notations.h"
#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

std::string Line(const char* xyz, bool hex, bool magnetic, float phase = 0)
{
    math3d::Mat3_I r{};
    math3d::Vec3_SP t{};
    Read_Xyz_Operator(xyz, 1, r, &t);
    // Hexagonal_Flag is shared state that decides which operator set the rotation is looked up in,
    // so it is set before the write and cleared afterwards for later calls.
    Hexagonal_Flag = hex;
    bremtok_test::Console_Capture cap;
    Write_Symmetry_Operator_Line(6, 3, r, t, phase, magnetic);
    Hexagonal_Flag = false;
    return cap.text();
}

}  // namespace

TEST(OperatorNotations, Lines)
{
    EXPECT_EQ(Line("-x,-y,z+1/2", false, false), "   3 ::   2 ( 0, 0, z) ::  h4 :: -x,-y,z+1/2 :: {-x,-y, z|  0   0  1/2}\n");
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Line("-x+0.3,-y,z+1/2", false, false),
              "   3 ::   2 ( 0, 0, z) ::  h4 :: -x+3/10,-y,z+1/2 :: {-x,-y, z|  0  1/2}\n");
    // With the flag set the 3-fold is found as h3. A magnetic operator adds a second row with the
    // moment and the phase to four decimals.
    EXPECT_EQ(Line("-y,x-y,z+1/3", true, true, 0.25f),
              "   3 ::  3+ ( 0, 0, z) ::  h3 :: -y,x-y,z+1/3 :: {  -y, x-y, z|  0   0  1/3}\n"
              "      ( 3): (   -My, Mx-My, Mz) MPhas:       0.2500\n");
    EXPECT_EQ(Line("-x,y,z", false, true, -1),
              "   3 ::   m ( 0, y, z) :: h26 :: -x,y,z :: {-x, y, z|  0   0   0 }\n"
              "      ( 3): (-Mx, My, Mz) MPhas:      -1.0000\n");
}

TEST(OperatorNotations, RotationOutsideTheSet)
{
    // The same 3-fold rotation as in the hexagonal case above, now without the flag: the number
    // and the x,y,z text are still printed, the other fields stay empty and the error is set.
    EXPECT_EQ(Line("-y,x-y,z", false, false), "   3 ::  ::  :: -y,x-y,z :: \n");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(),
              " Try to re-write your S.O. using a rotational part identical to a S.O. of the space group P m -3 m");
}
