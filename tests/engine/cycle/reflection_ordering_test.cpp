// Reflection ordering per point: first and last reflection of each point, the first-point rule,
// excluded regions, the split-profile window, overlap and usage errors.
#include "refinement/engine/cycle/reflection_ordering.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "halvane/base/program.h"
#include "refinement/engine/job/irefs.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

constexpr int MR = 50;

// Twenty points from 10.0 in steps of 0.1, window 2 widths; reflections 1 and 2 lie below the
// pattern, 3 reaches points 3-7, 4 points 6-14, 5 points 15-17.
Job_Model& Pattern(int overlap = 4)
{
    Job_Model& m = Small_Job(20, MR, 0, overlap);
    m.Patterns.Wdt(1) = 2.0f;
    m.Phases.Npr(1, 1) = 5;
    const float pos[] = {9.0f, 9.5f, 10.43f, 10.93f, 11.5f};
    const float width[] = {0.1f, 0.1f, 0.1f, 0.2f, 0.05f};
    m.Reflections.Nref_Phase(1, 1) = 5;
    for (int k = 1; k <= 5; ++k) {
        Integer code = 0;
        Pack_Irefs({1, 0, k, 1, 1}, code);
        m.Reflections.IREFS(k, 1) = code;
        m.Reflections.REFS(k, 1, 1) = width[k - 1];
        m.Reflections.REFS(k, 2, 1) = pos[k - 1];
    }
    return m;
}

std::vector<Integer> KR()
{
    std::vector<Integer> v;
    for (int i = 1; i <= 20; ++i) v.push_back(Job().Points.KR(i, 1));
    return v;
}

Integer Pack(Integer first, Integer last) { return first + MR * last; }

void Expect_Stop(const std::string& message)
{
    bremtok_test::Console_Capture console;
    EXPECT_THROW(Order_Reflections(1, 20), halvane::program::Program_Stop);
    const std::string out = console.text();
    EXPECT_NE(out.find(message), std::string::npos) << out;
}

}  // namespace

TEST(ReflectionOrdering, RangesOfEveryPoint)
{
    Pattern();
    {
        bremtok_test::Console_Capture console;
        Order_Reflections(1, 20);
        EXPECT_EQ(console.text(), " =>  Ordering reflections contributing to each point for pattern:       1\n");
    }
    // Point 3 is the first whose first reflection is above 1: it starts the list from 1.
    const std::vector<Integer> expected = {0,          0,          Pack(1, 3), Pack(3, 3), Pack(3, 3), Pack(3, 4), Pack(3, 4),
                                           Pack(4, 4), Pack(4, 4), Pack(4, 4), Pack(4, 4), Pack(4, 4), Pack(4, 4), Pack(4, 4),
                                           Pack(5, 5), Pack(5, 5), Pack(5, 5), 0,          0,          0};
    EXPECT_EQ(KR(), expected);
}

TEST(ReflectionOrdering, ExcludedRegions)
{
    Job_Model& m = Pattern();
    m.Patterns.Nex(1) = 3;
    m.Patterns.Excl_Low(1, 1) = 5.0f;     // below the pattern: skipped
    m.Patterns.Excl_High(1, 1) = 9.9f;
    m.Patterns.Excl_Low(2, 1) = 11.03f;   // points 11 to 14, covered by reflection 4
    m.Patterns.Excl_High(2, 1) = 11.27f;
    m.Patterns.Excl_Low(3, 1) = 11.63f;   // to the end: points 18 to 20
    m.Patterns.Excl_High(3, 1) = 13.0f;
    {
        bremtok_test::Console_Capture console;
        Order_Reflections(1, 20);
    }
    const std::vector<Integer> kr = KR();
    for (int i = 11; i <= 14; ++i) EXPECT_EQ(kr[static_cast<std::size_t>(i - 1)], MR) << i;
    for (int i = 18; i <= 20; ++i) EXPECT_EQ(kr[static_cast<std::size_t>(i - 1)], MR) << i;
    EXPECT_EQ(kr[9], Pack(4, 4));
    EXPECT_EQ(kr[14], Pack(5, 5));
}

TEST(ReflectionOrdering, SplitProfileReachesFurtherOnTheRight)
{
    Job_Model& m = Pattern();
    m.Phases.Npr(1, 1) = 11;
    for (int k = 1; k <= 5; ++k) m.Reflections.HALFL(k, 1) = m.Reflections.REFS(k, 1, 1);
    m.Reflections.HALFL(5, 1) = 0.3f;  // right end 11.5 + 0.6
    {
        bremtok_test::Console_Capture console;
        Order_Reflections(1, 20);
    }
    const std::vector<Integer> kr = KR();
    EXPECT_EQ(kr[13], Pack(4, 4));  // the left end is unchanged
    for (int i = 15; i <= 20; ++i) EXPECT_EQ(kr[static_cast<std::size_t>(i - 1)], Pack(5, 5)) << i;
}

TEST(ReflectionOrdering, OverlapLimit)
{
    // Points 6 and 7 hold two reflections: a ring of two slots suffices, one does not.
    Pattern(2);
    {
        bremtok_test::Console_Capture console;
        Order_Reflections(1, 20);
    }
    Pattern(1);
    Expect_Stop(" =>  Excessive peak overlap! (see *.OUT)\n =>  Excessive peak overlap\n");
}

TEST(ReflectionOrdering, NoReflectionReachesThePattern)
{
    Job_Model& m = Pattern();
    m.Patterns.Nex(1) = 1;
    m.Patterns.Excl_Low(1, 1) = 10.2f;
    m.Patterns.Excl_High(1, 1) = 12.0f;
    Expect_Stop(" =>  NO REFLECTIONS FOUND -> Check your input data\n");
}

TEST(ReflectionOrdering, UsageChecks)
{
    Job_Model& m = Pattern();
    m.Patterns.AsyLim(1) = 8.0f;                       // the first reflection lies above it
    m.Phase_Params.Phase_Par_Code(1, 14, 1) = 11.0f;   // Asym1 refined
    m.Phase_Params.Phase_Par(1, 12, 1) = 1.0f;
    Expect_Stop(" =>  Asymmetry parameters usage invalid !! ... Check RLIM or diminish WDT!\n");
    m.Patterns.AsyLim(1) = 20.0f;
    {
        bremtok_test::Console_Capture console;
        Order_Reflections(1, 20);
    }
    m.Phase_Params.Phase_Par(1, 12, 1) = 0.0f;         // no orientation, Or2 refined
    m.Phase_Params.Phase_Par_Code(1, 13, 1) = 21.0f;
    Expect_Stop(" =>  Preferred orientation usage invalid !!\n");
}

TEST(ReflectionOrdering, PointOfAnAbscissa)
{
    Job_Model& m = Pattern();
    EXPECT_EQ(Abscissa_To_Point(1, 10.0f), 1);
    EXPECT_EQ(Abscissa_To_Point(1, 10.14f), 2);
    EXPECT_EQ(Abscissa_To_Point(1, 1.0e30f), 1000000000);  // far ends stay integers
    m.Patterns.Constant_Step(1) = 0;                        // bisection of the abscissae
    EXPECT_EQ(Abscissa_To_Point(1, 10.14f), 2);
    EXPECT_EQ(Abscissa_To_Point(1, 5.0f), 1);
    EXPECT_EQ(Abscissa_To_Point(1, 50.0f), 20);
}
