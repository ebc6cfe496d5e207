// The window arrays a constant-wavelength reflection's points read are handed from slot to slot
// of the ring as the points leave them: the calculated pattern and every point's derivatives
// come out the same pass after pass, whatever the ring's size (a slot per reflection, or a ring
// that wraps within the pattern).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// YC + background and DERIV of every point, pass after pass of the same job (the second pass's
// windows take the arrays the first left, longer or shorter).
std::vector<std::vector<float>> Passes(const CW_Description& s)
{
    Build_CW_Job(s);
    std::vector<std::vector<float>> out;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> total, derivs;
        Calculate_CW_Pattern(&total, &derivs);
        total.insert(total.end(), derivs.begin(), derivs.end());
        out.push_back(std::move(total));
    }
    return out;
}

}  // namespace

TEST(CWWindowArrays, PatternAndDerivativesKeepToEveryRingSize)
{
    Console_Capture quiet;
    for (const int npr : {5, 7}) {
        CW_Description s = Anglesite_Profile_Job(npr);
        s.thmax = 110.0f;
        s.max_overl = 400;
        const std::vector<std::vector<float>> whole = Passes(s);
        ASSERT_EQ(whole.size(), 2u);
        ASSERT_FALSE(whole[0].empty());
        EXPECT_EQ(whole[1], whole[0]);
        const int nref = Job().Reflections.Nref_Phase(1, 1);
        ASSERT_GT(nref, 200);
        // Rings that wrap within the pattern: more slots than the reflections a point reaches,
        // fewer than the pattern's reflections.
        for (const int ring : {nref / 2, 80}) {
            SCOPED_TRACE("npr " + std::to_string(npr) + ", ring of " + std::to_string(ring));
            s.max_overl = ring;
            EXPECT_EQ(Passes(s), whole);
        }
    }
}
