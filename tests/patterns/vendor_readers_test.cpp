// Socabim UXD and time-variable files through the dispatcher, and the background through points.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "common/damaged_uxd.h"
#include "halvane/base/format.h"
#include "halvane/patterns/pattern_readers.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Read_Text;
using bremtok_test::Shared_Data;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;
// The two texts differ in one word. The first is given for trouble in the data lines or a missing
// step time, the second for a file without a data marker or with an unreadable header value.
constexpr const char* Uxd_Instr = " Error on Socabim UXD Intensity file, check your instr parameter!";
constexpr const char* Uxd_Mode = " Error on Socabim UXD Intensity file, check your mode parameter!";

// The start value 0.0 makes the sum run in double, not float. n must not exceed the size of v.
double Sum(const std::vector<float>& v, int n) { return std::accumulate(v.begin(), v.begin() + n, 0.0); }

TEST(UxdReader, SharedFileMatchesAnIndependentReading)
{
    // Reference: an independent reader's point count and sum of the counts.
    std::ifstream ref(bremtok_test::Fixture("bt86_uxd_sum.txt"));
    // The fixture holds the count first and the sum second. The assertion stops the test if either
    // can't be read, since the comparisons below would otherwise run against zeros.
    int count = 0;
    double sum = 0.0;
    ASSERT_TRUE(ref >> count >> sum);
    Diffraction_Pattern_Type p;
    pt::Read_Pattern_File(Shared_Data("patterns/BT86_.UXD"), p, "socabim");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, count);
    EXPECT_DOUBLE_EQ(Sum(p.Y, p.Num_Points), sum);
    EXPECT_FLOAT_EQ(p.X_Min, 3.0f);
    EXPECT_FLOAT_EQ(p.Step, 0.015592f);
    EXPECT_DOUBLE_EQ(Sum(p.Y, p.Num_Points), 918372.0);
    // Sigma holds variances, and the variance of a plain count is the count itself, so both
    // columns have the same sum.
    EXPECT_DOUBLE_EQ(Sum(p.Sigma, p.Num_Points), 918372.0);
    EXPECT_FLOAT_EQ(p.Y[0], 187.0f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.5406f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], 1.54439f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[2], 0.5f);
    // The last of 2374 points lies 2373 steps after the start: 3 + 2373 x 0.015592 is about
    // 39.9998.
    EXPECT_FLOAT_EQ(p.X_Max, 3.0f + 2373.0f * 0.015592f);
    EXPECT_TRUE(p.Constant_Step);
    // The format name is echoed as the caller wrote it. Lower case here and upper case in the
    // other tests select the same reader.
    EXPECT_EQ(p.Instrument_Text, "  9  - socabim");
    EXPECT_EQ(p.Diffraction_Kind, "xrays_cw");
}

TEST(UxdReader, LayoutsOfTheDataPart)
{
    Work_Dir dir("uxd_layouts");
    struct Case {
        const char* name;
        std::string text;
        std::vector<float> y;
    };
    const std::string head = "_START=10\n_STEPSIZE=0.5\n";
    // After an angle marker the first word of each line is an angle and the rest are counts. In
    // "10;1;2" and "10.5;3;4" the counts 1, 2, 3, 4 therefore land at 10, 10.5, 11 and 11.5. After
    // _COUNTS every word is a count, blank lines are skipped and a shorter last line is accepted.
    const std::vector<Case> cases = {
        // The file's angles are dropped: X comes from the start and the step.
        {"angles", head + "_2THETACOUNTS\n10.0 5\n10.7 6\n11.9 7\n", {5, 6, 7}},
        {"semicolons", head + "_COUNTS\n\n1;2\n3;4\n5\n", {1, 2, 3, 4, 5}},
        {"angle+semicolons", head + "_2THETACOUNTS\n10;1;2\n10.5;3;4\n", {1, 2, 3, 4}},
        {"commas", head + "_COUNTS\n1,2,3\n4,5\n", {1, 2, 3, 4, 5}},
        // A second range ends the data.
        {"ranges", head + "_COUNTS\n1 2\n3\n; range 2\n_COUNTS\n9 9\n", {1, 2, 3}},
        // A long line is read whole, every word of it.
        {"long line", head + "_COUNTS\n" + std::string(140, ' ') + "123456 7\n", {123456, 7}},
    };
    for (const Case& c : cases) {
        const Diffraction_Pattern_Type p = Read_Text("a.uxd", c.text, "SOCABIM");
        ASSERT_FALSE(pt::Patterns_Error) << c.name << Message();
        // This has to be an assertion, because the loop below indexes Y and X up to the expected
        // size.
        ASSERT_EQ(p.Num_Points, static_cast<int>(c.y.size())) << c.name;
        for (std::size_t i = 0; i < c.y.size(); ++i) {
            EXPECT_EQ(p.Y[i], c.y[i]) << c.name << i;
            EXPECT_FLOAT_EQ(p.X[i], 10.0f + 0.5f * static_cast<float>(i)) << c.name;
        }
    }
}

TEST(UxdReader, ABlankForATabKeepsEveryCountAtItsAngle)
{
    Work_Dir dir("uxd_blank_for_tab");
    const bremtok_test::Damaged_Uxd d = bremtok_test::Uxd_With_A_Blank_For_A_Tab(62);
    // This pins the damage to a line holding an angle and a count. Damage elsewhere would let the
    // test pass without trying the case it is named for.
    ASSERT_EQ(d.before, "3.047\t174");
    const auto& points = d.points;
    ASSERT_EQ(points.size(), 2374u);
    const Diffraction_Pattern_Type p = Read_Text("damaged.uxd", d.text, "SOCABIM");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Counts are compared exactly, so one lost or added count shifts all that follow and fails
        // at the first difference. The angle tolerance of 0.006 is under half a step of about
        // 0.0156 degrees, so a neighbouring point can't pass for the right one.
        ASSERT_EQ(p.Y[i], points[i].second) << i;
        ASSERT_NEAR(p.X[i], points[i].first, 6e-3) << i;  // the file's column is rounded
    }
    EXPECT_NEAR(p.X_Max, 40.0, 6e-3);
}

TEST(UxdReader, DamagedDataLines)
{
    Work_Dir dir("uxd_damaged");
    const std::string head = "_START=10\n_STEPSIZE=0.5\n_2THETACOUNTS\n";
    const std::string why = " Error on Socabim UXD Intensity file, check your instr parameter!\n => d.uxd, line 5";
    struct Case {
        const char* name;
        std::string data;           // three lines at 10, 10.5 and 11 degrees
        std::vector<float> y;       // the counts at those angles, or none when refused
        std::string message;
    };
    // The separator may change from line to line, but the number of values may not: the first data
    // line sets it. Items are numbered from 1 with the angle included, which makes the count item
    // 2. In "10.5 6 9" the 9 is item 3 and is refused, not taken as another count.
    const std::vector<Case> cases = {
        {"blank for a tab", "10\t5\n10.5 6\n11\t7\n", {5, 6, 7}, ""},
        {"tab for a blank", "10 5\n10.5\t6\n11 7\n", {5, 6, 7}, ""},
        {"blanks about a tab", "10;5\n10.5 \t 6\n11;7\n", {5, 6, 7}, ""},
        {"NaN after a blank", "10\t5\n10.5 nan\n11\t7\n", {}, why + ", item 2 (count): \"nan\" is not a finite number"},
        {"NaN after a tab", "10\t5\n10.5\tnan\n11\t7\n", {}, why + ", item 2 (count): \"nan\" is not a finite number"},
        // A word where a count stands is no end of the data: the counts after it would be lost.
        {"word for a count", "10 5\n10.5 x\n11 7\n", {}, why + ", item 2 (count): \"x\" is not a number"},
        {"word in a separated line", "10;5\n10.5;x\n11;7\n", {}, why + ", item 2 (count): \"x\" is not a number"},
        {"missing count", "10\t5\n10.5\n11\t7\n", {}, why + ": \"10.5\" ends before item 2 (count)"},
        {"extra count", "10 5\n10.5 6 9\n11 7\n", {}, why + ", item 3: \"9\" stands past the 2 values of the first data line"},
    };
    for (const Case& c : cases) {
        const Diffraction_Pattern_Type p = Read_Text("d.uxd", head + c.data, "SOCABIM");
        // A refused file is judged by the error flag and the exact message, and its pattern is not
        // looked at.
        if (!c.message.empty()) {
            EXPECT_TRUE(pt::Patterns_Error) << c.name;
            EXPECT_EQ(Message(), c.message) << c.name;
            continue;
        }
        ASSERT_FALSE(pt::Patterns_Error) << c.name << Message();
        ASSERT_EQ(p.Num_Points, static_cast<int>(c.y.size())) << c.name;
        for (std::size_t i = 0; i < c.y.size(); ++i) {
            EXPECT_EQ(p.Y[i], c.y[i]) << c.name << i;
            EXPECT_FLOAT_EQ(p.X[i], 10.0f + 0.5f * static_cast<float>(i)) << c.name;
        }
    }
}

TEST(UxdReader, MoreCountsThanAnnouncedAreKept)
{
    Work_Dir dir("uxd_grow");
    // _STEPCOUNT announces 3 and the loop writes 4000 counts, so the reader's storage has to grow
    // far past the announced size without losing points or stopping early.
    std::string text = "_START=10\n_STEPSIZE=0.02\n_STEPCOUNT=3\n_COUNTS\n";
    for (int i = 1; i <= 4000; ++i) text += std::to_string(i) + "\n";
    const Diffraction_Pattern_Type p = Read_Text("g.uxd", text, "SOCABIM");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 4000);
    // The end of the range must follow the counts found, not those announced: 10 + 3999 x 0.02 =
    // 89.98, where three points would end at 10.04.
    EXPECT_FLOAT_EQ(p.X_Max, 10.0f + 3999.0f * 0.02f);
    EXPECT_FLOAT_EQ(p.Y_Max, 4000.0f);
    EXPECT_FLOAT_EQ(p.Y_Min, 1.0f);
}

TEST(UxdReader, CountRatesAndTheirTime)
{
    Work_Dir dir("uxd_cps");
    Diffraction_Pattern_Type p = Read_Text("c.uxd", "_START=1\n_STEPSIZE=1\n_STEPTIME=2\n_CPS\n50 -8\n", "SOCABIM");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // The variance of a rate is its magnitude divided by the step time: 50/2 = 25 and |-8|/2 = 4.
    // Taking the magnitude keeps the variance of a negative rate positive.
    EXPECT_FLOAT_EQ(p.Sigma[0], 25.0f);
    EXPECT_FLOAT_EQ(p.Sigma[1], 4.0f);
    // No step time: no variances can be given.
    p = Read_Text("c.uxd", "_START=1\n_STEPSIZE=1\n_CPS\n50\n", "SOCABIM");
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(Message(), Uxd_Instr);
}

TEST(UxdReader, Refusals)
{
    Work_Dir dir("uxd_refusals");
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text lacks or spoils one thing: the data marker, the start value, the step, or the
    // counts after the marker. A step of 0.000001 is treated like a missing one, while the
    // slightly larger 0.0000011 further down is accepted.
    const std::vector<Case> cases = {
        {"_START=1\n_STEPSIZE=1\n", Uxd_Mode},
        {"_START=abc\n_STEPSIZE=1\n_COUNTS\n1\n",
         " Error on Socabim UXD Intensity file, check your mode parameter!\n => r.uxd, line 1, item 1 (_START): \"abc\" is not a number"},
        {"_START=1\n_COUNTS\n1\n", " Error in Intensity file, Number of points negative or zero!"},
        {"_START=1\n_STEPSIZE=0.000001\n_COUNTS\n1\n", " Error in Intensity file, Number of points negative or zero!"},
        {"_START=1\n_STEPSIZE=1\n_COUNTS\n", Uxd_Instr},
        {"_START=1\n_STEPSIZE=1\n_COUNTS=\n\n", Uxd_Instr},
    };
    for (const Case& c : cases) {
        Read_Text("r.uxd", c.text, "SOCABIM");
        EXPECT_TRUE(pt::Patterns_Error) << c.text;
        EXPECT_EQ(Message(), c.message) << c.text;
    }
    // A tiny step without a count allocates nothing before the data.
    const Diffraction_Pattern_Type p = Read_Text("t.uxd", "_START=1\n_STEPSIZE=0.0000011\n_COUNTS\n4 5\n", "SOCABIM");
    // The readings before this one failed, so a clear flag here also shows that each new reading
    // resets the error state.
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 2);
    EXPECT_LE(p.Y.size(), 2u);
}

std::string Time_File(const std::vector<std::pair<float, float>>& pairs, float start, float step, float end)
{
    std::string s = "time-variable title\nskip\nskip\nskip\n";
    s += halvane::io::Format("(3f10.3)", {start, step, end}) + "\n";
    std::string rec;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        rec += halvane::io::Format("(f6.0,f10.0)", {pairs[i].first, pairs[i].second});
        // A record takes five pairs of 6 + 10 columns, 80 in all. The second condition writes out
        // a last record that is not full; without it three pairs would never reach the file.
        if (i % 5 == 4 || i + 1 == pairs.size()) {
            s += rec + "\n";
            rec.clear();
        }
    }
    return s;
}

TEST(TimeVariableReader, CountsNormalisedToTheMeanTime)
{
    Work_Dir dir("time_var");
    const Diffraction_Pattern_Type p =
        Read_Text("t.dat", Time_File({{1, 10}, {2, 10}, {3, 30}}, 5.0f, 0.5f, 6.0f), "TIMEVARIABLE");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Title, "time-variable title");
    ASSERT_EQ(p.Num_Points, 3);
    // The mean time is (1 + 2 + 3)/3 = 2, and each count is scaled by the mean over its own time:
    // 10 x 2/1 = 20, 10 x 2/2 = 10, 30 x 2/3 = 20. The variances take the scaled values.
    const std::vector<float> y = {20, 10, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p.Y[i], y[i]);
        EXPECT_FLOAT_EQ(p.Sigma[i], y[i]);
        EXPECT_FLOAT_EQ(p.X[i], 5.0f + 0.5f * static_cast<float>(i));
    }
    EXPECT_EQ(p.Instrument_Text, " 11  - TIMEVARIABLE");
}

TEST(TimeVariableReader, Refusals)
{
    Work_Dir dir("time_var_bad");
    const std::string instr = " Error in  Intensity file, check your instr parameter!";
    const std::string no_count = instr + "\n => t.dat, line 5: the range gives no count of points the file can hold";
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Time_File({{1, 10}, {0, 10}, {3, 30}}, 5.0f, 0.5f, 6.0f), " Zero time in *.DAT"},
        {Time_File({{1, 10}}, 5.0f, 0.0f, 6.0f), no_count},        // step 0: no finite count
        {Time_File({{1, 10}}, 5.0f, 1.0e-6f, 100.0f), no_count},   // more points than the file holds
        // Two records announced, one given.
        {Time_File({{1, 10}}, 6.0f, 0.5f, 8.5f), instr + "\n => t.dat, line 6: \"1.       10.\" ends before item 3 (counting time)"},
        {Time_File({{1, 10}}, 6.0f, 0.5f, 4.0f), no_count},        // count below one
        {"title\n1\n2\n", instr + "\n => t.dat, line 4: the file ends before this line, which its format gives"},
    };
    for (const Case& c : cases) {
        Read_Text("t.dat", c.text, "TIMEVARIABLE");
        EXPECT_TRUE(pt::Patterns_Error) << c.text;
        EXPECT_EQ(Message(), c.message) << c.text;
    }
}

Diffraction_Pattern_Type Steps_5_To_30()
{
    Diffraction_Pattern_Type p;
    pt::Allocate_Diffraction_Pattern(p, 6);
    for (int i = 0; i < 6; ++i) p.X[static_cast<std::size_t>(i)] = 5.0f + 5.0f * static_cast<float>(i);
    p.X_Min = 5.0f;
    p.X_Max = 30.0f;
    p.Step = 5.0f;
    p.Constant_Step = true;
    // -7 is a marker that none of the backgrounds computed below can reach, so a point still
    // holding it was not written.
    std::fill(p.Background.begin(), p.Background.end(), -7.0f);
    return p;
}

TEST(BackgroundFromPoints, HeldLeftCarriedRight)
{
    // Without a constant step the search puts the first point's x in the interval below it,
    // so the first pattern point is extrapolated.
    for (bool constant : {true, false}) {
        Diffraction_Pattern_Type p = Steps_5_To_30();
        p.Constant_Step = constant;
        // Two points are given and a third slot is left spare. The call raises n to 3, so both
        // vectors need room for one point more than the caller fills in.
        std::vector<float> x = {10, 20, 0}, y = {1, 3, 0};
        int n = 2;
        pt::Set_Background_From_Points(p, y, x, n);
        EXPECT_EQ(n, 3);
        // At 15 the value is halfway between 1 and 3, and after 20 it stays at 3. The last pattern
        // point is not written and keeps -7. Without a constant step the first point continues the
        // slope of 0.2 per degree: 1 - 5 x 0.2 = 0.
        const std::vector<float> expect = {constant ? 1.0f : 0.0f, 1, 2, 3, 3, -7};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(p.Background[i], expect[i]) << i << constant;
    }
}

TEST(BackgroundFromPoints, PointsPastThePatternStayInside)
{
    Diffraction_Pattern_Type p = Steps_5_To_30();
    std::vector<float> x = {100, 200, 0}, y = {4, 5, 0};
    int n = 2;
    pt::Set_Background_From_Points(p, y, x, n);
    EXPECT_EQ(p.Background.size(), 6u);
    // Both points lie beyond 30, so the pattern is wholly to the left of the first one and takes
    // its value, 4. The loop leaves out the last pattern point, which the call does not set in the
    // test above.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(p.Background[static_cast<std::size_t>(i)], 4.0f);
    // With no points there is nothing to add to, and n stays 0 instead of growing by one.
    n = 0;
    pt::Set_Background_From_Points(p, y, x, n);
    EXPECT_EQ(n, 0);
}

}  // namespace
