// X,Y,sigma reader: comment and XYDATA headings, scaling, sigma rules, interpolation to a constant step, refusals.
#include "refinement/engine/data_files/xydata_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Read_File;
using bremtok_test::Stops;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

Job_Model& Xy_Job(const std::string& content, Integer max_point = 8000)
{
    Job_Model& m = Pattern_Job(1, max_point);
    Write_File("data.xy", content);
    m.Patterns.Data_File_Name(1) = "data";
    m.Patterns.Data_File_Ext(1) = ".xy";
    m.Patterns.Ins(1) = 10;
    m.Patterns.Ste(1) = 1;
    return m;
}

// Exactly six lines, the two with comment marks included. Adding or removing one shifts the line
// numbers expected in RefusedFiles.
const std::string Heading = "XYDATA\nsample\n! one\n# two\nthird\nfourth\n";

}  // namespace

TEST(XydataReader, CommentHeadingAndSigmaColumn)
{
    Work_Dir dir("xy_comments");
    Console_Capture cap;
    // Without XYDATA on the first line, the first six lines are taken as comments, and the
    // temperature is still picked up from the third. The comment and the empty line among the data
    // are passed over and make no points.
    Job_Model& m = Xy_Job("my pattern\nline 2\nsample TSAMP 295.5 K\n4\n5\n6\n"
                          "10.0 100.0 10.0\n! a comment among the data\n10.5 400.0 10.0\n\n11.5 25.0 1.0\n");
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), 3);
    // The spacings are 0.5 and 1.0, so the step is not constant.
    EXPECT_EQ(p.Constant_Step(1), 0);
    EXPECT_FLOAT_EQ(p.TSAMP(1), 295.5f);
    EXPECT_FLOAT_EQ(p.Thmin(1), 10.0f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 11.5f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.75f);  // the mean spacing
    // The third column is a standard deviation and the variance its square: 10 * 10 = 100.
    EXPECT_FLOAT_EQ(pt.VAR(1, 1), 100.0f);
    EXPECT_FLOAT_EQ(pt.VAR(3, 1), 1.0f);
    // The mean of variance over intensity: 100/100, 100/400 and 1/25 add up to 1.29, and a third
    // of that is 0.43.
    EXPECT_FLOAT_EQ(p.Data_Norm_Factor(1), (1.0f + 0.25f + 0.04f) / 3.0f);
    // The spacing used is the last one, 11.5 - 10.5 = 1.0, and not the mean of 0.75.
    EXPECT_FLOAT_EQ(pt.TXV(4, 1), 12.5f);  // one spacing past the last point
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find(" -> No recognizable heading in input data file X,Y,sigma\n"
                           "    First 6 lines are considered as COMMENTS (except for TSAMP keyword)\n"
                           " -> COMMENT: my pattern"),
              std::string::npos);
    EXPECT_NE(listing.find(" -> COMMENT: 6     "), std::string::npos);
}

TEST(XydataReader, XydataHeadingScalesAndTemperature)
{
    Work_Dir dir("xy_heading");
    Console_Capture cap;
    // The INTER line holds the X factor, the Y factor, the interpolation kind and the step; kind 0
    // leaves the points as they are. The heading ends with the line "5", and the three lines after
    // it, one of them plain words, are passed over until the first point.
    Job_Model& m = Xy_Job("XYDATA\nINTER 2.0 10.0 0 0.0\nTEMP 300.0\n!\n#\n5\n!\nnot data\n#\n"
                          "  5.0 10.0\n  5.5 20.0\n  6.0 30.0\n");
    m.Flags.Rpa = 1;
    // Unit 2 has to be open before the read, which writes the temperature record to it while the
    // Rpa flag is set. It is closed again before run.rpa is compared.
    EXPECT_EQ(halvane::io::Open_Unit(2, "run.rpa", {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Read_Pattern_Data(1);
    halvane::io::Close_Unit(2);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), 3);
    // Abscissae are multiplied by 2 and intensities by 10: 5.0 becomes 10, 6.0 becomes 12, and the
    // intensity 20 becomes 200.
    EXPECT_FLOAT_EQ(pt.TXV(1, 1), 10.0f);
    EXPECT_FLOAT_EQ(pt.TXV(3, 1), 12.0f);
    EXPECT_FLOAT_EQ(pt.Y(2, 1), 200.0f);
    // No standard deviations: the variances are the scaled intensities.
    EXPECT_FLOAT_EQ(pt.VAR(2, 1), 200.0f);
    // Each variance equals its intensity here, so the mean of their ratios is 1.
    EXPECT_EQ(p.Data_Norm_Factor(1), 1.0f);
    EXPECT_FLOAT_EQ(p.Step(1), 1.0f);
    EXPECT_FLOAT_EQ(p.TSAMP(1), 300.0f);
    EXPECT_EQ(p.Pattern_Numor(1), 1);
    EXPECT_EQ(m.Setup_Work.Data_Set_Number, 1);
    EXPECT_EQ(Read_File("run.rpa"), "DATT        1   1      300.00\n");
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find(" => Heading of input data file X,Y,sigma\n\n -> INTER 2.0 10.0 0 0.0"), std::string::npos);
    EXPECT_NE(listing.find(" -> Input X-values multiplied internally by       2.0000\n"
                           " -> Input Y & Sigma-values multiplied internally by      10.0000\n"),
              std::string::npos);
}

TEST(XydataReader, PointRules)
{
    Work_Dir dir("xy_rules");
    Console_Capture cap;
    // Factors 0 and -2 are read as 1; three zeros are dropped; a negative intensity is kept with the
    // variance of its sigma, and counted on the console.
    {
        Job_Model& m = Xy_Job("XYDATA\nINTER 0 -2 0 0\n3\n4\n5\n6\n"
                              "1.0 50.0 5.0\n0 0 0\n2.0 -3.0 2.0\n3.0 16.0 0.0\n");
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Setup_Work.X_Factor, 1.0f);
        EXPECT_EQ(m.Setup_Work.fac_y, 1.0f);
        // Four data lines give three points, as the line of zeros is dropped.
        ASSERT_EQ(m.Patterns.NPTS(1), 3);
        EXPECT_FLOAT_EQ(m.Points.Y(2, 1), -3.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 4.0f);
        EXPECT_NE(cap.text().find(" => Pattern 1: 1 points with negative intensity"), std::string::npos) << cap.text();
        // The intensity 16 is not used as the variance here, because other points of the file do
        // have a sigma.
        EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 1.0f);  // sigma 0 among others
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 25.0f);
    }
    // Every sigma 0: the variances are the intensities (their size, at least 1) and the constant is 1.
    {
        Job_Model& m = Xy_Job(Heading + "1 10 0\n2 20 0\n3 30 0\n4 -9 0\n5 0 0\n");
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 30.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(4, 1), 9.0f);
        // The point "5 0 0" is kept, since its abscissa is not zero; its variance is raised from 0
        // to 1.
        EXPECT_FLOAT_EQ(m.Points.VAR(5, 1), 1.0f);
        EXPECT_EQ(m.Patterns.Data_Norm_Factor(1), 1.0f);
    }
    // A time-of-flight window from the resolution file counts only above 1.0.
    for (const float low : {0.5f, 1500.0f}) {
        // The upper limit of 3500 drops the point at 4000 both times. The lower limit of 0.5 is
        // ignored and leaves three points, while 1500 also drops the point at 1000 and leaves two.
        Job_Model& m = Xy_Job(Heading + "1000 10 1\n2000 20 1\n3000 30 1\n4000 40 1\n");
        // The window belongs to the job just built, so it is set after Xy_Job and before the read.
        m.Resolution.Tof_Range_Min(1) = low;
        m.Resolution.Tof_Range_Max(1) = 3500.0f;
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), low > 1.0f ? 2 : 3) << low;
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), low > 1.0f ? 2000.0f : 1000.0f);
    }
}

TEST(XydataReader, InterpolationToConstantStep)
{
    Work_Dir dir("xy_interp");
    Console_Capture cap;
    // A straight line is its own spline: the resampled values lie on it.
    std::string data = "XYDATA\nINTER 1.0 1.0 1 0.05\n3\n4\n5\n6\n";
    // Sigma is the square root of the intensity, so the variances lie on the same straight line
    // and can be checked with the same formula.
    for (int k = 0; k <= 100; ++k) {
        const double x = 10.0 + 0.1 * k;
        data += std::to_string(x) + " " + std::to_string(100.0 + 5.0 * x) + " " + std::to_string(std::sqrt(100.0 + 5.0 * x)) + "\n";
    }
    // The last point lies off the grid of 0.05, so the resampled pattern has to end before it, at
    // 20.0.
    data += "20.013 200.065 14.14443\n";
    Job_Model& m = Xy_Job(data);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), 201);  // 10.013 / 0.05 + 1.05 = 201.31
    EXPECT_EQ(p.Constant_Step(1), 1);
    EXPECT_FLOAT_EQ(p.Step(1), 0.05f);
    // The upper limit is moved to the last resampled point, 10 + 200 * 0.05 = 20.0, and no longer
    // is the 20.013 that was read.
    EXPECT_FLOAT_EQ(p.Thmax(1), 20.0f);
    for (Integer i = 1; i <= 201; ++i) {
        const float x = 10.0f + static_cast<float>(i - 1) * 0.05f;
        ASSERT_FLOAT_EQ(pt.TXV(i, 1), x);
        ASSERT_NEAR(pt.Y(i, 1), 100.0f + 5.0f * x, 2e-3f) << i;
        ASSERT_NEAR(pt.VAR(i, 1), 100.0f + 5.0f * x, 2e-2f) << i;
        ASSERT_EQ(pt.BK(i, 1), 0.0f);
        ASSERT_EQ(pt.YC(i, 1), 0.0f);
    }
    EXPECT_NE(Listing_Text().find(" -> Internal interpolation for constant STEP =  0.05000\n"), std::string::npos);

    // Kind 2: data already at the step keep their values, except that none stays below 1.
    Job_Model& m2 = Xy_Job("XYDATA\nINTER 1 1 2 0.5\n3\n4\n5\n6\n1.0 0.5 0\n1.5 20 0\n2.0 30 0\n2.5 40 0\n");
    Read_Pattern_Data(1);
    // The same count as above: 1.5 / 0.5 + 1.05 = 4.05, cut to 4.
    ASSERT_EQ(m2.Patterns.NPTS(1), 4);
    EXPECT_EQ(m2.Patterns.Constant_Step(1), 1);
    // The intensity 0.5 is raised to 1, while 30 stays as read.
    EXPECT_FLOAT_EQ(m2.Points.Y(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(m2.Points.Y(3, 1), 30.0f);
}

TEST(XydataReader, PublishedThreeColumnFile)
{
    Work_Dir dir("xy_published");
    Console_Capture cap;
    const std::string published = Read_File(std::string(BREMTOK_FIXTURES) + "/with_sigma.txt");
    // As it is, the file is too short for the six comment lines of a file without heading.
    Xy_Job(published);
    EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); }));
    EXPECT_NE(cap.text().find("data.xy, line 4: the X,Y,sigma data file ends before this line of its heading"), std::string::npos) << cap.text();
    // Behind a heading its tab-separated sigma column reads.
    Job_Model& m = Xy_Job(Heading + published);
    Read_Pattern_Data(1);
    ASSERT_EQ(m.Patterns.NPTS(1), 3);
    EXPECT_FLOAT_EQ(m.Points.TXV(2, 1), 20.02f);
    EXPECT_FLOAT_EQ(m.Points.Y(2, 1), 39.0f);
    // Variances are squared sigmas: 0.25 stands for a sigma of 0.5, and 0.01 for one of 0.1.
    EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 0.01f);
    // Floats near 20 lie about 2e-6 apart, so a step obtained by subtracting abscissae cannot be
    // expected to equal 0.02 exactly.
    EXPECT_NEAR(m.Patterns.Step(1), 0.02f, 1e-6f);
}

TEST(XydataReader, RefusedFiles)
{
    Work_Dir dir("xy_refused");
    struct Case {
        const char* what;
        std::string content;
        std::string message;
        // Lowered just for the two cases on the number of points: four points read against a limit
        // of 3, and a step of 0.001 over a range of 1, about 1001 points, against a limit of 50.
        Integer max_point = 8000;
    };
    const Case cases[] = {
        {"empty file", "", "data.xy, line 1: the X,Y,sigma data file ends before this line of its heading"},
        {"heading only", "XYDATA\n1\n2\n3\n4\n5\n", "data.xy, line 7: the X,Y,sigma data file ends before this line, holding no data point"},
        {"comments only", "1\n2\n3\n4\n5\n6\n", "fewer than two data points"},
        {"one point", Heading + "1 2 3\n", "fewer than two data points"},
        {"abscissa going back", Heading + "1 2 3\n2 2 3\n1.5 2 3\n", "the abscissa does not increase at line 9"},
        {"repeated abscissa", Heading + "1 2 3\n1 2 3\n", "the abscissa does not increase at line 8"},
        {"bad number", Heading + "1 2 3\n2 x 3\n", "data.xy, line 8, item 2 (intensity): \"x\" is not a number\n Program interrupted"},
        {"overflowing value", Heading + "1 2 3\n1e39 2 3\n",
         "data.xy, line 8, item 1 (abscissa): \"1e39\" is past the range of a real"},
        {"sigma past 2^31", Heading + "1 2 3\n2 2 2147483648\n", "data.xy, line 8, item 3 (sigma): \"2147483648\" is too large"},
        {"intensity past 2^31", Heading + "1 2 3\n2 -2147483648 3\n", "data.xy, line 8, item 2 (intensity): \"-2147483648\" is too large"},
        {"negative sigma", Heading + "1 2 3\n2 2 -5.0\n", "data.xy, line 8, item 3 (sigma): \"-5.0\" is negative"},
        // A line of columns refuses a value past its last (the fourth was once dropped).
        {"value past the columns", Heading + "1 2 3\n2 2 3 4\n", "data.xy, line 8, item 4: \"4\" stands past the 3 values a point holds"},
        {"four columns", Heading + "1 2 3 4\n2 2 3 4\n", "data.xy, line 7, item 4: \"4\" stands past the 3 values a point holds"},
        // A first point damaged: not a remark to skip, and not the count of values of every point.
        {"word in the first point", Heading + "half 2 3\n2 2 3\n", "data.xy, line 7, item 1 (abscissa): \"half\" is not a number"},
        {"first point cut short", Heading + "1 2\n2 2 3\n3 2 3\n",
         "a data point of 3 values where the first point (line 7) has 2: that one is cut short at line 8"},
        {"too many points", Heading + "1 2 3\n2 2 3\n3 2 3\n4 2 3\n", " 4 points were input", 3},
        {"interpolation kind", "XYDATA\nINTER 1 1 3 0.5\n3\n4\n5\n6\n1 2 3\n2 2 3\n",
         "data.xy, line 2, item 3 (interpolation kind): \"3\" is outside its range 0, 1 or 2"},
        {"interpolation step", "XYDATA\nINTER 1 1 1 0\n3\n4\n5\n6\n1 2 3\n2 2 3\n", "interpolation step"},
        {"interpolated points", "XYDATA\nINTER 1 1 1 0.001\n3\n4\n5\n6\n1 2 3\n2 2 3\n", "Too many points", 50},
        // A point cut short would read as zero intensity or zero sigma.
        {"abscissa only", Heading + "1 2 3\n2\n3 2 3\n", "a data point without its intensity at line 8"},
        {"sigma lost", Heading + "1 2 3\n2 2\n3 2 3\n",
         "a data point cut short (2 values, the first point has 3) at line 8"},
        {"bad INTER line", "XYDATA\nINTER 1 a 1 0.5\n3\n4\n5\n6\n1 2 3\n2 2 3\n", "data.xy, line 2, item 2 (Y factor): \"a\" is not a number"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the message of an earlier refusal from satisfying
        // this one.
        Console_Capture cap;
        Xy_Job(c.content, c.max_point);
        // The lambda needs no model passed to it, since Read_Pattern_Data works on the job that
        // Xy_Job has just set up.
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); })) << c.what;
        EXPECT_NE(cap.text().find(c.message), std::string::npos) << c.what << "\n" << cap.text();
    }
}
