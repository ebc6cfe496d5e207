// UXD reader: the real tab-separated file against an independent reading, heading keys, markers and separators.
#include "refinement/engine/data_files/uxd_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/damaged_uxd.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Reference_Values;
using bremtok_test::Stop_Text_Of;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace {

// The text includes the file name, so it matches only jobs made under the name "scan", as both
// helpers below do.
const std::string Uxd_Error = " Error on Socabim UXD Intensity file, check your instr parameter! (file scan.uxd)\n";

// For files that must be read: the job is set up and the test itself calls Read_Pattern_Data.
// max_point is the point capacity.
Job_Model& Uxd_Job(const std::string& content, Integer max_point = 8000)
{
    return File_Pattern_Job("scan", ".uxd", content, 9, max_point);
}

// For files that must be refused: returns the text of the stop, in which the tests look for the
// expected message.
std::string Stop_Text(const std::string& content, Integer max_point = 8000)
{
    return Stop_Text_Of("scan", ".uxd", content, 9, max_point);
}

}  // namespace

TEST(UxdReader, RealTabSeparatedFile)
{
    Work_Dir dir("uxd_real");
    Console_Capture cap;
    const auto ref = Reference_Values(Pattern_Fixture("pattern_reference.txt"));
    Job_Model& m = Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("BT86_"), ".UXD", 9);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), static_cast<Integer>(ref.at("UXD.npts")));
    EXPECT_FLOAT_EQ(p.Thmin(1), ref.at("UXD.thmin"));
    EXPECT_FLOAT_EQ(p.Step(1), ref.at("UXD.step"));
    // The end angle is worked out from start, count and step, so it is compared with that sum and
    // not with a value from the reference file.
    EXPECT_FLOAT_EQ(p.Thmax(1), p.Thmin(1) + static_cast<float>(p.NPTS(1) - 1) * p.Step(1));
    const auto xy = bremtok_test::Xy_Columns(Pattern_Fixture("BT86_UXD.xy"));
    ASSERT_EQ(xy.size(), static_cast<std::size_t>(p.NPTS(1)));
    double sum = 0.0;
    for (Integer i = 1; i <= p.NPTS(1); ++i) {
        ASSERT_EQ(pt.Y(i, 1), xy[static_cast<std::size_t>(i - 1)].second) << i;
        // Counts in this format have no sigmas, so the variance is the count itself. Exact
        // equality is right because the value is copied, not calculated.
        ASSERT_EQ(pt.VAR(i, 1), pt.Y(i, 1)) << i;
        // The dispatcher places the points at the constant step, not at the rounded column.
        ASSERT_NEAR(pt.TXV(i, 1), xy[static_cast<std::size_t>(i - 1)].first, 6e-3) << i;
        sum += pt.Y(i, 1);
    }
    // Whole counts add up exactly in double, so no tolerance is needed, and a single lost or
    // changed count shows in the sum.
    EXPECT_EQ(sum, ref.at("UXD.count_sum"));
    // The second point lies one unrounded step after the start, which the rounded angle column
    // could not give.
    EXPECT_FLOAT_EQ(pt.TXV(2, 1), 3.0f + 0.015592f);
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find("\n => Reading intensity in a UXD file, the heading of the file is written below:\n\n"
                           "    ; ...\\RAW\\BT86.raw(Diffrac Plus V1.01 file) converted by XCH V1.0\n"
                           "    _FILEVERSION=2\n"),
              std::string::npos)
        << listing.substr(0, 400);
    EXPECT_NE(listing.find("    _2THETACOUNTS\n"), std::string::npos);
}

// One tab between angle and count is replaced by a blank. If that line were split differently from
// its neighbours, the counts after it would move to wrong angles, so each point is compared, not
// just the number of points.
TEST(UxdReader, ABlankForATabKeepsEveryCountAtItsAngle)
{
    Work_Dir dir("uxd_blank_for_tab");
    const bremtok_test::Damaged_Uxd d = bremtok_test::Uxd_With_A_Blank_For_A_Tab(62);
    // Makes sure the change hit the intended data line; if the fixture moved by a line, the rest
    // of the test would prove nothing.
    ASSERT_EQ(d.before, "3.047\t174");
    const auto& points = d.points;
    ASSERT_EQ(points.size(), 2374u);
    Console_Capture cap;
    Job_Model& m = Uxd_Job(d.text);
    Read_Pattern_Data(1);
    ASSERT_EQ(m.Patterns.NPTS(1), static_cast<Integer>(points.size()));
    for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) {
        ASSERT_EQ(m.Points.Y(i, 1), points[static_cast<std::size_t>(i - 1)].second) << i;
        ASSERT_NEAR(m.Points.TXV(i, 1), points[static_cast<std::size_t>(i - 1)].first, 6e-3) << i;
    }
    // The last angle depends on the point count, so a value lost or gained at the changed line
    // would move it away from 40.
    EXPECT_NEAR(m.Patterns.Thmax(1), 40.0, 6e-3);
}

// A line with another separator is read as usual, but one with a missing, extra or non-finite
// value must stop the reading and name its place. Leaving such a line out would shift the later
// counts to wrong angles.
TEST(UxdReader, DamagedDataLines)
{
    Work_Dir dir("uxd_damaged");
    const std::string head = "_START=10\n_STEPSIZE=0.5\n_2THETACOUNTS\n";
    struct Case {
        const char* name;
        std::string data;      // three lines at 10, 10.5 and 11 degrees
        std::string message;   // the stop, or none when the counts 5, 6, 7 are read at those angles
    };
    const std::string at = " => UXD intensity file scan.uxd: ";
    const Case cases[] = {
        {"blank for a tab", "10\t5\n10.5 6\n11\t7\n", ""},
        {"tab for a blank", "10 5\n10.5\t6\n11 7\n", ""},
        {"blanks about a separator", "10;5\n10.5 ; 6\n11;7\n", ""},
        {"NaN after a blank", "10\t5\n10.5 nan\n11\t7\n", " => scan.uxd, line 5, item 2: \"nan\" is not a finite number"},
        {"NaN after a tab", "10\t5\n10.5\tnan\n11\t7\n", " => scan.uxd, line 5, item 2: \"nan\" is not a finite number"},
        {"missing count", "10\t5\n10.5\n11\t7\n", " => scan.uxd, line 5: \"10.5\" ends before item 2 (count)"},
        {"first count missing", "10\n10.5\t6\n11\t7\n", " => scan.uxd, line 4: \"10\" ends before item 2 (count)"},
        {"extra count", "10 5\n10.5 6 9\n11 7\n", at + "a line of 3 values where the data have 2 columns at line 5"},
    };
    for (const Case& c : cases) {
        // A case with a message needs only the stop; the point checks below are for the cases that
        // must be read.
        if (!c.message.empty()) {
            const std::string stop = Stop_Text(head + c.data);
            EXPECT_NE(stop.find(c.message), std::string::npos) << c.name << "\n" << stop;
            continue;
        }
        Console_Capture cap;
        Job_Model& m = Uxd_Job(head + c.data);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 3) << c.name;
        for (Integer i = 1; i <= 3; ++i) {
            // The three counts are 5, 6 and 7, which is 4 + i for points 1 to 3.
            EXPECT_EQ(m.Points.Y(i, 1), static_cast<float>(4 + i)) << c.name << i;
            EXPECT_FLOAT_EQ(m.Points.TXV(i, 1), 10.0f + 0.5f * static_cast<float>(i - 1)) << c.name;
        }
    }
}

TEST(UxdReader, MarkersAndSeparators)
{
    Work_Dir dir("uxd_rules");
    struct Case {
        std::string file;
        Integer npts;
        float y1, y_last;
    };
    // The step time of 2 is there for the rate markers. It matters only with _2THETACPS, where the
    // rate 10.5 becomes 10.5 * 2 = 21; the _CPS rates are kept as 1.5 and 2.5.
    const std::string head = "_START=10.0\n_STEPSIZE=0.2\n_STEPTIME=2.0\n";
    // Markers with 2THETA have an angle before each value, while the plain ones have only values,
    // any number a line. So two lines give 2 points in one kind and 5 in the other.
    const Case cases[] = {
        {head + "_COUNTS\n 12 13\n14 15 16\n", 5, 12.0f, 16.0f},       // blank-separated, words recounted
        {head + "_CPS\n1.5 2.5\n", 2, 1.5f, 2.5f},                     // rates as they stand
        {head + "_2THETACPS\n10.0 10.5\n10.2 1.0\n", 2, 21.0f, 2.0f},  // rates times the step time
        {head + "_2THETACOUNTS\n10.0;7\n10.2;8;\n", 2, 7.0f, 8.0f},    // ";" and a closing separator
        {head + "_COUNTS\n1,2,3\n4,5,6,7\n8,9\n", 9, 1.0f, 9.0f},      // longer lines read whole
        {head + "_COUNTS=3\nskipped 99\n1 2 3\n\n", 3, 1.0f, 3.0f},    // "=" on the marker skips a line
        {"_2THETA=12.0\n2THETA = 8.0\n_STEPSIZE=0.5\n_COUNTS\n1\n", 1, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        Job_Model& m = Uxd_Job(c.file);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), c.npts) << c.file;
        EXPECT_FLOAT_EQ(m.Points.Y(1, 1), c.y1) << c.file;
        EXPECT_FLOAT_EQ(m.Points.Y(c.npts, 1), c.y_last) << c.file;
    }
    {
        Console_Capture cap;
        // A zero count keeps its intensity of 0, and only its variance is raised to 1, which keeps
        // the weight of the point finite. The TSAMP line is accepted with a blank instead of an
        // equals sign.
        Job_Model& m = Uxd_Job("_START=10.0\n_STEPSIZE=0.2\nTSAMP 77.5\n_COUNTS\n0 5\n");
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 10.2f);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 77.5f);
        EXPECT_EQ(m.Points.Y(1, 1), 0.0f);
        EXPECT_EQ(m.Points.VAR(1, 1), 1.0f);
        EXPECT_EQ(m.Points.VAR(7, 1), 1.0f);  // rows past the points too
        EXPECT_FLOAT_EQ(m.Points.TXV(2, 1), 10.2f);
    }
    {
        Console_Capture cap;
        // Eight values and then two make 10 points, so the line that sets no start angle does not
        // disturb the data either.
        Job_Model& m = Uxd_Job("2THETA=8.0\n_COUNTS\n" + std::string("1 2 3 4 5 6 7 8\n") + "9 10\n");
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 10);
        EXPECT_NE(m.Patterns.Thmin(1), 8.0f);  // "2THETA=" is not "2THETA " and sets nothing
    }
}

TEST(UxdReader, Refusals)
{
    Work_Dir dir("uxd_refuse");
    EXPECT_NE(Stop_Text("_START=1\n_STEPSIZE=0.1\n").find(Uxd_Error), std::string::npos);
    // The equals sign on the marker makes the reader pass over a line, and here nothing is left
    // after it.
    EXPECT_NE(Stop_Text("_START=1\n_COUNTS=5\n").find(Uxd_Error), std::string::npos);
    EXPECT_NE(Stop_Text("_START=1\n_COUNTS\n").find(Uxd_Error), std::string::npos);
    // Rates with angles are multiplied by the step time, so without that line there is no factor
    // to use.
    EXPECT_NE(Stop_Text("_2THETACPS\n10 1\n").find("need the _STEPTIME line"), std::string::npos);
    EXPECT_NE(Stop_Text("_STEPSIZE=abc\n_COUNTS\n1\n").find("scan.uxd, line 1, item 1 (_STEPSIZE): \"abc\" is not a number"),
              std::string::npos);
    // With a blank after it the key is recognised, and the line is read as numbers from its first
    // word, so the stop falls on the key itself.
    EXPECT_NE(Stop_Text("2THETA 12.0\n_COUNTS\n1\n").find("scan.uxd, line 1, item 1: \"2THETA\" is not a number"),
              std::string::npos);
    EXPECT_NE(Stop_Text("_COUNTS\n1 2\n3 x\n").find("scan.uxd, line 3, item 2: \"x\" is not a number"), std::string::npos);
    // Two separators in a row leave an empty item, which is refused; a single separator at the end
    // of a line is accepted in the test above.
    EXPECT_NE(Stop_Text("_COUNTS\n1;2\n3;;4\n").find("scan.uxd, line 3, item 2: \"\" is no value"), std::string::npos);
    // The heading announces 9 points and the data hold one, so the stop comes from the announced
    // count.
    const std::string count = Stop_Text("_STEPCOUNT=9\n_COUNTS\n1\n", 8);
    EXPECT_NE(count.find(" => Program can handle 8 points, 9 points were input"), std::string::npos);
    // Without an announced count the data are counted: 5 + 4 + 1 = 10. The message gives the full
    // number, not the first one over the limit.
    const std::string data = Stop_Text("_COUNTS\n1 2 3 4 5\n6 7 8 9\n10\n", 8);
    EXPECT_NE(data.find(" => Program can handle 8 points, 10 points were input"), std::string::npos) << data;
}

// Only blanks part words here, and a run of them counts as one gap. A tab or a comma does not, so
// "12\t13" is one word. An empty or blank line also gives 1, so a caller cannot take a result of 1
// as proof of a value.
TEST(UxdReader, WordsOfABlankSeparatedLine)
{
    struct Case {
        const char* text;
        Integer words;
    };
    const Case cases[] = {{"", 1}, {"   ", 1}, {"7", 1}, {" 12 13", 2}, {"1  2   3", 3}, {"12\t13", 1}, {"a,b c", 2}};
    for (const Case& c : cases) EXPECT_EQ(Count_Line_Words(c.text), c.words) << "[" << c.text << "]";
}
