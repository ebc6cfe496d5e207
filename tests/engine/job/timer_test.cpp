// Timer and date lines on the settable clock; the random seed.
#include "refinement/engine/job/timer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/capture.h"
#include "halvane/base/random.h"
#include "halvane/base/sysutil.h"

using namespace bremtok::engine;
namespace sysutil = halvane::sysutil;

namespace {

// Takes the fixed clock away when the test ends, also when an assertion or exception leaves it
// early, so that no later test runs on a frozen time.
struct Clock_Guard {
    ~Clock_Guard() { sysutil::Set_Clock({}); }
};

void Fix_Clock(sysutil::Date_Time t)
{
    // The time is captured by value, because the clock is read long after this call has returned.
    sysutil::Set_Clock([t] { return t; });
}

}  // namespace

TEST(Timer, DateTimeLine)
{
    Clock_Guard guard;
    Job_Model& m = New_Job_Model();
    Fix_Clock({2026, 3, 5, 7, 8, 9, 12});
    // The strings' lengths are the field widths: the eight digits of the date are padded to ten.
    // The '?' filling would show up in any place left unwritten.
    std::string date(10, '?'), time(10, '?');
    Date_Time_Line(date, time);
    EXPECT_EQ(date, "20260305  ");
    EXPECT_EQ(time, "070809.012");
    // The day comes before the month here, unlike in the date string above, and the milliseconds
    // are padded to three digits.
    EXPECT_EQ(m.Flags.Date_Line.str(), "    Date: 05/03/2026  Time: 07:08:09.012" + std::string(30, ' '));
    EXPECT_EQ(m.Flags.Date_Values[0], 2026);
    EXPECT_EQ(m.Flags.Date_Values[7], 12);
}

// Mode 1 notes the start and mode 2 prints the time since then, so they must be called in this
// order. The intervals cross midnight, a month's end and a year's end. From 23:59:59.500 to
// 00:00:01.250 is 1.750 seconds, and 1.750 / 60 gives 0.029 minutes.
TEST(Timer, ElapsedTimeLines)
{
    struct Case { sysutil::Date_Time start, end; std::string seconds, minutes; };
    const Case cases[] = {
        {{2026, 3, 5, 10, 0, 0, 0}, {2026, 3, 5, 10, 0, 0, 0}, "     0.000", "     0.000"},
        {{2026, 3, 5, 23, 59, 59, 500}, {2026, 3, 6, 0, 0, 1, 250}, "     1.750", "     0.029"},
        {{2026, 1, 31, 23, 59, 0, 0}, {2026, 2, 1, 0, 1, 0, 0}, "   120.000", "     2.000"},
        {{2025, 12, 31, 12, 0, 0, 0}, {2026, 1, 1, 12, 0, 0, 0}, " 86400.000", "  1440.000"},
    };
    Clock_Guard guard;
    for (const Case& c : cases) {
        New_Job_Model();
        Fix_Clock(c.start);
        CPU_Timer(1);
        Fix_Clock(c.end);
        bremtok_test::Console_Capture cap;
        CPU_Timer(2);
        const std::string expected = "  \n  \n =>               CPU Time:" + c.seconds + " seconds\n =>" +
                                     std::string(24, ' ') + c.minutes + " minutes\n";
        EXPECT_EQ(cap.text(), expected) << c.seconds;
        CPU_Timer(3);  // other modes do nothing
        EXPECT_EQ(cap.text(), expected);
    }
}

TEST(Timer, RandomSeed)
{
    const std::vector<Integer> seed = {123, 456, 789};
    std::array<float, 5> first{}, second{};
    Set_Random_Seed(seed);
    for (float& u : first) halvane::random::Uniform_Random(u);
    Set_Random_Seed(seed);
    for (float& u : second) halvane::random::Uniform_Random(u);
    EXPECT_EQ(first, second);
    // Only the generator's own seed length counts.
    Set_Random_Seed(std::vector<Integer>{123, 456, 0});
    float u = 0;
    halvane::random::Uniform_Random(u);
    // Only the third element differs from the first seed, so the sequence must begin with the same
    // number.
    EXPECT_EQ(u, first[0]);
    // A first element 0 takes a seed from the clock: another sequence.
    Set_Random_Seed(std::vector<Integer>{0, 456});
    halvane::random::Uniform_Random(u);
    EXPECT_NE(u, first[0]);
}
