// XRDML reader: the real file against an XML reading, summed scans, the tags' rules and the refusals.
#include "refinement/engine/data_files/xrdml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Reference_Values;
using bremtok_test::Stop_Text_Of;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace {

std::string Xrdml(const std::string& start, const std::string& end, const std::vector<std::string>& scans)
{
    std::string s = "<xrdMeasurement>\n <positions axis=\"2Theta\" unit=\"deg\">\n  <startPosition>" + start +
                    "</startPosition>\n  <endPosition>" + end + "</endPosition>\n </positions>\n";
    for (const std::string& c : scans) s += "  <intensities unit=\"counts\">" + c + "</intensities>\n";
    return s + "</xrdMeasurement>\n";
}

// Only prepares the job. The caller still has to call Read_Pattern_Data, and can change the model
// in between, as the test of the cleared column does.
Job_Model& Xrdml_Job(const std::string& content, Integer max_point = 8000)
{
    return File_Pattern_Job("scan", ".xrdml", content, 13, max_point);
}

// Takes the same arguments as Xrdml_Job, but does the reading too and gives back what was written
// at the stop.
std::string Stop_Text(const std::string& content, Integer max_point = 8000)
{
    return Stop_Text_Of("scan", ".xrdml", content, 13, max_point);
}

// Ends with a blank because the tables join the reason directly to it; the joined text is searched
// as one piece.
const std::string Prefix = " Error reading a profile XRDML-DATA file: ";

}  // namespace

TEST(XrdmlReader, RealFile)
{
    Work_Dir dir("xrdml_real");
    Console_Capture cap;
    const auto ref = Reference_Values(Pattern_Fixture("pattern_reference.txt"));
    Job_Model& m = Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("empyrean"), ".xrdml", 13);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    // The loop below uses this count as its limit and as an index into the reference columns, so a
    // wrong count has to end the test here.
    ASSERT_EQ(p.NPTS(1), static_cast<Integer>(ref.at("XRDML.npts")));
    EXPECT_EQ(p.Constant_Step(1), 1);
    EXPECT_FLOAT_EQ(p.Thmin(1), ref.at("XRDML.thmin"));
    EXPECT_FLOAT_EQ(p.Thmax(1), ref.at("XRDML.thmax"));
    EXPECT_FLOAT_EQ(p.Step(1), ref.at("XRDML.step"));
    const auto xy = bremtok_test::Xy_Columns(Pattern_Fixture("empyrean.xy"));
    ASSERT_EQ(xy.size(), static_cast<std::size_t>(p.NPTS(1)));
    double sum = 0.0;
    for (Integer i = 1; i <= p.NPTS(1); ++i) {
        // Positions are computed from the two ends of the range and get a tolerance; the counts on
        // the next line are read as written and must match exactly.
        ASSERT_NEAR(pt.TXV(i, 1), xy[static_cast<std::size_t>(i - 1)].first, 1e-4) << i;
        ASSERT_EQ(pt.Y(i, 1), xy[static_cast<std::size_t>(i - 1)].second) << i;
        // A point without counts gets variance 1 in place of 0: a count of 7 gives variance 7, a
        // count of 0 gives 1.
        ASSERT_EQ(pt.VAR(i, 1), pt.Y(i, 1) > 0.0f ? pt.Y(i, 1) : 1.0f) << i;
        sum += pt.Y(i, 1);
    }
    EXPECT_EQ(sum, ref.at("XRDML.count_sum"));
    EXPECT_EQ(pt.Y(1, 1), ref.at("XRDML.count_first"));
}

TEST(XrdmlReader, ScansSummedIntoAClearedColumn)
{
    Work_Dir dir("engine_xrdml_sum");
    Console_Capture cap;
    // Each scan has its own power of ten, so a scan left out or added twice shows in the digits: 1
    // + 10 + 100 = 111 and 3 + 30 + 300 = 333. The blanks at the start of the second scan must not
    // count as an item.
    Job_Model& m = Xrdml_Job(Xrdml("10.0", "80.0", {"1 0 3", "  10 0 30", "100 0 300"}));
    // Sums added onto these leftovers would come out as 116, 5 and 338.
    for (Integer i = 1; i <= 10; ++i) m.Points.Y(i, 1) = 5.0f;  // left by an earlier pattern
    Read_Pattern_Data(1);
    ASSERT_EQ(m.Patterns.NPTS(1), 3);
    // The step comes from the ends and the number of points: (80 - 10) / (3 - 1) = 35.
    EXPECT_FLOAT_EQ(m.Patterns.Step(1), 35.0f);
    EXPECT_EQ(m.Points.Y(1, 1), 111.0f);
    EXPECT_EQ(m.Points.Y(2, 1), 0.0f);
    EXPECT_EQ(m.Points.VAR(2, 1), 1.0f);
    EXPECT_EQ(m.Points.Y(3, 1), 333.0f);
    // The last point falls on the end position: 10 + 2 * 35 = 80.
    EXPECT_FLOAT_EQ(m.Points.TXV(3, 1), 80.0f);
}

TEST(XrdmlReader, DamagedScans)
{
    Work_Dir dir("engine_xrdml_damaged");
    struct Case {
        const char* name;
        std::vector<std::string> scans;
        std::string message;  // none: the counts 11, 22, 33 at 10, 45 and 80 degrees
    };
    const Case cases[] = {
        {"tab for a blank", {"1\t2 3", "10 20 30"}, ""},
        {"tabs only", {"1\t2\t3", "10\t20\t30"}, ""},
        {"NaN", {"1 2 3", "10 nan 30"}, "scan.xrdml, line 7, item 2 (intensity): \"nan\" is not a finite number"},
        {"missing count", {"1 2 3", "10 20"}, "scan.xrdml, line 7: the scan holds 2 intensities where the first (line 6) holds 3"},
        // A "/" among the counts once left the rest of the scan at 0.
        {"slash", {"1 2 3", "10 / 30"}, "scan.xrdml, line 7, item 2 (intensity): \"/\" is not a number"},
        {"count more", {"1 2 3", "10 20 30 40"}, "scan.xrdml, line 7: the scan holds 4 intensities where the first (line 6) holds 3"},
    };
    for (const Case& c : cases) {
        // A refused case ends here, since Stop_Text has done its reading and there are no points
        // to compare.
        if (!c.message.empty()) {
            const std::string stop = Stop_Text(Xrdml("10.0", "80.0", c.scans));
            EXPECT_NE(stop.find(c.message), std::string::npos) << c.name << "\n" << stop;
            continue;
        }
        Console_Capture cap;
        Job_Model& m = Xrdml_Job(Xrdml("10.0", "80.0", c.scans));
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 3) << c.name;
        for (Integer i = 1; i <= 3; ++i) {
            // The second scan is ten times the first, so point i holds i + 10 i = 11 i.
            EXPECT_EQ(m.Points.Y(i, 1), 11.0f * static_cast<float>(i)) << c.name;
            EXPECT_FLOAT_EQ(m.Points.TXV(i, 1), 10.0f + 35.0f * static_cast<float>(i - 1)) << c.name;
        }
    }
}

TEST(XrdmlReader, Refusals)
{
    Work_Dir dir("xrdml_refuse");
    struct Case {
        std::string file;
        std::string message;
    };
    // Puts the start position on the same line as the opening positions tag, which the reader
    // answers by reporting that the start tag was not found.
    const std::string axis = "<positions axis=\"2Theta\" unit=\"deg\">";
    // Most texts break one rule each. The scan holding a single 7 is refused because the step
    // divides by the number of points less one, which would be zero.
    const Case cases[] = {
        {"<intensities unit=\"counts\">1 2</intensities>\n", Prefix + "end of file while trying to read Wavelength"},
        {axis + "<startPosition>1</startPosition>\n<endPosition>2</endPosition>\n<intensities unit=\"counts\">1 2"
                "</intensities>\n",
         Prefix + "<startPosition> string not found!"},
        {Xrdml("1", "2", {"1 2", "3"}), "scan.xrdml, line 7: the scan holds 1 intensities where the first (line 6) holds 2"},
        {Xrdml("1", "2", {"7"}), Prefix + "the first scan holds fewer than two intensities"},
        {Xrdml("a", "2", {"1 2"}), "scan.xrdml, line 3, item 1 (<startPosition>): \"a\" is not a number"},
        {"<xrdMeasurement>\n</xrdMeasurement>\n<intensities unit=\"counts\">1 2</intensities>\n",
         Prefix + "no intensities before </xrdMeasurement>"},
        {Xrdml("1", "2", {"1 2 3 x"}), "scan.xrdml, line 6, item 4 (intensity): \"x\" is not a number"},
    };
    for (const Case& c : cases) {
        const std::string out = Stop_Text(c.file);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.file << "\n" << out;
        // The messages that name a line do not carry the prefix in their own text, so the common
        // opening is looked for separately.
        EXPECT_NE(out.find(" Error reading a profile XRDML-DATA file:"), std::string::npos) << out;
    }
    // The closing tag on a later line is refused naming the line.
    std::string later = Xrdml("1", "2", {"1 2", "3 4"});
    later.replace(later.rfind("</intensities>"), 0, "\n");
    EXPECT_NE(Stop_Text(later).find("scan.xrdml, line 7: the intensities do not end on their line with </intensities>"),
              std::string::npos)
        << later;
    // Nine intensities against a limit of eight, the smallest excess there can be.
    const std::string many = Stop_Text(Xrdml("1", "2", {"1 2 3 4 5 6 7 8 9"}), 8);
    EXPECT_NE(many.find(" => Program can handle 8 points, 9 points were input"), std::string::npos);
}
