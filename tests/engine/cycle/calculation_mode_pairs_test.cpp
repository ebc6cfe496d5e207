// The fast and pseudo-Voigt calculation modes give the general pair's cycle exactly: the same
// calculated pattern and the same normal equations, for a pseudo-Voigt (modes 1, 5) and a
// Thompson-Cox-Hastings job (modes 11, 15).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "refinement/engine/shell/standard_cycles.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

void No_Results(Integer, Integer) {}

// YC of every point, then VX and the upper triangle of RJAC after one cycle in the mode.
std::vector<float> One_Cycle(const CW_Description& s, Integer mode)
{
    Job_Model& m = Build_CW_Job(s);
    m.Patterns.Calc_Mode(1) = mode;
    for (int i = 1; i <= m.Patterns.NPTS(1); ++i) m.Points.Y(i, 1) = 100.0f + static_cast<float>(i % 7);
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Results = No_Results;
    Integer abort = 0;
    Run_Refinement_Cycles(abort, 1, r);
    EXPECT_EQ(abort, 0);
    std::vector<float> out;
    for (int i = 1; i <= m.Patterns.NPTS(1); ++i) out.push_back(m.Points.YC(i, 1));
    const int npar = m.Flags.N_Refined_Params;
    for (int q = 1; q <= npar; ++q) {
        out.push_back(m.Refined.VX(q));
        for (int l = q; l <= npar; ++l) out.push_back(m.Refined.RJAC(q, l));
    }
    return out;
}

}  // namespace

TEST(CalculationModePairs, FastAndPseudoVoigtModesGiveTheGeneralCycle)
{
    Console_Capture quiet;
    for (const auto& [npr, modes] : std::vector<std::pair<int, std::vector<Integer>>>{{5, {1, 5}}, {7, {11, 15}}}) {
        const CW_Description s = Anglesite_Profile_Job(npr);
        const std::vector<float> general = One_Cycle(s, 0);
        ASSERT_GT(*std::max_element(general.begin(), general.end()), 0.0f);
        for (Integer mode : modes) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            EXPECT_EQ(One_Cycle(s, mode), general);
        }
    }
}
