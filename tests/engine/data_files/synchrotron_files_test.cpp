// Synchrotron and V6 formats: generated files against their references, the multi-set normalisation and the refusals.
#include "refinement/engine/data_files/synchrotron_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/pattern_reference.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Dat_Stop_Text;
using bremtok_test::Expect_Reference_Pattern;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Format_Error_Line;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace io = halvane::io;

namespace {

// A set line and its points, one a line, in the layout of the date code.
std::string Multi_Set(const std::string& code, const std::vector<std::array<float, 6>>& sets,
                      const std::vector<std::pair<float, float>>& counts_monitors)
{
    // The code takes the first five characters and the title follows without a gap. The next line
    // holds the number of sets, then 1000, the reference monitor that the expected values below
    // rely on.
    std::string s = code + "a multi-set title\n" +
                    io::Format("(i8,f8.0,f10.0)", {static_cast<int>(sets.size()), 1000.0f, 0.0f}) + "\n";
    // k runs on across the sets, so counts_monitors is one flat list. It must hold a pair for each
    // point of each set, including a point repeated where two sets meet.
    std::size_t k = 0;
    for (const auto& set : sets) {
        s += io::Format("(6f8.3)", {set[0], set[1], set[2], set[3], set[4], set[5]}) + "\n";
        // The extra 0.5 guards against a quotient just below a whole number: from 10 to 11 by 0.5
        // gives 2 + 1.5 = 3.5, cut to 3 points.
        const int q = static_cast<int>((set[2] - set[0]) / set[1] + 1.5f);
        for (int i = 0; i < q; ++i, ++k) {
            const auto [c, mon] = counts_monitors[k];
            // AUG86 lines have the monitor first and the count after it, from column 52. Any other
            // code is written with the count first, from column 25, so the unknown code used below
            // still has well-formed lines.
            s += code == "AUG86" ? io::Format("(51x,f10.0,1x,f10.0)", {mon, c})
                                 : io::Format("(24x,f7.0,1x,f7.0)", {c, mon});
            s += "\n";
        }
    }
    return s;
}

}  // namespace

TEST(SynchrotronFiles, GeneratedFiles)
{
    Work_Dir dir("sy_generated");
    // Each generated file is named with the instrument number that selects its reader.
    for (const auto& [name, ins] : {std::pair{"bnbl", 4}, std::pair{"v6", 7}}) {
        Console_Capture cap;
        Job_Model& m = Pattern_Job(1);
        Use_Data_File(1, Pattern_Fixture(std::string("generated/") + name), ".dat", ins);
        Read_Pattern_Data(1);
        Expect_Reference_Pattern(Pattern_Fixture(std::string("generated/") + name + ".dat.ref"), 1);
        // The V6 file carries an angle for each point, so its step is not marked constant; the
        // other format gives only a range.
        EXPECT_EQ(m.Patterns.Constant_Step(1), ins == 7 ? 0 : 1);
    }
}

TEST(SynchrotronFiles, BnblRules)
{
    Work_Dir dir("sy_bnbl");
    // One block is a line of intensities followed by a line of sigmas. Only the first four columns
    // are filled, which is enough for the range from 1 to 4.
    const std::string ten =
        io::Format("(4f8.0)", {50.0f, 0.0f, 0.0f, 70.0f}) + "\n" + io::Format("(4i8)", {40, 0, 30, 20}) + "\n";
    {
        // Zero intensities take the one before; a zero sigma gives variance 1.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("data", ".dat", "1 1 4\n" + ten, 4);
        Read_Pattern_Data(1);
        // The replacement passes along: point 2 takes 50 from point 1, then point 3 takes the 50
        // just put into point 2.
        EXPECT_FLOAT_EQ(m.Points.Y(3, 1), 50.0f);
        EXPECT_FLOAT_EQ(m.Points.Y(4, 1), 70.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 16.0f);  // sigma 40 with one implied decimal
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 1.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 9.0f);
    }
    // 100 points read eleven blocks: ten are too few.
    std::string blocks;
    // The range from 0 to 99 has 100 points, which the ten blocks would just hold at ten a block;
    // the reader still asks for one more.
    for (int b = 0; b < 10; ++b) blocks += ten;
    EXPECT_NE(Dat_Stop_Text("0 1 99\n" + blocks, 4).find(Format_Error_Line), std::string::npos);
    // The lines hold the range's four points: blank columns are a cut line, not zero counts.
    EXPECT_NE(Dat_Stop_Text("1 1 4\n      0.      1.      1.      1.\n      10      10      10      10\n", 4)
                  .find("zero first intensity"),
              std::string::npos);
    // The first intensity is zero here too, but the message must name the cut line, because items
    // 3 and 4 of the range have no columns at all.
    EXPECT_NE(Dat_Stop_Text("1 1 4\n      0.      1.\n      10      10\n", 4).find("data.dat, line 2: \"0.      1.\" ends before item 3 (intensity)"),
              std::string::npos);
}

// Two sets are joined into one pattern, and each count is scaled by counting time and monitor and
// corrected for losses. Both known codes must give the same numbers although their columns differ.
TEST(SynchrotronFiles, MultiSetNormalisation)
{
    Work_Dir dir("sy_multi");
    // The correction for 1000 counts in a time of 1 is 0.9975379, so a count of 1000 becomes about
    // 1002.47 with variance about 1004.94.
    const float f = 1.0f - 2.4621e-6f * 1000.0f;
    for (const std::string code : {"AUG86", "OCT85"}) {
        // t = 1, c = 1000, m - m0 = M0, b = 0: y = 1000 / f, VAR = 1000 / f^2.
        Console_Capture cap;
        // The sets run from 10 to 11 and from 11 to 12, three points each. The fourth pair is the
        // second reading at 11; its odd values, 999 and 0, would show in the results if it were
        // used. The last count is 0 to reach the lower limit of the intensity.
        Job_Model& m = File_Pattern_Job(
            "data", ".dat",
            Multi_Set(code, {{10.0f, 0.5f, 11.0f, 1.0f, 5.0f, 0.0f}, {11.0f, 0.5f, 12.0f, 1.0f, 5.0f, 0.0f}},
                      {{1000, 1005}, {1000, 1005}, {1000, 1005}, {999, 0}, {1000, 1005}, {0.0f, 1005}}),
            -4);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 5) << code;  // the repeated point of the second set counts once
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 10.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 12.0f);
        EXPECT_FLOAT_EQ(m.Points.Y(1, 1), 1000.0f / f);
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 1000.0f / (f * f));
        EXPECT_FLOAT_EQ(m.Points.TXV(5, 1), 12.0f);
        EXPECT_EQ(m.Points.Y(5, 1), 1.0f);  // a normalised intensity below 0.1 counts as 1
        EXPECT_NE(Listing_Text().find("a multi-set title"), std::string::npos);
    }
    // The lines are well formed, so the unknown code alone causes the stop.
    const std::string unknown =
        Dat_Stop_Text(Multi_Set("MAY90", {{10.0f, 0.5f, 10.5f, 1.0f, 5.0f, 0.0f}}, {{1000, 1005}, {1000, 1005}}), -4);
    EXPECT_NE(unknown.find(Format_Error_Line), std::string::npos);
    EXPECT_NE(Dat_Stop_Text("AUG86title\n       0   1000.         0\n", -4).find("data.dat, line 2, item 1 (sets): \"0\" is outside its range 1 or above"),
              std::string::npos);
    // The first monitor reading, 5, equals the offset in the set line. The difference is the
    // divisor of the normalisation, so it must not be zero.
    EXPECT_NE(Dat_Stop_Text(Multi_Set("AUG86", {{10.0f, 0.5f, 10.5f, 1.0f, 5.0f, 0.0f}}, {{1000, 5}, {1000, 1005}}), -4)
                  .find("a monitor equal to its offset"),
              std::string::npos);
    // The fourth value of the set line, the time, is 0 here. The monitor also equals its offset,
    // yet the stop must name the time.
    EXPECT_NE(Dat_Stop_Text(Multi_Set("AUG86", {{10.0f, 0.5f, 10.5f, 0.0f, 5.0f, 0.0f}}, {{1000, 5}, {1000, 1005}}), -4)
                  .find("zero counting time"),
              std::string::npos);
}

TEST(SynchrotronFiles, V6Triples)
{
    Work_Dir dir("sy_v6");
    // Angle, intensity and a third value fill 22 columns, up to five triples a line.
    const std::string triple = "(5(f7.2,1x,f8.1,1x,f5.1))";
    const std::string two = io::Format(triple, {10.0f, 100.0f, 4.0f, 10.07f, 0.0f, 2.0f}) + "\n";
    EXPECT_NE(Dat_Stop_Text("    6  295. t\n" + two, 7).find(Format_Error_Line), std::string::npos);
    // Column 31 is the first one of the second intensity field, so the x makes that number
    // unreadable while the line keeps its length. The case before it announces six points and
    // gives two.
    EXPECT_NE(Dat_Stop_Text("    2  295. t\n" + two.substr(0, 30) + "x" + two.substr(31), 7).find(Format_Error_Line),
              std::string::npos);
    // One point is refused because the step is the difference of the first two angles.
    EXPECT_NE(Dat_Stop_Text("    1  295. t\n" + two, 7).find("data.dat, line 1, item 1 (points): \"1\" is outside its range 2 or more"), std::string::npos);
    Console_Capture cap;
    Job_Model& m = File_Pattern_Job("data", ".dat", "    2  295. t\n" + two, 7);
    Read_Pattern_Data(1);
    // The variance is half the square of the third value: 4 gives 16 / 2 = 8, and 2 gives 4 / 2 =
    // 2.
    EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 8.0f);
    // Floats near 10 are about 1e-6 apart, so the difference 10.07 - 10 carries a rounding error
    // that a strict float comparison with 0.07 would reject.
    EXPECT_NEAR(m.Patterns.Step(1), 0.07f, 1e-6f);  // from the first two abscissae only
    // The zero intensity counts as 0.001, so the factor is (0.08 + 2000) / 2 = 1000.04.
    EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), (8.0f / 100.0f + 2.0f / 0.001f) / 2.0f);
}
