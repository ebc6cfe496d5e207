// Point-by-point files of a pattern at the end of a run, each line written out by hand from its
// layout: background, difference and XYDATA files, the refusal to write over a background this
// run read, the merge of the background, the simulated pattern and the counter-file rescaling.
#include "refinement/engine/output/end_pattern_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <unistd.h>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/base/program.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

std::string Dir(const std::string& name) { return name + "_" + std::to_string(::getpid()); }

// Pads a name to the 512 characters the headings give it. The text must not be longer than that,
// because the unsigned subtraction would wrap round.
std::string Wide(const std::string& s) { return s + std::string(512 - s.size(), ' '); }

// Three points from 10.0 in steps of 0.1, zero shift 0.05.
Job_Model& Three_Points(Integer ppl)
{
    // Every call sets up the job again, so each layout below starts from the same numbers whatever
    // the previous write did.
    Job_Model& m = bremtok_test::Small_Job(3, 4, 0);
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "scan";
    m.Patterns.Ppl(1) = ppl;
    // The shift is subtracted from the positions: the first point at 10.0 is written as 9.95 and
    // the last at 10.2 as 10.15.
    m.Globals.Pattern_Par(1, 1) = 0.05f;
    const float Y[] = {30.0f, 40.0f, 10.0f}, YC[] = {20.0f, 25.4f, 12.0f}, BK[] = {10.4f, 10.5f, -2.5f};
    for (int i = 0; i < 3; ++i) {
        m.Points.Y(i + 1, 1) = Y[i];
        m.Points.YC(i + 1, 1) = YC[i];
        m.Points.BK(i + 1, 1) = BK[i];
        // Variances of 4, 8 and 12 give the sigmas 2.00, 2.83 and 3.46 of the XYDATA file.
        m.Points.VAR(i + 1, 1) = 4.0f * static_cast<float>(i + 1);
    }
    m.Patterns.TSAMP(1) = 295.0f;
    return m;
}

}  // namespace

TEST(EndPatternFiles, BackgroundDifferenceAndXydataLayouts)
{
    Work_Dir dir(Dir("end_pattern_files_layouts"));
    Three_Points(2);
    Write_Pattern_Point_File(1);
    // The background is rounded to whole counts with halves going away from zero: 10.4 gives 10,
    // 10.5 gives 11 and -2.5 gives -3. This heading names the data file "scan", while the
    // difference headings name the job.
    EXPECT_EQ(Read_File("job.bac"), "        9.950000        0.100000       10.150000  Background of: " + Wide("scan") +
                                        "\n      10      11      -3\n");

    // Difference y - b - yc: -0.4, 4.1, 0.5 -> 0, 4, 1 (0.5 away from zero).
    Three_Points(3);
    Write_Pattern_Point_File(1);
    EXPECT_EQ(Read_File("job.bac"), "        9.950000        0.100000       10.150000  Difference of: " + Wide("job") +
                                        "\n       0       4       1\n");

    Job_Model& m = Three_Points(3);
    // Without a constant step the positions cannot be worked out from start and step, so each line
    // carries its own position and the difference is not rounded.
    m.Patterns.Constant_Step(1) = 0;
    Write_Pattern_Point_File(1);
    EXPECT_EQ(Read_File("job.bac"), "!  Difference pattern for : " + Wide("job") +
                                        "\n        9.9500       -0.4000\n       10.0500        4.1000\n"
                                        "       10.1500        0.5000\n");

    Three_Points(4);
    Write_Pattern_Point_File(1);
    // The second column is y - yc, which leaves the background in: 30 - 20 = 10.00, 40 - 25.4 =
    // 14.60 and 10 - 12 = -2.00.
    EXPECT_EQ(Read_File("job.bac"), "XYDATA\nZero-corrected difference pattern + background of:" + Wide("job") +
                                        "\nINTER   1.0  1.0  0      0.100000\nTEMP      295.0000\n"
                                        "2Theta/TOF/E(KeV)     Intensity         Sigma\n" + std::string(45, '-') +
                                        "\n           9.9500         10.00          2.00\n"
                                        "          10.0500         14.60          2.83\n"
                                        "          10.1500         -2.00          3.46\n");
}

TEST(EndPatternFiles, NeverWritesOverABackgroundThisRunRead)
{
    Work_Dir dir(Dir("end_pattern_files_read"));
    bremtok_test::Write_File("job.bac", "background read by the run\n");
    Job_Model& m = Three_Points(2);
    // Ppl 2 would write job.bac, as in the layout test. This flag is what holds it back.
    m.Patterns.Bac_File_Flag(1) = true;
    bremtok_test::Console_Capture console;
    Write_Pattern_Point_File(1);
    EXPECT_EQ(Read_File("job.bac"), "background read by the run\n");
    EXPECT_NE(console.text().find("job.bac was read by this run"), std::string::npos) << console.text();
}

TEST(EndPatternFiles, MergeOfTheBackground)
{
    Job_Model& m = Three_Points(0);
    m.Patterns.Job(1) = 2;  // calculated: the total becomes the observed profile
    const Profile_Limits l = Merge_Background(1);
    EXPECT_FLOAT_EQ(l.Background_Min, -2.5f);
    // The totals are 30.4, 35.9 and 9.5, so 40 can only come from the observed value at point 2,
    // taken before the total overwrites it.
    EXPECT_FLOAT_EQ(l.Profile_Max, 40.0f);  // the observation before it is replaced
    EXPECT_FLOAT_EQ(m.Points.YC(2, 1), 35.9f);
    EXPECT_FLOAT_EQ(m.Points.Y(2, 1), 35.9f);
}

TEST(EndPatternFiles, SimulatedPattern)
{
    Work_Dir dir(Dir("end_pattern_files_sim"));
    // The last position is 10 + 1999 * 0.125 = 259.875, the third number of the heading.
    Job_Model& m = bremtok_test::Small_Job(2000, 4, 0, 16, 10.0f, 0.125f);
    m.Patterns.Data_File_Name(0) = "sim";
    m.Flags.Title = "COMM A simulated pattern";
    for (int i = 1; i <= 2000; ++i) m.Points.Y(i, 1) = i == 1 ? 0.0f : 400.0f;
    // A fixed seed makes the draws repeat, so the statistical limits below do not pass or fail by
    // chance from run to run.
    Simulation_Seed() = {11, 13, 0, 0, 0, 0, 0, 0};
    Write_Simulated_Pattern(1);
    const auto lines = Lines_Of(Read_File("sim.sim"));
    // One heading, then 2000 points at eight to a line.
    ASSERT_EQ(lines.size(), 1u + 250u);
    EXPECT_EQ(lines[0], "       10.000000        0.125000      259.875000   A simulated pattern");
    // A point with zero intensity has to stay zero, since a Poisson law of mean 0 has no other
    // outcome.
    EXPECT_EQ(lines[1].substr(0, 10), "         0");
    double sum = 0, sum2 = 0;
    // The drawn counts are read from Y, where the call leaves them in place of the 400s. Point 1
    // is skipped because its mean is 0.
    for (int i = 2; i <= 2000; ++i) {
        sum += m.Points.Y(i, 1);
        sum2 += m.Points.Y(i, 1) * m.Points.Y(i, 1);
    }
    const double mean = sum / 1999, var = sum2 / 1999 - mean * mean;
    // The limit is four standard errors of the mean: sqrt(400 / 1999) is about 0.45, so about 1.8.
    EXPECT_NEAR(mean, 400.0, 4 * std::sqrt(400.0 / 1999));
    // The sample variance scatters by about 400 * sqrt(2 / 1999), or 12.7, so 60 leaves more than
    // four times that.
    EXPECT_NEAR(var, 400.0, 60.0);  // Poisson: the variance is the mean
}

TEST(EndPatternFiles, CounterFileRescaling)
{
    Work_Dir dir(Dir("end_pattern_files_counter"));
    Job_Model& m = bremtok_test::Small_Job(6, 4, 0);
    m.Patterns.Data_File_Name(1) = "scan";
    for (int i = 1; i <= 6; ++i) m.Points.YC(i, 1) = 100.0f;
    bremtok_test::Console_Capture console;
    EXPECT_FALSE(Rescale_By_Counter_File(1));  // no scan.dat
    EXPECT_NE(console.text().find("scan.dat not found"), std::string::npos);
    EXPECT_FLOAT_EQ(m.Points.YC(1, 1), 100.0f);

    bremtok_test::Write_File("scan.dat", "h1\nh2\nh3\nh4\n 10.0 0.0 10.5\n");
    // A step of 0 gives no number of rows for the range, so the call returns false and leaves the
    // profile alone.
    EXPECT_FALSE(Rescale_By_Counter_File(1));  // step 0
    EXPECT_FLOAT_EQ(m.Points.YC(1, 1), 100.0f);

    // Eight rows announced, six points: counters 1..6 (mean 3.5), counts 10..60.
    bremtok_test::Write_File("scan.dat", "h1\nh2\nh3\nh4\n 10.0 0.1 10.7\n"
                                         "    1.       10.    2.       20.    3.       30.    4.       40.    5.       50.\n"
                                         "    6.       60.    7.       70.    8.       80.\n");
    // The range asks for (10.7 - 10.0) / 0.1 + 1 = 8 rows.
    EXPECT_TRUE(Rescale_By_Counter_File(1));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FLOAT_EQ(m.Points.VAR(i, 1), static_cast<float>(i));
        EXPECT_FLOAT_EQ(m.Points.Y(i, 1), 10.0f * static_cast<float>(i));
        // Each value is scaled by its counter over the mean of the six counters in use, so point 1
        // becomes 28.57 and point 6 becomes 171.43. A mean over all eight rows would be 4.5 and
        // give other values.
        EXPECT_NEAR(m.Points.YC(i, 1), 100.0 * i / 3.5, 1e-4);
    }

    // A damaged pair, or a line the range asks for and the file lacks, stops the run naming it:
    // the profile is never rescaled in part.
    const std::string pairs = "    1.       10.    2.       20.    3.       30.    4.       40.    5.       50.\n";
    const std::pair<std::string, std::string> damaged[] = {
        {pairs + "    6.       6x.\n", "scan.dat, line 7, item 2 (count): \"6x.\" is not a number"},
        {pairs, "scan.dat, line 7: the file ends before this line"},
        {pairs + "   -6.       60.\n", "scan.dat, line 7, item 1 (counting time): \"-6.\" is outside its range 0 or above"},
    };
    for (const auto& [text, said] : damaged) {
        SCOPED_TRACE(said);
        // The successful call above and each earlier case work on the same job, so the profile is
        // set back to 100 before every case.
        for (int i = 1; i <= 6; ++i) m.Points.YC(i, 1) = 100.0f;
        bremtok_test::Write_File("scan.dat", "h1\nh2\nh3\nh4\n 10.0 0.1 10.5\n" + text);
        bremtok_test::Console_Capture stop;
        EXPECT_THROW(Rescale_By_Counter_File(1), halvane::program::Program_Stop);
        EXPECT_NE(stop.text().find(said), std::string::npos) << stop.text();
        // Point 1 has a good pair in all three files. It still reads 100 because the pairs are
        // checked before any value is rescaled.
        EXPECT_FLOAT_EQ(m.Points.YC(1, 1), 100.0f);
    }
}
