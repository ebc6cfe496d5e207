// The intensity-correction file of a pattern: its two layouts, the 150-entry table and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"
#include "halvane/base/units.h"
#include "refinement/engine/setup/correction_file.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Setup_Job;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using Lines = std::vector<std::string>;

// Sets up a job whose pattern 1 uses correction layout cor and writes content as its job.cor.
// Layout 1 is a title and then one pair per line, and layout 2 is a title, a line of kind, model
// and count, and then the coefficients. The file has a bare relative name, so the tests create
// their Work_Dir before calling this. The returned reference is the job that Read_Correction_File
// fills.
Job_Model& Job_With_Correction(int cor, const std::string& content)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Cor(1) = cor;
    Write_File("job.cor", content);
    return m;
}

TEST(CorrectionFile, PairsUpToTheEndOfTheFile)
{
    Work_Dir dir("correction_pairs");
    Job_Model& m = Job_With_Correction(1, "title 1.0 2.0\n10.0 1.5\n20.0, 1.25\n\n30.0 1.125\n");
    Read_Correction_File(1);
    EXPECT_FALSE(Setup_Failed());
    const Setup_Work_Tables& w = m.Setup_Work;
    EXPECT_EQ(w.Cor_Count(1), 3);
    // The first number of a pair goes to Cor_Second and the second one, the correction, to
    // Cor_Value.
    EXPECT_EQ(w.Cor_Second(1, 1), 10.0f);
    EXPECT_EQ(w.Cor_Value(1, 1), 1.5f);
    EXPECT_EQ(w.Cor_Second(2, 1), 20.0f);
    EXPECT_EQ(w.Cor_Value(3, 1), 1.125f);
    EXPECT_FALSE(halvane::io::Is_Unit_Open(25));
}

TEST(CorrectionFile, AtMost150PairsAreRead)
{
    Work_Dir dir("correction_150");
    std::string content = "title\n";
    // Line i holds i and 2i, so the last entry kept must be 150 with 300. The other 50 pairs are
    // dropped without an error, unlike a stated count above 150 in layout 2, which is refused.
    for (int i = 1; i <= 200; ++i) content += std::to_string(i) + " " + std::to_string(i * 2) + "\n";
    Job_Model& m = Job_With_Correction(1, content);
    Read_Correction_File(1);
    EXPECT_FALSE(Setup_Failed());
    EXPECT_EQ(m.Setup_Work.Cor_Count(1), 150);
    EXPECT_EQ(m.Setup_Work.Cor_Second(150, 1), 150.0f);
    EXPECT_EQ(m.Setup_Work.Cor_Value(150, 1), 300.0f);
}

TEST(CorrectionFile, KindModelAndCoefficients)
{
    Work_Dir dir("correction_kinds");
    {
        // The count of 4 is met by two lines of two values: a coefficient list runs on over line
        // ends, which a pair of layout 1 may not do.
        Job_Model& m = Job_With_Correction(2, "title\n1 1 4\n1.0 0.5\n0.25 0.125\n");
        Read_Correction_File(1);
        EXPECT_FALSE(Setup_Failed());
        const Setup_Work_Tables& w = m.Setup_Work;
        EXPECT_EQ(w.Cor_Kind(1), 1);
        EXPECT_EQ(w.Cor_Model(1), 1);
        EXPECT_EQ(w.Cor_Count(1), 4);
        EXPECT_EQ(w.Cor_Value(2, 1), 0.5f);
        EXPECT_EQ(w.Cor_Value(4, 1), 0.125f);
    }
    {
        // Here each coefficient is followed by its deviation, so a count of 3 takes six numbers.
        // The second pair straddles the line end: 2.0 closes one line and its deviation 0.2 opens
        // the next.
        Job_Model& m = Job_With_Correction(2, "title\n2 2 3\n1.0 0.1 2.0\n0.2 3.0 0.3\n");
        Read_Correction_File(1);
        EXPECT_FALSE(Setup_Failed());
        const Setup_Work_Tables& w = m.Setup_Work;
        EXPECT_EQ(w.Cor_Model(1), 2);
        EXPECT_EQ(w.Cor_Value(1, 1), 1.0f);
        EXPECT_EQ(w.Cor_Second(1, 1), 0.1f);
        EXPECT_EQ(w.Cor_Value(2, 1), 2.0f);
        EXPECT_EQ(w.Cor_Second(3, 1), 0.3f);
    }
    // The header announces two coefficients and the file has none. Kind 1 would be refused for
    // ending too early, but kind 3 stops after the header and succeeds.
    Job_Model& m = Job_With_Correction(2, "title\n3 1 2\n");  // another kind: nothing more is read
    Read_Correction_File(1);
    EXPECT_FALSE(Setup_Failed());
    EXPECT_EQ(m.Setup_Work.Cor_Kind(1), 3);
    EXPECT_EQ(m.Setup_Work.Cor_Value(1, 1), 1.0f);  // the reset value
}

TEST(CorrectionFile, MissingFileLeavesTheOpenError)
{
    Work_Dir dir("correction_missing");
    // The job is set up directly, because Job_With_Correction would create the file that has to be
    // absent.
    Job_Model& m = Setup_Job();
    m.Patterns.Cor(1) = 1;
    Read_Correction_File(1);
    EXPECT_TRUE(m.Error.Error_Flag);
    // A failed opening is reported through Error_Flag and Error_Text and leaves the read code at
    // 0, whereas refused contents set the code to 100.
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(std::string(m.Error.Error_Text.trimmed()), " => Error opening file: cor.cor Unit:25");
}

TEST(CorrectionFile, UnreadableFilesAreRefused)
{
    // One refused file: its layout, its text and the exact error lines expected for it.
    struct Case {
        int cor;
        std::string content;
        Lines lines;
    };
    const std::string head = " => Error reading the intensity-correction file: job.cor";
    const Case cases[] = {
        {1, "title\n1.0 2.0\n3.0 x\n", {head, "    job.cor, line 3, item 2 (correction): \"x\" is not a number -> Pattern#  1"}},
        // A pair is one line's: a value left out is never taken from the next.
        {1, "title\n1.0 2.0\n3.0\n4.0 5.0\n", {head, "    job.cor, line 3: \"3.0\" ends before item 2 (correction) -> Pattern#  1"}},
        {2, "title\n1 1\n", {head, "    job.cor, line 2: \"1 1\" ends before item 3 (number of coefficients) -> Pattern#  1"}},
        {2, "title\n1.5 1 2\n", {head, "    job.cor, line 2, item 1 (kind): \"1.5\" is not a whole number -> Pattern#  1"}},
        {2, "", {head, "    the file is empty -> Pattern#  1"}},
        {2, "title\n1 1 151\n",
         {" => Number of coefficients in the intensity-correction file job.cor:     151  (0 to 150)", " -> Pattern#  1"}},
        {2, "title\n1 1 -1\n",
         {" => Number of coefficients in the intensity-correction file job.cor:      -1  (0 to 150)", " -> Pattern#  1"}},
        {2, "title\n1 1 3\n1.0 2.0\n",
         {head, "    job.cor, line 4: the file ends before this line and value 3 of 3 (coefficient) of the list begun at line 3 -> Pattern#  1"}},
        {2, "title\n2 2 2\n1.0 2.0 3.0\n",
         {head, "    job.cor, line 4: the file ends before this line and value 4 of 4 (deviation) of the list begun at line 3 -> Pattern#  1"}},
        {2, "title\n2 1 0\n",
         {" => The polynomial correction of file job.cor has no coefficient:",
          "    it would divide every intensity by zero -> Pattern#  1"}},
    };
    for (const Case& k : cases) {
        Work_Dir dir("correction_refused");
        Job_Model& m = Job_With_Correction(k.cor, k.content);
        Read_Correction_File(1);
        // The code is checked apart from the text, so that a message printed without stopping the
        // set-up would not pass.
        EXPECT_EQ(m.Error.Read_Error_Code, 100) << k.content;
        EXPECT_EQ(Setup_Error_Lines(), k.lines) << k.content;
        // The unit must be closed on the refusal path too, since the next case opens job.cor on it
        // again.
        EXPECT_FALSE(halvane::io::Is_Unit_Open(25));
    }
}

TEST(CorrectionFile, AnEmptyFileOfPairsHoldsNoCorrection)
{
    Work_Dir dir("correction_empty");
    Job_Model& m = Job_With_Correction(1, "");
    // The 7 stands for a count left from before: the call has to write 0, not merely leave the
    // count alone. The same empty file is refused in layout 2, which cannot do without its header
    // line.
    m.Setup_Work.Cor_Count(1) = 7;
    Read_Correction_File(1);
    EXPECT_FALSE(Setup_Failed());
    EXPECT_EQ(m.Setup_Work.Cor_Count(1), 0);
}

}  // namespace
