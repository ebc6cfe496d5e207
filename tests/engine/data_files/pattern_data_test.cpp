// Observed-pattern dispatch: the format table and its refusals, opening, and the finishing common to every format.
#include "refinement/engine/data_files/pattern_data.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Stops;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// Ten points at 10.00, 10.05, ... with counts 100, 200, ... 1000.
const std::string Ten_Points = "ten points\nBANK 1 10 1 CONST 1000 5\n"
                               "     100     200     300     400     500     600     700     800     900    1000\n";

}  // namespace

// Known codes must get as far as a reader and unknown ones must be refused by number, so the
// expected messages keep the two outcomes apart. Codes 12 and 13 are left to the tests below,
// which give them files with content.
TEST(PatternData, EveryFormatCodeHasAReader)
{
    Work_Dir dir("pd_codes");
    Write_File("data.dat", "");
    // An empty file reaches each format's own reader, which stops with its message.
    struct Case {
        Integer ins;
        std::string message;
    };
    // The sign is part of the code: -4, -11 and -14 have readers like their positive twins, but -1
    // and -5 are refused although 1 and 5 are known. Dropping the sign before the dispatch would
    // break those rows.
    const Case cases[] = {
        {0, " End of file *.DAT (file data.dat)\n"},
        {1, " Error on Intensity file, check your instr parameter!\n"},
        {2, " Error on Intensity file, check your instr parameter!\n"},
        {3, " Error on Intensity file, check your instr parameter!\n"},
        {4, "ends before its range line"},
        {-4, " Error on Intensity file, check your instr parameter!\n"},
        {5, " Error on Intensity file, check your instr parameter!\n"},
        {6, " Error on Intensity file, check your instr parameter!\n"},
        {7, " Error on Intensity file, check your instr parameter!\n"},
        {8, " Error on Intensity file, check your instr parameter!\n"},
        {9, " Error on Socabim UXD Intensity file, check your instr parameter! (file data.dat)\n"},
        {11, " Error on Intensity file, check your instr parameter!\n"},
        {-11, " Error on Intensity file, check your instr parameter!\n"},
        {14, "ISIS intensity file: no title line"},
        {-14, "ISIS intensity file: no title line"},
        {-1, " Invalid INSTR parameter"},
        {-5, " Invalid INSTR parameter"},
        {15, " Invalid INSTR parameter"},
    };
    for (const Case& c : cases) {
        // A capture made anew for each case keeps the message of an earlier code from satisfying
        // the search below.
        Console_Capture cap;
        Pattern_Job(1);
        Use_Data_File(1, "data", ".dat", c.ins);
        // A data file that cannot be read ends the call by stopping rather than by setting an
        // error flag, so the read has to run inside Stops.
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); })) << c.ins;
        EXPECT_NE(cap.text().find(c.message), std::string::npos) << c.ins << "[" << cap.text() << "]";
    }
}

TEST(PatternData, PanalyticalFormatsByExtension)
{
    Work_Dir dir("pd_panalytical");
    struct Case {
        std::string ext;
        std::string message;
    };
    // The match is not a plain case-insensitive one: .CSv is taken as CSV while .cSV is refused.
    // Folding the case of the extension would make the .cSV row fail.
    const Case cases[] = {
        {".csv", " Error reading a profile CSV-DATA file: end of file!"},
        {".CSv", " Error reading a profile CSV-DATA file: end of file!"},
        {".UDf", " Error reading a profile UDF-DATA file: end of file!"},
        {".Jcp", " Error reading a profile JCP-DATA file: end of file!"},
        {".xrdML", " Error reading a profile XRDML-DATA file: no intensities before </xrdMeasurement>"},
        {".XRDMl", " Error reading a profile XRDML-DATA file: no intensities before </xrdMeasurement>"},
        {".cSV", "'.cSV' is none of the PANalytical formats"},
        {".xml", "'.xml' is none of the PANalytical formats"},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        // The file exists under the very extension being tried, so a stop comes from the format's
        // reader or from the extension check, not from a missing file.
        Write_File("scan" + c.ext, "data\n");
        Pattern_Job(1);
        Use_Data_File(1, "scan", c.ext, 13);
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); })) << c.ext;
        EXPECT_NE(cap.text().find(c.message), std::string::npos) << c.ext << "\n" << cap.text();
        const std::string listing = Listing_Text();
        // The listing repeats the extension exactly as it was given, and does so for the two
        // refused extensions as well, so this heading must be written before the extension is
        // judged.
        EXPECT_NE(listing.find("      Data from PANalytical formats\n      Extension:  " + c.ext), std::string::npos)
            << listing;
    }
}

TEST(PatternData, OpeningAndPatternNumber)
{
    Work_Dir dir("pd_open");
    {
        Console_Capture cap;
        Pattern_Job(1);
        // No file is written in this block, so the search runs through its candidates and the
        // message names them in order, missing.dat first and missing.uxd next.
        Use_Data_File(1, "missing", "", 12);
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); }));
        EXPECT_NE(cap.text().find(" => The data file of pattern 1 does not exist: missing.dat (nor missing.uxd,"),
                  std::string::npos)
            << cap.text();
    }
    {
        Console_Capture cap;
        Pattern_Job(1);
        // The job has one pattern and no data file is set here, so the pattern number alone must
        // cause the stop.
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(2); }));
        EXPECT_NE(cap.text().find("pattern 2, which the job does not have"), std::string::npos);
    }
}

TEST(PatternData, FinishingOfEveryFormat)
{
    Work_Dir dir("pd_finish");
    Console_Capture cap;
    Write_File("ten.gsa", Ten_Points);
    // Forty rows for ten points leave rows 11 to 40 beyond the data, which is where the finishing
    // steps are checked.
    Job_Model& m = Pattern_Job(1, 40);
    Use_Data_File(1, "ten", ".gsa", 12);
    Pattern_Points& pt = m.Points;
    for (Integer i = 1; i <= 40; ++i) {
        pt.Y(i, 1) = 1.0e6f;  // left over beyond the points: must not count
        pt.YC(i, 1) = 5.0f;
        pt.IWW(i, 1) = 7;
    }
    Read_Pattern_Data(1);
    // The maximum runs over the points read, not over all rows: the 1.0e6 seeded in rows 11 to 40
    // would otherwise replace the 1000 of point 10.
    EXPECT_EQ(m.Patterns.Ymax(1), 1000.0f);
    // The calculated values and the IWW marks are reset over all 40 rows, past the ten points too.
    // ASSERT ends the test at the first wrong row instead of reporting dozens.
    for (Integer i = 1; i <= 40; ++i) {
        ASSERT_EQ(pt.YC(i, 1), 0.0f) << i;
        ASSERT_EQ(pt.IWW(i, 1), 1) << i;
    }
    // One abscissa is written past the last point: 10.00 + 10 * 0.05 = 10.50 in row 11.
    EXPECT_FLOAT_EQ(pt.TXV(11, 1), 10.5f);
}

TEST(PatternData, ReductionByStep)
{
    Work_Dir dir("pd_reduce");
    Console_Capture cap;
    Write_File("ten.gsa", Ten_Points);
    Job_Model& m = Pattern_Job(1);
    Use_Data_File(1, "ten", ".gsa", 12);
    m.Patterns.Ste(1) = 3;
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    // The count is the whole part of 10 / 3, so point 10 is dropped although it also lies on the
    // stride of three.
    ASSERT_EQ(p.NPTS(1), 3);  // points 1, 4 and 7
    EXPECT_FLOAT_EQ(pt.Y(2, 1), 400.0f);
    EXPECT_FLOAT_EQ(pt.Y(3, 1), 700.0f);
    EXPECT_FLOAT_EQ(pt.VAR(3, 1), 700.0f);
    // Kept points move down but hold on to their own abscissa: row 3 is old point 7, at 10.00 + 6
    // * 0.05 = 10.30. The step grows to 3 * 0.05 = 0.15, and the upper limit follows from it as
    // 10.00 + 2 * 0.15.
    EXPECT_FLOAT_EQ(pt.TXV(3, 1), 10.3f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.15f);
    EXPECT_FLOAT_EQ(p.Thmax(1), p.Thmin(1) + 2.0f * p.Step(1));
    // The maximum is that of the kept points; the 1000 of dropped point 10 must not survive the
    // reduction.
    EXPECT_FLOAT_EQ(p.Ymax(1), 700.0f);

    Console_Capture cap2;
    Pattern_Job(1);
    Use_Data_File(1, "ten", ".gsa", 12);
    // A factor above the number of points gives 10 / 11 = 0 kept points, which is refused instead
    // of going on with an empty pattern.
    Job().Patterns.Ste(1) = 11;
    EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); }));
    EXPECT_NE(cap2.text().find("The reduction factor Ste=11 leaves no point of the 10 points read"), std::string::npos);
}

TEST(PatternData, FileKeptOpenOnlyForTheSameNameAndExtension)
{
    Work_Dir dir("pd_keep");
    Console_Capture cap;
    Write_File("a.gsa", Ten_Points);
    Write_File("a.gsb", Ten_Points);
    Job_Model& m = Pattern_Job(3);
    Use_Data_File(1, "a", ".gsa", 12);
    Use_Data_File(2, "a", ".gsb", 12);
    Use_Data_File(3, "a", ".gsb", 12);
    Read_Pattern_Data(1);
    // Pattern 2 has the same name but another extension, so the file of pattern 1 must be closed.
    // The flag and the unit are both checked because they have to agree.
    EXPECT_FALSE(m.Setup_Work.Data_File_Open);
    EXPECT_FALSE(halvane::io::Is_Unit_Open(4));
    Read_Pattern_Data(2);
    // Pattern 3 names the same a.gsb, so unit 4 stays open for it to read on from there.
    EXPECT_TRUE(m.Setup_Work.Data_File_Open);
    EXPECT_TRUE(halvane::io::Is_Unit_Open(4));
}

TEST(PatternData, PatternFillingEveryRow)
{
    Work_Dir dir("pd_full");
    Console_Capture cap;
    Write_File("ten.gsa", Ten_Points);
    // Ten rows for ten points: the extra abscissa would fall in row 11, which does not exist, so
    // that write has to be left out.
    Job_Model& m = Pattern_Job(1, 10);
    Use_Data_File(1, "ten", ".gsa", 12);
    Read_Pattern_Data(1);  // no row is left for the abscissa past the last point
    EXPECT_EQ(m.Patterns.NPTS(1), 10);
    EXPECT_FLOAT_EQ(m.Points.TXV(10, 1), 10.45f);
    EXPECT_NE(Listing_Text().find("\n => Reading Intensity data  =>>\n\n"), std::string::npos);
}
