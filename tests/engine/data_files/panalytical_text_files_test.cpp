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

std::string Generated(const std::string& name)
{
    return Read_File(Pattern_Fixture("generated/" + name));
}

// The generated file with one text replaced.
std::string Edited(const std::string& name, const std::string& from, const std::string& to)
{
    std::string s = Generated(name);
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

}  // namespace

TEST(PanalyticalTextFiles, GeneratedFiles)
{
    Work_Dir dir("pt_generated");
    for (const std::string ext : {".udf", ".csv", ".jcp"}) {
        Console_Capture cap;
        Job_Model& m = Pattern_Job(1);
        Use_Data_File(1, Pattern_Fixture("generated/scan"), ext, 13);
        Read_Pattern_Data(1);
        Expect_Reference_Pattern(Pattern_Fixture("generated/scan" + ext + ".ref"), 1);
        EXPECT_EQ(m.Patterns.Constant_Step(1), ext == ".udf" ? 1 : 0) << ext;
    }
    Console_Capture cap;
    Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("generated/scan"), ".udf", 13);
    Read_Pattern_Data(1);
    const std::string listing = Listing_Text();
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
    const Case cases[] = {
        {".udf", "SampleIdent,x,/\n", " Error reading a profile UDF-DATA file: end of file!"},
        {".udf", Edited("scan.udf", udf_range, "") + udf_range, Format_Error_Line},  // the step before the range
        {".udf", Edited("scan.udf", "ScanStepSize,0.020,/\n", ""), Format_Error_Line},
        {".udf", Edited("scan.udf", "      54,", "     5x4,"), Format_Error_Line},
        {".udf", Generated("scan.udf").substr(0, 2000), Format_Error_Line},
        {".udf", Edited("scan.udf", "0.020,/", "0.000,/"), "gives no point"},
        {".csv", "Title 1,x\n", " Error reading a profile CSV-DATA file: end of file!"},
        {".csv", Edited("scan.csv", "No. of points,7\n", ""), Format_Error_Line},
        {".csv", Edited("scan.csv", "No. of points,7", "No. of points,9"), Format_Error_Line},
        {".csv", Edited("scan.csv", "10.0200,", "10.0200,x"), Format_Error_Line},
        {".csv", Edited("scan.csv", "Data angle range,10.00,10.12", "Data angle range,ten"), "holds no two numbers"},
        {".jcp", Edited("scan.jcp", "## END=\n", ""), " Error reading a profile JCP-DATA file: end of file!"},
        {".jcp", Edited("scan.jcp", "## NPOINTS= 23\n", ""), Format_Error_Line},
        {".jcp", Edited("scan.jcp", "## DELTAX= 0.02\n", ""), Format_Error_Line},
        {".jcp", Edited("scan.jcp", "   10.120 ", "   10.1x0 "), Format_Error_Line},
    };
    for (const Case& c : cases) {
        const std::string out = Stop_Text_Of("scan", c.ext, c.content, 13, 8000);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.ext << " " << c.message << "\n" << out;
    }
    EXPECT_NE(Stop_Text_Of("scan", ".jcp", Generated("scan.jcp"), 13, 20).find(" => Program can handle 20 points"),
              std::string::npos);
}

TEST(PanalyticalTextFiles, KeysAndCounts)
{
    Work_Dir dir("pt_keys");
    {
        // "## LASTX=" needs a blank after the "="; the announced count stays.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("scan", ".jcp", Edited("scan.jcp", "## LASTX= 10.46", "## LASTX=10.46"), 13);
        m.Patterns.Thmax(1) = -1.0f;
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.Thmax(1), -1.0f);
        EXPECT_EQ(m.Patterns.NPTS(1), 23);
        EXPECT_FLOAT_EQ(m.Points.TXV(2, 1), 10.04f);
    }
    {
        // Keys in another case are skipped; a zero count gets variance 1; a line without a comma reads two numbers.
        Console_Capture cap;
        Job_Model& m =
            File_Pattern_Job("scan", ".csv", Edited("scan.csv", "Scan step size,0.02", "SCAN STEP SIZE,9"), 13);
        m.Patterns.Step(1) = 0.5f;
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.Step(1), 0.5f);
        EXPECT_EQ(m.Patterns.NPTS(1), 7);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find(" -> Title of data file: ,generated scan\n"), std::string::npos) << listing;
        EXPECT_NE(listing.find(" -> No. of points:     7\n"), std::string::npos);
    }
    {
        // A range that is a whole number of steps plus up to 0.2 steps keeps its last point.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job(
            "scan", ".udf", Edited("scan.udf", "DataAngleRange,5.0100,119.9900", "DataAngleRange,5.0100,119.9938"), 13);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 5750);
    }
}
