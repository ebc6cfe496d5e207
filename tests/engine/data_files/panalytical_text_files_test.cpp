// UDF, CSV and JCP readers: generated files against their references, heading keys and the refusals.
#include "refinement/engine/data_files/panalytical_text_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/pattern_reference.h"
#include "common/work_dir.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Expect_Reference_Pattern;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Format_Error_Line;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Read_File;
using bremtok_test::Stop_Text_Of;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace {

// Gives the fixture as text, so that a test can damage a copy and leave the file itself alone.
std::string Generated(const std::string& name)
{
    return Read_File(Pattern_Fixture("generated/" + name));
}

// The generated file with one text replaced.
std::string Edited(const std::string& name, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. A text that is not found fails the test but returns
    // the file unedited, because replace at npos would throw and hide the message. EXPECT is used
    // since ASSERT cannot stand in a function that returns a value.
    std::string s = Generated(name);
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

}  // namespace

TEST(PanalyticalTextFiles, GeneratedFiles)
{
    Work_Dir dir("pt_generated");
    // Code 13 serves all three formats; the extension tells them apart.
    for (const std::string ext : {".udf", ".csv", ".jcp"}) {
        Console_Capture cap;
        Job_Model& m = Pattern_Job(1);
        Use_Data_File(1, Pattern_Fixture("generated/scan"), ext, 13);
        Read_Pattern_Data(1);
        Expect_Reference_Pattern(Pattern_Fixture("generated/scan" + ext + ".ref"), 1);
        // Only the UDF file is taken as data at a constant step.
        EXPECT_EQ(m.Patterns.Constant_Step(1), ext == ".udf" ? 1 : 0) << ext;
    }
    Console_Capture cap;
    Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("generated/scan"), ".udf", 13);
    Read_Pattern_Data(1);
    const std::string listing = Listing_Text();
    // One string for the whole block, so the order of the lines is checked as well as their text.
    // The number of points follows from range and step: (119.99 - 5.01) / 0.02 = 5749 steps, hence
    // 5750 points.
    EXPECT_NE(listing.find("\n => Reading a profile DATA file in format: PANalytical-UDF\n"
                           " -> Sample Identification: Sample5 ,/\n"
                           " -> K-Alpha1 wavelength:    1.54060\n -> K-Alpha2 wavelength:    1.54439\n"
                           " -> Ratio K-Alpha2/K-Alpha1:    0.50000\n -> Data angle range:    5.01000 119.99000\n"
                           " -> Scan step size:   0.020000\n -> No. of points:  5750\n"),
              std::string::npos)
        << listing;
}

TEST(PanalyticalTextFiles, Refusals)
{
    Work_Dir dir("pt_refuse");
    struct Case {
        std::string ext, content, message;
    };
    const std::string udf_range = "DataAngleRange,5.0100,119.9900,/\n";
    // The cases per format go from a file that ends in its heading, through missing or misplaced
    // keys, to bad values. Cutting the UDF text at 2000 characters leaves a line broken off after
    // 3 values. The CSV file announcing 9 points holds 7. A JCP file must have its END line even
    // when the data before it are complete.
    const Case cases[] = {
        {".udf", "SampleIdent,x,/\n", " Error reading a profile UDF-DATA file: end of file!"},
        {".udf", Edited("scan.udf", udf_range, "") + udf_range, Format_Error_Line},  // the step before the range
        {".udf", Edited("scan.udf", "ScanStepSize,0.020,/\n", ""), Format_Error_Line},
        {".udf", Edited("scan.udf", "      54,", "     5x4,"), Format_Error_Line},
        {".udf", Generated("scan.udf").substr(0, 2000), "a line of 3 values where 8 are due at line 34"},
        {".udf", Edited("scan.udf", "0.020,/", "0.000,/"), "gives no point"},
        {".csv", "Title 1,x\n", " Error reading a profile CSV-DATA file: end of file!"},
        {".csv", Edited("scan.csv", "No. of points,7\n", ""), Format_Error_Line},
        {".csv", Edited("scan.csv", "No. of points,7", "No. of points,9"), Format_Error_Line},
        {".csv", Edited("scan.csv", "10.0200,", "10.0200,x"), Format_Error_Line},
        {".csv", Edited("scan.csv", "Data angle range,10.00,10.12", "Data angle range,ten"), "scan.csv, line 6, item 1 (Thmin): \"ten\" is not a number"},
        {".jcp", Edited("scan.jcp", "## END=\n", ""), " Error reading a profile JCP-DATA file: end of file!"},
        {".jcp", Edited("scan.jcp", "## NPOINTS= 23\n", ""), Format_Error_Line},
        {".jcp", Edited("scan.jcp", "## DELTAX= 0.02\n", ""), Format_Error_Line},
        {".jcp", Edited("scan.jcp", "   10.120 ", "   10.1x0 "), Format_Error_Line},
    };
    for (const Case& c : cases) {
        const std::string out = Stop_Text_Of("scan", c.ext, c.content, 13, 8000);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.ext << " " << c.message << "\n" << out;
    }
    // The fixture announces 23 points, so a limit of 20 refuses a file that is otherwise good.
    EXPECT_NE(Stop_Text_Of("scan", ".jcp", Generated("scan.jcp"), 13, 20).find(" => Program can handle 20 points"),
              std::string::npos);
}

// Damaged data lines: either the counts 1, 2, ... each at its own angle or a stop naming the line.
TEST(PanalyticalTextFiles, DamagedLines)
{
    Work_Dir dir("pt_damaged");
    struct Case {
        const char* ext;
        const char* name;
        std::string data;
        std::string message;  // empty: read whole
    };
    const std::string udf = "DataAngleRange,10.00,10.45,/\nScanStepSize,0.05,/\nRawScan\n";
    const std::string csv = "Data angle range,10.0,10.2\nNo. of points,3\n[Scan points]\nAngle,Intensity\n";
    const std::string jcp = "## FIRSTX= 10.0\n## DELTAX= 0.05\n## NPOINTS= 10\n## XYDATA= X++<Y..Y>\n";
    // The second JCP line starts five steps after the first: 10.0 + 5 * 0.05 = 10.25.
    const std::string second = "10.25 6.0 7.0 8.0 9.0 10.0\n## END=\n";
    // Builds the expected message; the first argument is the extension. Items count every value of
    // the line, the angle included, so the second count of a JCP line is item 3.
    const auto nan = [](const char* file, int line, int item) {
        return " => scan" + std::string(file) + ", line " + std::to_string(line) + ", item " + std::to_string(item) +
               ": \"nan\" is not a finite number";
    };
    // A full UDF line holds 8 counts, and only the last, closed by a slash, may be shorter. A CSV
    // line holds an angle and a count, a JCP line an angle and five counts. Blanks, tabs and empty
    // lines do no harm, but a line with a value too few or too many stops the read, as the counts
    // after it would otherwise move to other angles.
    const Case cases[] = {
        {".udf", "tabs for blanks", udf + "\t1,\t2,\t3,\t4,\t5,\t6,\t7,\t8,\n\t9,\t10/\n", ""},
        {".udf", "fields of any width", udf + "1,2,   3,     4,5,6,7,        8,\n\n      9,     10/\n", ""},
        {".udf", "NaN", udf + "1,2,3,nan,5,6,7,8,\n9,10/\n", nan(".udf", 4, 4)},
        {".udf", "missing count", udf + "1,2,3,4,5,6,7,\n8,9,10/\n",
         " => UDF intensity file scan.udf: a line of 7 values where 8 are due at line 4"},
        {".udf", "extra count", udf + "1,2,3,4,5,6,7,8,9,\n10/\n",
         " => UDF intensity file scan.udf: a line of 9 values where 8 are due at line 4"},
        {".csv", "blank and tab for a comma", csv + "10.0,1\n10.1 2\n10.2\t3\n", ""},
        {".csv", "NaN", csv + "10.0,1\n10.1,nan\n10.2,3\n", nan(".csv", 6, 2)},
        {".csv", "missing column", csv + "10.0,1\n10.1\n10.2,3\n",
         " => CSV intensity file scan.csv: a line of 1 values where 2 are due at line 6"},
        {".csv", "extra column", csv + "10.0,1\n10.1,2,5\n10.2,3\n",
         " => CSV intensity file scan.csv: a line of 3 values where 2 are due at line 6"},
        {".jcp", "tabs and blanks", jcp + "10.0\t1.0\t2.0 3.0\t4.0  5.0\n\n" + second, ""},
        // An angle written without a point has three implied decimals: 10000 is 10 degrees.
        {".jcp", "angles without a point", jcp + "10000 1.0 2.0 3.0 4.0 5.0\n10250 6.0 7.0 8.0 9.0 10.0\n## END=\n", ""},
        {".jcp", "NaN", jcp + "10.0 1.0 nan 3.0 4.0 5.0\n" + second, nan(".jcp", 5, 3)},
        {".jcp", "missing count", jcp + "10.0 1.0 2.0 3.0 4.0\n" + second,
         " => JCP intensity file scan.jcp: a line of 5 values where 6 are due at line 5"},
        {".jcp", "extra count", jcp + "10.0 1.0 2.0 3.0 4.0 5.0 5.5\n" + second,
         " => JCP intensity file scan.jcp: a line of 7 values where 6 are due at line 5"},
    };
    for (const Case& c : cases) {
        if (!c.message.empty()) {
            const std::string out = Stop_Text_Of("scan", c.ext, c.data, 13, 8000);
            EXPECT_NE(out.find(c.message), std::string::npos) << c.ext << " " << c.name << "\n" << out;
            continue;
        }
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("scan", c.ext, c.data, 13);
        Read_Pattern_Data(1);
        // CSV data have 3 points from 10.0 in steps of 0.1; the UDF and JCP data have 10 in steps
        // of 0.05.
        const Integer points = std::string(c.ext) == ".csv" ? 3 : 10;
        const float step = std::string(c.ext) == ".csv" ? 0.1f : 0.05f;
        ASSERT_EQ(m.Patterns.NPTS(1), points) << c.ext << " " << c.name;
        for (Integer i = 1; i <= points; ++i) {
            // Count i must stand at point i, so a lost, doubled or shifted value shows at once.
            EXPECT_EQ(m.Points.Y(i, 1), static_cast<float>(i)) << c.ext << " " << c.name << i;
            EXPECT_NEAR(m.Points.TXV(i, 1), 10.0f + step * static_cast<float>(i - 1), 1e-5) << c.ext << " " << c.name;
        }
    }
}

TEST(PanalyticalTextFiles, KeysAndCounts)
{
    Work_Dir dir("pt_keys");
    {
        // "## LASTX=" needs a blank after the "="; the announced count stays.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("scan", ".jcp", Edited("scan.jcp", "## LASTX= 10.46", "## LASTX=10.46"), 13);
        // A marker that no file would give: if it survives the read, the LASTX line was not taken.
        // It has to be set after the job is built and before the read.
        m.Patterns.Thmax(1) = -1.0f;
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.Thmax(1), -1.0f);
        EXPECT_EQ(m.Patterns.NPTS(1), 23);
        // The second angle comes from start and step, not from LASTX: 10.02 + 0.02 = 10.04.
        EXPECT_FLOAT_EQ(m.Points.TXV(2, 1), 10.04f);
    }
    {
        // Keys in another case are skipped; a zero count gets variance 1; a line without a comma reads two numbers.
        Console_Capture cap;
        Job_Model& m =
            File_Pattern_Job("scan", ".csv", Edited("scan.csv", "Scan step size,0.02", "SCAN STEP SIZE,9"), 13);
        // The same kind of marker: 0.5 must survive, since the 9 behind the key in capitals is not
        // taken.
        m.Patterns.Step(1) = 0.5f;
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.Step(1), 0.5f);
        EXPECT_EQ(m.Patterns.NPTS(1), 7);
        const std::string listing = Listing_Text();
        // The title is listed with the comma that follows its key.
        EXPECT_NE(listing.find(" -> Title of data file: ,generated scan\n"), std::string::npos) << listing;
        EXPECT_NE(listing.find(" -> No. of points:     7\n"), std::string::npos);
    }
    {
        // A range that is a whole number of steps plus up to 0.2 steps keeps its last point.
        Console_Capture cap;
        // The range is now (119.9938 - 5.01) / 0.02 = 5749.19 steps. The extra 0.19 lies within
        // the 0.2 allowed, so the count stays at 5749 + 1 = 5750.
        Job_Model& m = File_Pattern_Job(
            "scan", ".udf", Edited("scan.udf", "DataAngleRange,5.0100,119.9900", "DataAngleRange,5.0100,119.9938"), 13);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 5750);
    }
}
