// The window arrays a constant-wavelength reflection's points read are handed from slot to slot
// of the ring as the points leave them: the calculated pattern and every point's derivatives
// come out the same pass after pass, whatever the ring's size (a slot per reflection, or a ring
// that wraps within the pattern), for windows of thousands of points too, and for windows that
// widen from one pass to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "refinement/engine/cycle/reflection_ordering.h"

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

// A pass after the reflections are ordered again by the widths of the pass before: YC +
// background and DERIV of every point.
std::vector<float> Pass_Ordered_Again()
{
    std::vector<float> total, derivs;
    Calculate_CW_Pattern(&total, &derivs);
    Order_Reflections(1, Job().Patterns.NPTS(1));
    Calculate_CW_Pattern(&total, &derivs);
    total.insert(total.end(), derivs.begin(), derivs.end());
    return total;
}

void Set_Slot(CW_Description& s, int slot, float v)
{
    const auto at = std::find_if(s.slots.begin(), s.slots.end(), [&](const auto& e) { return e.first == slot; });
    if (at == s.slots.end()) s.slots.push_back({slot, v});
    else at->second = v;
}

// A pass with W 0.012, then W 0.05 and Pass_Ordered_Again.
std::vector<float> Widening(CW_Description s)
{
    Set_Slot(s, 5, 0.012f);
    Build_CW_Job(s);
    std::vector<float> total, derivs;
    Calculate_CW_Pattern(&total, &derivs);
    Job().Phase_Params.Phase_Par(1, 5, 1) = 0.05f;
    return Pass_Ordered_Again();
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

TEST(CWWindowArrays, WindowsOfManyPointsAndWindowsThatWidenKeepToWhatEveryArraysBeforeLeft)
{
    Console_Capture quiet;
    CW_Description s = Anglesite_Profile_Job(7);
    s.step = 0.002f;
    // W: windows of some 2500 points, more than a standard chunk's.
    Set_Slot(s, 5, 0.05f);
    Build_CW_Job(s);
    const std::vector<float> wide = Pass_Ordered_Again();
    ASSERT_FALSE(wide.empty());
    ASSERT_GT(Job().Reflections.REFS(1, 1, 1) * s.wdt * 2.0f / s.step, 2000.0f);
    Build_CW_Job(s);
    EXPECT_EQ(Pass_Ordered_Again(), wide);
    s.max_overl = 80;
    Build_CW_Job(s);
    EXPECT_EQ(Pass_Ordered_Again(), wide);
    // Narrow windows, then wide ones: after the wide windows of a ring of 80, then after those of
    // the narrow windows of the first.
    const std::vector<float> widened = Widening(s);
    s.max_overl = 400;
    EXPECT_EQ(Widening(s), widened);
    s.max_overl = 80;
    EXPECT_EQ(Widening(s), widened);
}
