// A little group given in the input (LITTLE_GROUP block): our own representations written as
// such a block and read back give the same record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/symmetry/operator_text.h"
#include "irreps/irreps_symbolic.h"
#include "irreps/little_group.h"
#include "irreps/modegen_state.h"
#include "irreps/representation_input.h"

namespace {

using namespace bremtok::irreps;

// Turns a record of representations into the input lines of a LITTLE_GROUP block: a head with the
// order, the number of representations and their dimensions, then for each operator a SYMM_K line
// followed by an IRREP and PHASE pair per representation. Dimensions are written negative, the
// mark of complex matrices, so two operators with two one-dimensional representations start
// "LITTLE_GROUP 2 2 -1 -1".
std::vector<std::string> As_Block(const Gk_Irreps_Type& gk)
{
    std::string head = "LITTLE_GROUP " + std::to_string(gk.nops) + " " + std::to_string(gk.nirreps);
    for (int j = 1; j <= gk.nirreps; ++j) head += " -" + std::to_string(gk.irrep_dim[j]);
    std::vector<std::string> lines{head};
    for (int i = 1; i <= gk.nops; ++i) {
        std::string xyz(40, ' ');
        halvane::symmetry::Build_Xyz_String(gk.op_rot[i], gk.op_trans[i], xyz);
        lines.push_back("SYMM_K   " + xyz);
        for (int j = 1; j <= gk.nirreps; ++j) {
            // Lines are left-adjusted on reading: the phases stand after as many characters as "IRREP:".
            std::string mods = "  IRREP:", phases = "  PHASE:";
            // Elements go column by column, the row running fastest: 11, 21, 12, 22 for dimension
            // 2. Swapping the loops would hand the reader transposed matrices.
            for (int c = 1; c <= gk.irrep_dim[j]; ++c)
                for (int r = 1; r <= gk.irrep_dim[j]; ++r) {
                    // Seven decimals keep the rounding near 5e-8, far below the 1e-5 allowed in
                    // the comparison of the matrices.
                    mods += halvane::io::Format("(f11.7)", {gk.mat_mod[j][i][r][c]});
                    phases += halvane::io::Format("(f11.7)", {gk.mat_phase[j][i][r][c]});
                }
            lines.push_back(mods);
            lines.push_back(phases);
        }
    }
    return lines;
}

float Turn_Distance(float a, float b)
{
    const float d = std::fabs(a - b);
    return std::min(d, 1.0f - d);
}

TEST(GivenGroup, OurIrrepsReadBackAsALittleGroupBlock)
{
    struct Case {
        const char* group;
        Vec3_SP k;
        const char* kline;
    };
    const Case cases[] = {{"P n m a", {0.5f, 0.0f, 0.0f}, "KVEC 0.5 0 0 X"},
                          {"P 63/m m c", {0.0f, 0.0f, 0.01f}, "KVEC 0 0 0.01 DT"},
                          {"F d -3 m", {0.0f, 0.0f, 0.0f}, "KVEC 0 0 0 GM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // The state is shared by the whole program, so it is cleared before the construction and
        // again before the reading; otherwise the second record could keep values of the first.
        Reset_Modegen();
        Modegen().k = c.k;
        Build_Little_Group_Irreps(Listing_Unit, c.k, "     ", c.group, false);
        // The block is taken from the record before Write_Irreps_Symbolic and the reference copy
        // after it, so what the reader leaves must match the record as that call leaves it.
        std::vector<std::string> input{std::string("SPGR ") + c.group};
        for (const auto& l : As_Block(Modegen().gk_irreps)) input.push_back(l);
        input.push_back(c.kline);
        Write_Irreps_Symbolic();
        // A copy, not a reference: the reset that follows clears the original.
        const Gk_Irreps_Type built = Modegen().gk_irreps;

        Reset_Modegen();
        try {
            Read_Representation_Input(input);
        } catch (const halvane::program::Program_Stop&) {
            FAIL() << "the reader stopped";
        }
        const Gk_Irreps_Type& read = Modegen().gk_irreps;
        ASSERT_EQ(read.nops, built.nops);
        ASSERT_EQ(read.nirreps, built.nirreps);
        EXPECT_TRUE(read.cartesian_characters);
        for (int i = 1; i <= built.nops; ++i) {
            EXPECT_EQ(read.op_rot[i], built.op_rot[i]);
            for (int q = 0; q < 3; ++q) EXPECT_NEAR(read.op_trans[i][q], built.op_trans[i][q], 1e-6f);
            EXPECT_NEAR(read.op_phase[i], built.op_phase[i], 1e-5f);
            for (int j = 1; j <= built.nirreps; ++j) {
                EXPECT_NEAR(read.char_mod[j][i], built.char_mod[j][i], 1e-4f);
                EXPECT_NEAR(read.char_phase[j][i], built.char_phase[j][i], 1e-4f);
                for (int r = 1; r <= built.irrep_dim[j]; ++r)
                    for (int s = 1; s <= built.irrep_dim[j]; ++s) {
                        EXPECT_NEAR(read.mat_mod[j][i][r][s], built.mat_mod[j][i][r][s], 1e-5f);
                        // The phase of an element of zero modulus means nothing, so phases are
                        // compared only where the modulus is above 1e-4.
                        if (built.mat_mod[j][i][r][s] > 1e-4f) {
                            EXPECT_LT(Turn_Distance(read.mat_phase[j][i][r][s], built.mat_phase[j][i][r][s]), 1e-5f) << "op " << i << " irrep " << j;
                        }
                    }
            }
        }
        // The EXPECT checks above let the loops run on; this ends the test at the first group with
        // a failure.
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
