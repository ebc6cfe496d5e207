// ISIS multi-bank files: two banks of one open file against their references, RALF data, the header and refusals.
#include "refinement/engine/data_files/isis_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/pattern_reference.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Expect_Reference_Pattern;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Stop_Text_Of;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace {

// Hands the content over as banks.dat with code 14 and returns the text of the stop, in which a
// check looks for a fragment of the message. The default limit of 8000 points is far above these
// short files; the overflow check passes 4 instead.
std::string Stop_Text(const std::string& content, Integer max_point = 8000)
{
    return Stop_Text_Of("banks", ".dat", content, 14, max_point);
}

}  // namespace

// The order of the two reads matters: pattern 1 opens the file and leaves it open after its bank,
// pattern 2 goes on from there and closes it. Reading pattern 2 first would find no open file to
// continue.
TEST(IsisReader, TwoBanksOfOneFile)
{
    Work_Dir dir("isis_banks");
    for (const std::string name : {"isis", "isis_ralf"}) {
        Console_Capture cap;
        Job_Model& m = Pattern_Job(2);
        Use_Data_File(1, Pattern_Fixture("generated/" + name), ".dat", 14);
        // The same file with the code negated: -14 asks for the next bank of the file already
        // open, where 14 starts a file from its header.
        Use_Data_File(2, Pattern_Fixture("generated/" + name), ".dat", -14);
        Read_Pattern_Data(1);
        EXPECT_TRUE(m.Setup_Work.Data_File_Open);
        Expect_Reference_Pattern(Pattern_Fixture("generated/" + name + ".dat.1.ref"), 1);
        EXPECT_EQ(m.Patterns.Pattern_Numor(1), 4711);
        EXPECT_EQ(m.Patterns.Constant_Step(1), 0);
        Read_Pattern_Data(2);  // on from the second BANK line, without the header
        EXPECT_FALSE(halvane::io::Is_Unit_Open(4));
        m.Patterns.TSAMP(2) = 12.5f;  // the header is not read for the second bank
        Expect_Reference_Pattern(Pattern_Fixture("generated/" + name + ".dat.2.ref"), 2);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find(" -> Format ISIS multi-bank \n -> Title: ISIS test T=  12.5 K run"), std::string::npos);
        EXPECT_NE(listing.find(" -> Temperature read in Kelvin:   12.50\n"), std::string::npos);
        EXPECT_NE(listing.find(" -> COMMENT: fac_y 1.0"), std::string::npos);
        // Compares two truths, so the RALF notice must be present for isis_ralf and absent for
        // isis.
        EXPECT_EQ(listing.find(" => Input Data for RALF binning type are internally modified") != std::string::npos,
                  name == "isis_ralf");
        EXPECT_NE(listing.find("    Sum of variances: "), std::string::npos);
        EXPECT_NE(listing.find("    Maximum R-expected: "), std::string::npos);
    }
}

// All three patterns carry 14, so each starts its file anew. The plain file comes last and must
// still match the reference it has when read alone: the RALF treatment of patterns 1 and 2 must
// not carry over to it.
TEST(IsisReader, RalfBelongsToItsFile)
{
    Work_Dir dir("isis_ralf_file");
    Console_Capture cap;
    Pattern_Job(3);
    Use_Data_File(1, Pattern_Fixture("generated/isis_ralf"), ".dat", 14);
    Use_Data_File(2, Pattern_Fixture("generated/isis_ralf"), ".dat", 14);
    Use_Data_File(3, Pattern_Fixture("generated/isis"), ".dat", 14);
    for (Integer n = 1; n <= 3; ++n) Read_Pattern_Data(n);
    Expect_Reference_Pattern(Pattern_Fixture("generated/isis.dat.1.ref"), 3);
}

TEST(IsisReader, ScaleSigmasAndRefusals)
{
    Work_Dir dir("isis_rules");
    {
        // fac_y 1000 by default; a zero sigma gives the variance fac_y; no sigma at all: VAR = Y.
        Console_Capture cap;
        // With the factor 1000 the first count is 2 * 1000 = 2000. A sigma of 0.5 becomes 500, and
        // its square is the variance 250000. The spacings are 10 and 20, so the step is their
        // mean, (1030 - 1000) / 2 = 15.
        Job_Model& m = File_Pattern_Job("banks", ".dat", "t\nBANK 1\n1000 2 0\n1010 3 0.5\n1030 4 0.5\n", 14);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 3);
        EXPECT_FLOAT_EQ(m.Points.Y(1, 1), 2000.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 1000.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 250000.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(1), 15.0f);
    }
    {
        Console_Capture cap;
        // A TSAMP that is not a number leaves 0 and the read goes on, unlike a bad fac_y, which
        // stops it. Both sigmas are zero here, so the second variance is the scaled count, 3 *
        // 1000 = 3000.
        Job_Model& m = File_Pattern_Job("banks", ".dat", "t\nTSAMP x\nBANK 1\n1000 2 0\n1010 3 0\n", 14);
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 3000.0f);
        EXPECT_EQ(m.Patterns.TSAMP(1), 0.0f);
        EXPECT_NE(Listing_Text().find(
                      "    Warning! Problem reading variances! => Variance assumed to be equal to Intensity "),
                  std::string::npos);
    }
    {
        // The time-of-flight window of the resolution file counts only above 1.0.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("banks", ".dat", "t\nBANK 1\n1000 2 1\n1010 3 1\n1020 4 1\n1030 5 1\n", 14);
        // Set between building the job and reading, because the read drops the points outside. Of
        // 1000, 1010, 1020 and 1030 the window 1005 to 1025 keeps the middle two, and Thmin and
        // Thmax follow the kept points.
        m.Resolution.Tof_Range_Min(1) = 1005.0f;
        m.Resolution.Tof_Range_Max(1) = 1025.0f;
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 2);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 1010.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 1020.0f);
    }
    EXPECT_NE(Stop_Text("t\nBANK 1\n1000 2 1\n").find("a bank of 1 points has no step"), std::string::npos);
    // Two points are enough for a plain bank, as read above, but not for a RALF bank.
    EXPECT_NE(Stop_Text("t\nBANK 1 RALF\n1000 2 1\n1010 2 1\n").find("has no step"), std::string::npos);
    EXPECT_NE(Stop_Text("t\nBANK 1 RALF\n1000 2 1\n1000 2 1\n1010 2 1\n").find("do not increase at point 2"),
              std::string::npos);
    const std::string many = Stop_Text("t\nBANK 1\n1 1 1\n2 1 1\n3 1 1\n4 1 1\n5 1 1\n", 4);
    EXPECT_NE(many.find(" => Program can handle 4 points, 5 points were input"), std::string::npos) << many;
    EXPECT_NE(Stop_Text("t\nno bank line\n").find("the header ends before a BANK line"), std::string::npos);
    // Lines count from 1 with the title included, and items count the values after the keyword.
    EXPECT_NE(Stop_Text("t\nfac_y abc\nBANK 1\n").find("banks.dat, line 2, item 1 (fac_y): \"abc\" is not a number"), std::string::npos);
    EXPECT_NE(Stop_Text("t\nBANK 1\n1000 2 1\nTOF Y E\n").find(" Error reading a profile DATA file:"),
              std::string::npos);
}
