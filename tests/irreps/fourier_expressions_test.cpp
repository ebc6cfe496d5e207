// The texts of the Fourier coefficients, from hand-made components of normalised functions.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "halvane/base/math_state.h"
#include "irreps/fourier_expressions.h"

namespace {

using bremtok::irreps::Factor_Common_Constant;
using bremtok::irreps::Fourier_Coefficient_Text;
using C = std::complex<float>;
using Atom = std::array<C, 3>;

// Runs a table of cases and compares the whole text of each. A case holds one entry per function,
// with three components each, and the letters u, v, w go by the function's place: in the second
// case the third function gives 2w although the second is zero.
TEST(FourierExpressions, LinesOfTheWorkedCases)
{
    // The tolerance is held by the math library, not passed to the functions under test, so it is
    // set before any text is built.
    halvane::mathgen::Set_Eps(0.002f);
    struct Case {
        int j;
        std::vector<Atom> functions;
        std::vector<float> constants;
        const char* text;
    };
    const C i1(0.0f, 1.0f);
    // Constants are named by position, r0 then r1. The exponential gives the phase in turns: 0.5 +
    // 0.8660254i has modulus 1 and angle 60 degrees, 60/360 = 0.1666667; 0.707107 - 0.707107i lies
    // at -45 degrees, hence -0.125.
    const Case cases[] = {
        {1, {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {}, "Sk( 1): (u,v,w)"},
        {3, {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}}, {}, "Sk( 3): (-u,0,2w)"},
        {1, {{0.0f, 0.0f, 0.0f}}, {}, "Sk( 1):"},
        {2, {{i1, 0.0f, 0.0f}, {0.0f, -i1, 0.0f}}, {}, "Sk( 2): i.(u,-v,0)"},
        {1, {{1.0f, i1, 0.0f}}, {}, "Sk( 1): (u,0,0)+i.(0,u,0)"},
        {2, {{C(0.5f, 0.8660254f), 0.0f, 0.0f}}, {0.5f, 0.8660254f}, "Sk( 2): (r0+i.r1).(u,0,0) = (u,0,0) . exp{ 2.pi.i. 0.1666667}"},
        {2, {{C(0.707107f, -0.707107f), 0.0f, 0.0f}}, {0.707107f}, "Sk( 2): (r0-i.r0).(u,0,0) = (u,0,0) . exp{-2.pi.i. 0.1250000}"},
        // Coefficients of ten or more keep all their digits.
        {1, {{12.0f, 0.0f, -10.0f}}, {}, "Sk( 1): (12u,0,-10u)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The listing removes the blanks of the head: "Sk( 1)" becomes "Sk(1)".
        std::string want = c.text;
        // Relies on every text holding "( ": without it find gives npos, npos + 1 wraps to 0, and
        // the first character would be erased.
        want.erase(want.find("( ") + 1, 1);
        EXPECT_EQ(Fourier_Coefficient_Text(c.j, c.functions, c.constants), want);
    }
}

TEST(FourierExpressions, ACommonConstantIsTakenOutOnlyFromEveryTerm)
{
    // A zero component does not block the factoring and stays "0".
    EXPECT_EQ(Factor_Common_Constant("r0.u-r0.v", "0", "r0.w"), "r0.(u-v,0,w)");
    EXPECT_EQ(Factor_Common_Constant("r0.u", "r1.v", "0"), "(r0.u,r1.v,0)");
    EXPECT_EQ(Factor_Common_Constant("u", "v", "w"), "(u,v,w)");
}

}  // namespace
