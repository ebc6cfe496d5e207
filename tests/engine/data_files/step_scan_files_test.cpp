// Step-scan data files: real two-axis and DMC files against an independent reading, and the rules of each format.
#include "refinement/engine/data_files/step_scan_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Dat_Stop_Text;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Format_Error_Line;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Reference_Values;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace {

// The reference file is read once, on the first call, and the table stays for every later test in
// this program. A key that is not in it makes at() throw, so a misspelt key fails the test instead
// of giving 0.
double Ref(const std::string& key)
{
    static const auto values = Reference_Values(Pattern_Fixture("pattern_reference.txt"));
    return values.at(key);
}

// The pairs are counted from 0 while the pattern arrays are counted from 1, so point i is compared
// with entry i - 1, plus any points left out at the start.
std::vector<std::pair<double, double>> Columns(const std::string& name)
{
    return bremtok_test::Xy_Columns(Pattern_Fixture(name));
}

// The content goes under the name "data.dat", and the expected stop messages below quote that
// name. max_point is the point capacity of the job, lowered in the tests of the "Program can
// handle" message.
Job_Model& File_Job(const std::string& content, Integer ins, Integer max_point = 8000)
{
    return File_Pattern_Job("data", ".dat", content, ins, max_point);
}

// Builds a block of rising whole numbers, each with a closing point and right-aligned in its
// column. Counts(21, 100, 10, 8) gives "    100." to "    120." on three lines of 10, 10 and 1
// values.
std::string Counts(int count, int first, int per_line, int width)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        std::string v = std::to_string(first + i) + ".";
        // The padding is worked out as a signed number and held at 0 or above. Without that, a
        // number wider than its column would turn a negative length into a huge unsigned one.
        s += std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(v.size()))), ' ') + v;
        // The last value closes its line even when the line is not full, and a count that is a
        // multiple of per_line still gets a single line end, so no empty line appears before the
        // next block.
        if ((i + 1) % per_line == 0 || i + 1 == count) s += "\n";
    }
    return s;
}

}  // namespace

TEST(StepScanFiles, RealTwoAxisFileWithSigmas)
{
    Work_Dir dir("ss_d1a");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("D1A5"), ".dat", 5);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    // The scan starts at -10 degrees: its 100 points below 0 are left out, the rest kept as read.
    const Integer below = 100;
    // The reference describes the whole scan, so the points left out are taken off its count
    // before the comparison.
    ASSERT_EQ(p.NPTS(1), static_cast<Integer>(Ref("D1A5.npts")) - below);
    EXPECT_EQ(p.Constant_Step(1), 1);
    // The first kept angle is -10 + 100 * 0.1 = 0. Close to zero a comparison in units of float
    // rounding would be far too strict, so an absolute tolerance is used here.
    EXPECT_NEAR(p.Thmin(1), Ref("D1A5.thmin") + below * Ref("D1A5.step"), 2e-4);
    EXPECT_FLOAT_EQ(p.Step(1), Ref("D1A5.step"));
    EXPECT_FLOAT_EQ(p.Thmax(1), Ref("D1A5.thmax"));
    EXPECT_FLOAT_EQ(p.TSAMP(1), Ref("D1A5.tsamp"));
    EXPECT_NE(cap.text().find(" => Pattern 1: the 100 points below 0 degrees 2theta are left out\n"), std::string::npos);
    const auto xy = Columns("D1A5.xy");
    // The reference columns still hold the points below 0. Point 1 therefore belongs to entry 100,
    // which is the shift applied in the loop.
    ASSERT_EQ(xy.size(), static_cast<std::size_t>(p.NPTS(1) + below));
    for (Integer i = 1; i <= p.NPTS(1); ++i) {
        const auto& [x, y] = xy[static_cast<std::size_t>(i - 1 + below)];
        // The ASSERT forms end the test at the first wrong point, so one shifted array does not
        // print more than a thousand failures.
        ASSERT_NEAR(pt.TXV(i, 1), x, 2e-4) << i;
        ASSERT_FLOAT_EQ(pt.Y(i, 1), std::max(y, 1.0e-4)) << i;  // a zero count is raised to 1e-4
    }
    EXPECT_NEAR(p.Data_Norm_Factor(1), Ref("D1A5.cnorm"), 1e-5 * Ref("D1A5.cnorm"));
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find(" -> Heading of input data:\n\n   -> D1A5 Title: 1.9114 A"), std::string::npos);
    // The heading reports the scan as the file gives it, before the points below 0 go: from -10 to
    // 157.9 by 0.1 is 1679 steps, hence 1680 points.
    EXPECT_NE(
        listing.find("   -> NPTS:  1680 Temperature (Sample & Regul):    -1.00  100.02\n"
                     "   -> THMIN,STEP,THMAX,MONITs:    -10.00000     0.10000   157.89999    100000.0         0.0\n"
                     "   -> Standard deviations of Yi read from file \n\n"),
        std::string::npos)
        << listing;
}

// Without sigmas the variance is the count times a factor from the two monitors, and the listing
// must name the rule that was used. With sigmas it is their square. The last checks cover files
// that are cut short or too long for the job.
TEST(StepScanFiles, TwoAxisVariancesWithoutSigmas)
{
    Work_Dir dir("ss_two_axis");
    struct Case {
        const char* monitors;
        float cnorm;
        const char* message;
    };
    // In the first case the factor is 2000 / 1000 = 2, so the third count, 30, gets variance 60.
    // In the second the ratio would be 1 / 5000, but it is not applied: the factor stays 1 and the
    // variance stays 30.
    const Case cases[] = {
        {"2000.0 1000.0", 2.0f, "   -> Standard deviations of Yi assumed SQRT(Yi*Cnorm/Monitor) \n\n"},
        {"1.0 5000.0", 1.0f, "   -> Standard deviations of Yi assumed SQRT(Yi) \n\n"},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        // The comment line stands between the three heading lines and the line of numbers. It must
        // not be taken for that line, yet it must still be copied to the listing. The fourth
        // number, 0, says that no sigmas follow the counts.
        Job_Model& m = File_Job(std::string("title\nline 2\nline 3\n  ! a comment\n3 295.0 300.0 0 ") + c.monitors +
                                    "\n10.0 0.5 11.0\n10 20 30\n",
                                5);
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), c.cnorm);
        EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 30.0f * c.cnorm);
        EXPECT_FLOAT_EQ(m.Points.TXV(3, 1), 11.0f);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find(c.message), std::string::npos) << listing;
        EXPECT_NE(listing.find("   -> ! a comment"), std::string::npos);
    }
    // Sigmas given: a zero sigma gives variance 1, a zero count becomes 1e-4 before the ratio.
    Console_Capture cap;
    // The fourth number is 1 here, so a line of sigmas follows the counts: 0 and 16 with sigmas 3
    // and 0.
    Job_Model& m = File_Job("t\n2\n3\n2 10.0 10.0 1 0 0\n1.0 1.0 2.0\n0 16\n3.0 0.0\n", 5);
    Read_Pattern_Data(1);
    EXPECT_FLOAT_EQ(m.Points.Y(1, 1), 1.0e-4f);
    EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 9.0f);
    EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 1.0f);
    // With sigmas the factor is the mean of variance over intensity: (9 / 0.0001 + 1 / 16) / 2 =
    // 45000.03. The raised zero count keeps the first ratio finite and also dominates the result.
    EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), (9.0f / 1.0e-4f + 1.0f / 16.0f) / 2.0f);
    // A missing heading or value is the format error.
    EXPECT_NE(Dat_Stop_Text("t\n2\n", 5).find(Format_Error_Line), std::string::npos);
    // Both counts are there but the second sigma is not, so the end of the file falls inside the
    // sigma block.
    EXPECT_NE(Dat_Stop_Text("t\n2\n3\n2 10.0 10.0 1 0 0\n1.0 1.0 2.0\n5 16\n3.0\n", 5).find(Format_Error_Line),
              std::string::npos);
    // The file itself is complete with 9 points; only the capacity of 8 given as the last argument
    // makes it stop.
    EXPECT_NE(Dat_Stop_Text("t\n2\n3\n9 10.0 10.0 0 0 0\n1.0 1.0 9.0\n1 2 3 4 5 6 7 8 9\n", 5, 8)
                  .find(" => Program can handle 8 points, 9 points were input"),
              std::string::npos);
}

// The DMC layout gives no point count of its own in the range line, so count, start, step and end
// are each held against the reference before any point is compared.
TEST(StepScanFiles, RealDmcFile)
{
    Work_Dir dir("ss_dmc");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("PSI_DMC"), ".dat", 8);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), static_cast<Integer>(Ref("DMC.npts")));
    EXPECT_FLOAT_EQ(p.Thmin(1), Ref("DMC.thmin"));
    EXPECT_FLOAT_EQ(p.Step(1), Ref("DMC.step"));
    EXPECT_FLOAT_EQ(p.Thmax(1), Ref("DMC.thmax"));
    const auto xy = Columns("PSI_DMC.xy");
    ASSERT_EQ(xy.size(), static_cast<std::size_t>(p.NPTS(1)));
    // The reference columns hold only angle and intensity. The variances are therefore checked
    // through their sum, gathered in double so that adding many float values does not use up the
    // narrow tolerance.
    double var_sum = 0.0;
    for (Integer i = 1; i <= p.NPTS(1); ++i) {
        ASSERT_NEAR(pt.TXV(i, 1), xy[static_cast<std::size_t>(i - 1)].first, 1e-3) << i;
        ASSERT_FLOAT_EQ(pt.Y(i, 1), xy[static_cast<std::size_t>(i - 1)].second) << i;
        var_sum += pt.VAR(i, 1);
    }
    EXPECT_NEAR(var_sum, Ref("DMC.var_sum"), 1e-6 * Ref("DMC.var_sum"));
    EXPECT_NEAR(p.Data_Norm_Factor(1), Ref("DMC.cnorm"), 1e-5 * Ref("DMC.cnorm"));
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find(" -> Heading of input data:\n\n   -> HRPT, NdNi4MgDx_V_HI,a4=3.0,N18 "), std::string::npos);
    EXPECT_NE(listing.find("   -> lambda=  1.49400, T=   0.000"), std::string::npos);
}

TEST(StepScanFiles, DmcRoundingAndShortFiles)
{
    Work_Dir dir("ss_dmc_rules");
    // 20.6 + 1.005 gives 21 points (1.5 would give 22); the title's TSAMP is taken.
    {
        Console_Capture cap;
        // The first block holds the intensities and the second the sigmas: point 21 has intensity
        // 100 + 20 = 120 and sigma 21, hence variance 441. The end, 12.06, lies off the grid of
        // steps on purpose, because that is where the rounding constant decides the count.
        Job_Model& m =
            File_Job("run TSAMP 4.2\nsecond\n10.0 0.1 12.06\n" + Counts(21, 100, 10, 8) + Counts(21, 1, 10, 8), 8);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 21);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 4.2f);
        EXPECT_FLOAT_EQ(m.Points.Y(21, 1), 120.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(21, 1), 441.0f);
    }
    // Fewer than 20 points, or a file that ends inside either block, is the format error.
    EXPECT_NE(
        Dat_Stop_Text("t\n2\n10.0 0.1 11.0\n" + Counts(11, 1, 10, 8) + Counts(11, 1, 10, 8), 8).find(Format_Error_Line),
        std::string::npos);
    // Here the sigma block is absent altogether; in the next case it breaks off after 15 of its 21
    // values.
    EXPECT_NE(Dat_Stop_Text("t\n2\n10.0 0.1 12.06\n" + Counts(21, 1, 10, 8), 8).find(Format_Error_Line),
              std::string::npos);
    EXPECT_NE(Dat_Stop_Text("t\n2\n10.0 0.1 12.06\n" + Counts(21, 1, 10, 8) + Counts(15, 1, 10, 8), 8)
                  .find(Format_Error_Line),
              std::string::npos);
    // A step of 0 cannot give a point count, and it has its own message instead of the general
    // format error.
    EXPECT_NE(Dat_Stop_Text("t\n2\n10.0 0.0 12.06\n", 8).find("gives no point"), std::string::npos);
}

// Both patterns name the same file, and the second read goes on where the first one ended. The
// calls must therefore follow the order of the sets in the file.
TEST(StepScanFiles, TwoDmcSetsFromOneOpenFile)
{
    Work_Dir dir("ss_dmc_two");
    Console_Capture cap;
    const std::string set1 = "first TSAMP 10\nsecond\n10.0 0.1 12.06\n" + Counts(21, 100, 10, 8) + Counts(21, 1, 10, 8);
    const std::string set2 = "again TSAMP 20\nsecond\n5.0 0.5 15.0\n" + Counts(21, 300, 10, 8) + Counts(21, 2, 10, 8);
    bremtok_test::Write_File("two.dat", set1 + set2);
    Job_Model& m = Pattern_Job(2);
    Use_Data_File(1, "two", ".dat", 8);
    Use_Data_File(2, "two", ".dat", 8);
    Read_Pattern_Data(1);
    // The file stays open after pattern 1 because pattern 2 still needs it, and it is closed once
    // the last pattern using it has been read. Closing it earlier would make pattern 2 start again
    // at the first set.
    EXPECT_TRUE(m.Setup_Work.Data_File_Open);
    Read_Pattern_Data(2);
    EXPECT_FALSE(m.Setup_Work.Data_File_Open);
    EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 10.0f);
    EXPECT_FLOAT_EQ(m.Patterns.TSAMP(2), 20.0f);
    ASSERT_EQ(m.Patterns.NPTS(2), 21);
    // Checked after the second read, so it also shows that filling column 2 left the points of
    // pattern 1 alone.
    EXPECT_FLOAT_EQ(m.Points.Y(21, 1), 120.0f);
    EXPECT_FLOAT_EQ(m.Points.Y(1, 2), 300.0f);
    // The second set starts its sigmas at 2, so point 21 has sigma 22. Its angle is 5 + 20 * 0.5 =
    // 15.
    EXPECT_FLOAT_EQ(m.Points.VAR(21, 2), 22.0f * 22.0f);
    EXPECT_FLOAT_EQ(m.Points.TXV(21, 2), 15.0f);
}

TEST(StepScanFiles, FreeFormatRangeLine)
{
    Work_Dir dir("ss_free");
    // Seven plain lines and two comment lines. Comments do not count towards the heading lines
    // allowed before the range line, so this is the longest heading accepted; one more plain line,
    // as in the first stop below, is the format error.
    const std::string seven = "a\nb\n! comment\nc\nd\n# comment\ne\nf\ng\n";
    {
        Console_Capture cap;
        // From 0 to 2 by 0.5 is 5 points, spread over two lines with blanks and a comma as
        // separators. With no sigmas in this format the variance equals the count.
        Job_Model& m = File_Job(seven + "0.0 0.5 2.0 TSAMP 295.5\n1 2 3\n4,5\n", 0);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 5);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 295.5f);
        EXPECT_FLOAT_EQ(m.Points.VAR(5, 1), 5.0f);
        EXPECT_FLOAT_EQ(m.Points.TXV(5, 1), 2.0f);
    }
    {
        Console_Capture cap;
        // A TSAMP word without a readable number leaves the temperature at 0 and does not stop the
        // reading.
        Job_Model& m = File_Job("0.0 0.05 100.0 TSAMP abc\n" + Counts(2001, 1, 10, 8), 0);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 2001);
        EXPECT_EQ(m.Patterns.TSAMP(1), 0.0f);
    }
    {
        // The BANK line: bank and count from columns 5-41, start and step from 47-90.
        Console_Capture cap;
        std::string bank = "BANK 3 4";
        // Padding to 46 characters puts the start angle exactly in column 47; a shorter or longer
        // line would shift the fixed columns.
        bank.resize(46, ' ');
        Job_Model& m = File_Job(bank + "5.0 0.25 9 9 9\n1 2 3 4\n", 0);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 4);
        EXPECT_EQ(m.Setup_Work.Data_Set_Number, 3);
        // The end comes from the count: 5 + 3 * 0.25 = 5.75. The three 9s after the step do not
        // change it.
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 5.75f);
    }
    EXPECT_NE(Dat_Stop_Text("h\n" + seven + "0 1 2\n1 2 3\n", 0).find(Format_Error_Line), std::string::npos);
    EXPECT_NE(Dat_Stop_Text("! only comments\n", 0).find(" End of file *.DAT (file data.dat)\n"), std::string::npos);
    // The range asks for five points and the file holds three.
    EXPECT_NE(Dat_Stop_Text("0 1 4\n1 2 3\n", 0).find(Format_Error_Line), std::string::npos);
    // From 0 to 100 by 1 is 101 points. No counts follow the range line, so the capacity must be
    // checked before the first count is read, or the stop would be about the end of the file.
    const std::string many = Dat_Stop_Text("0 1 100\n", 0, 50);
    EXPECT_NE(many.find(" => Program can handle 50 points, 101 points were input"), std::string::npos) << many;
    EXPECT_NE(many.find(" Too many points\n"), std::string::npos);
}

// Each point is a pair, counting time first and count second. Intensities are brought to the mean
// time of the scan so that points measured for different times can be compared.
TEST(StepScanFiles, VariableTimeCollection)
{
    Work_Dir dir("ss_time");
    {
        Console_Capture cap;
        // The mean time is (10 + 20) / 2 = 15, so the intensities become 100 * 15 / 10 = 150 and
        // 100 * 15 / 20 = 75. The variance is the normalised intensity itself.
        Job_Model& m = File_Job("title TSAMP 10\n2\n3\n4\n1.0 1.0 2.0\n    10       100    20       100\n", 11);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 2);
        EXPECT_FLOAT_EQ(m.Points.Y(1, 1), 150.0f);  // normalised to the mean time 15
        EXPECT_FLOAT_EQ(m.Points.Y(2, 1), 75.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 75.0f);
        EXPECT_EQ(m.Points.BK(1, 1), 0.0f);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 10.0f);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find("   -> THMIN,STEP,THMAX, NPTS:     1.0000    1.0000    2.0000       2\n"),
                  std::string::npos);
        EXPECT_NE(listing.find(" => Variable time data collection, Normalizing Time:    15.0000"), std::string::npos);
    }
    // The time of a point is a divisor, so a zero in the second pair stops the reading. The
    // negative instrument number reaches the same check.
    EXPECT_NE(
        Dat_Stop_Text("t\n2\n3\n4\n1.0 1.0 2.0\n    10       100     0       100\n", -11).find(" Zero time in *.DAT (file data.dat)\n"),
        std::string::npos);
    EXPECT_NE(Dat_Stop_Text("t\n2\n3\n4\n1.0 1.0 3.0\n", 11).find(Format_Error_Line), std::string::npos);
}
