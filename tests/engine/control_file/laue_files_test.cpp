// The Laue block of a pattern: reflection files, incident spectrum, absorption, detector
// efficiency, the VARY and FIX keywords of these models, and the refused blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/laue_files.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
using Lines = std::vector<std::string>;

// Writes a one-line reflection file and returns the name to put into a control-file fragment. The
// file has to exist before Read_Laue_Files runs, because a missing one is refused.
std::string Made_File(const std::string& name)
{
    // The process number keeps test processes running at the same time from writing over each
    // other's files.
    const std::string path = bremtok_test::Temp_Dir() + "/laue" + std::to_string(::getpid()) + "_" + name;
    bremtok_test::Write_File(path, "1 0 0 100.0 1.0\n");
    // Named from the working directory: file-name lines are read in 80 columns, which a long
    // build path would overrun.
    return std::filesystem::relative(path).string();
}

TEST(LaueFiles, FilesSpectrumAbsorptionDetectorAndKeywords)
{
    // The block has 23 lines, with comment lines in front of, between and after the file names.
    // Reading must skip those and still end exactly on the last line, which the line number at the
    // end of the test checks.
    const std::string f1 = Made_File("a.int"), f2 = Made_File("b.int");
    const std::string block = "! Laue_Sets   Inc_Spect. Abs_Model  Det_Eff  SinTheta/L(min)   SinTheta/L(max)    Delta(SinT/Lamb)\n"
                              "    2   5   1   1   0.05  0.75  0.0\n"
                              "!   List of Intensity files:\n" + f1 + "\n! between the files\n" + f2 + "\n"
                              "VARY flux_20 abs_3 multiphase eff_4\n"
                              "FIX abs_10\n"
                              "!    Wavelength         Flux             Code\n"
                              " 0.8 1.0 0\n 1.0 2.0 0\n 1.2 3.0 0\n 1.4 4.0 0\n 1.6 5.0 0\n"
                              "! A, B, C, D coefficients (exponential) and codes\n"
                              " 0.1 0.2 0.3 0.4\n 11 0 0 0\n"
                              " 1 2 3 4 5 6\n 7 8 9 10 11 12\n 13 14 15 16 17 18\n 19 20 21 22 23 24\n"
                              " 0.5 0 0 0 0 0\n 0 0 0 0 0 0.25\n";
    Open_Pcr_Fragment("laue.pcr", block);
    // Set after the fragment is opened and before the block is read. The next test sets it again
    // after its second opening.
    Job().Patterns.Uni(1) = 10;
    Read_Laue_Files(1);
    // The streamed error line is evaluated only when the assertion fails, so indexing
    // Error_Lines() does no harm when there are no errors.
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Pattern_Setup& p = Job().Patterns;
    const Pattern_Globals& g = Job().Globals;
    EXPECT_EQ(p.Laue_Sets(1), 2);
    // The block gives a step of 0.0, which is replaced by 0.01. A step that is given, such as the
    // 0.02 of the next test, is kept.
    EXPECT_FLOAT_EQ(p.Delta_Stl(1), 0.01f);
    // The upper sin(theta)/lambda limit of the head line is kept in Thmax.
    EXPECT_FLOAT_EQ(p.Thmax(1), 0.75f);
    EXPECT_EQ(p.Laue_File(2, 1), f2);
    // No wavelength limits are given for this spectrum. They come from the first and last of its
    // five points, 0.8 and 1.6.
    EXPECT_FLOAT_EQ(p.Lambda_Min(1), 0.8f);
    EXPECT_FLOAT_EQ(p.Lambda_Max(1), 1.6f);
    EXPECT_FLOAT_EQ(p.Bkg_Pos(3, 1), 1.2f);
    // Fluxes start at slot 41, so the fifth one is in 41 + 4 = 45.
    EXPECT_FLOAT_EQ(g.Pattern_Par(45, 1), 5.0f);
    // The four A to D coefficients take slots 13 to 16, and the 24 absorption values follow in 17
    // to 40, so the last one, 24.0, is in slot 40.
    EXPECT_FLOAT_EQ(g.Pattern_Par(16, 1), 0.4f);
    EXPECT_FLOAT_EQ(g.Pattern_Par(40, 1), 24.0f);
    // The two closing lines of six numbers fill slots 1 to 12, although they come last in the
    // block.
    EXPECT_FLOAT_EQ(g.Pattern_Par(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(g.Pattern_Par(12, 1), 0.25f);
    EXPECT_TRUE(p.Laue_Multiphase(1));
    // VARY flux_20, abs_3, eff_4; then FIX abs_10.
    for (int s = 41; s <= 60; ++s) EXPECT_EQ(g.Pattern_Par_Code(s, 1), 1.0f) << s;
    EXPECT_EQ(g.Pattern_Par_Code(61, 1), 0.0f);
    // abs_3 reaches two runs of three, 17 to 19 and 29 to 31, and eff_4 reaches slots 1 to 4. The
    // next slots, 20 and 5, stay 0, and slot 13 keeps the 11 read from its code line.
    for (int s : {17, 18, 19, 29, 30, 31, 1, 4}) EXPECT_EQ(g.Pattern_Par_Code(s, 1), 1.0f) << s;
    EXPECT_EQ(g.Pattern_Par_Code(13, 1), 11.0f);
    EXPECT_EQ(g.Pattern_Par_Code(5, 1), 0.0f);
    EXPECT_EQ(g.Pattern_Par_Code(20, 1), 0.0f);
    EXPECT_EQ(Pcr_Line_Number(), 23);
}

TEST(LaueFiles, ChebychevSpectrumAndHistogramFile)
{
    const std::string f1 = Made_File("c.int"), h = Made_File("flux.his");
    std::string cheb;
    // Ten lines of six coefficients end in 6, 12 and so on up to 60. The last number of the block
    // is thus its own position, which shows that sixty values were stored from slot 41 to slot
    // 100.
    for (int k = 0; k < 10; ++k) cheb += " 1 2 3 4 5 " + std::to_string(6 * k + 6) + "\n";
    Open_Pcr_Fragment("laue_cheb.pcr", " 1 1 2 0 0 0.7 0.02\n" + f1 + "\n 0.5 3.0 1.0\n" + cheb +
                                           " 1 2 3 4 5 6\n 0 0 0 0 0 0\n");
    Job().Patterns.Uni(1) = 10;
    Read_Laue_Files(1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    // For this spectrum the limits are read from the line before the coefficients, 0.5 and 3.0,
    // and are not taken from a list of points.
    EXPECT_FLOAT_EQ(Job().Patterns.Lambda_Max(1), 3.0f);
    EXPECT_FLOAT_EQ(Job().Globals.Pattern_Par(100, 1), 60.0f);
    // This absorption model has six values from slot 13 on, so the sixth is in slot 18; the line
    // of zeros after them holds their codes.
    EXPECT_FLOAT_EQ(Job().Globals.Pattern_Par(18, 1), 6.0f);
    EXPECT_FLOAT_EQ(Job().Patterns.Delta_Stl(1), 0.02f);

    // Spectrum kind 2 reads no numbers. It takes a file name after the W_HISTOGRAM keyword, and
    // the comment line in front of it is skipped.
    Open_Pcr_Fragment("laue_hist.pcr", " 1 2 0 0 0 0.7 0.02\n" + f1 + "\n! The incident spectrum is fixed and stored in the file below\nW_HISTOGRAM  " + h + "\n");
    Job().Patterns.Uni(1) = 10;
    Read_Laue_Files(1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    EXPECT_EQ(Job().Patterns.Histogram_File(1), h);
}

// The reflection files and the histogram file are looked for beside the control file, as its
// data files are: a job run from the folder's parent finds them.
TEST(LaueFiles, FilesBesideTheControlFile)
{
    // The names in the fragment carry no folder, while the files are in job/ below the working
    // directory. Looking in the working directory alone would not find them.
    bremtok_test::Work_Dir dir("laue_beside");
    for (const char* f : {"job/d.int", "job/flux.his"}) bremtok_test::Write_File(f, "1 0 0 100.0 1.0\n");
    Open_Pcr_Fragment("laue_beside.pcr", " 1 2 0 0 0 0.7 0.02\nd.int\nW_HISTOGRAM  flux.his\n");
    Job().Patterns.Uni(1) = 10;
    // Entry 0 holds the control file's own name. Its folder part, job/, is what gets put before
    // the names read from the block, and the stored names include it.
    Job().Patterns.Data_File_Name(0) = "job/x";
    Read_Laue_Files(1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    EXPECT_EQ(Job().Patterns.Laue_File(1, 1), "job/d.int");
    EXPECT_EQ(Job().Patterns.Histogram_File(1), "job/flux.his");
}

TEST(LaueFiles, RefusedBlocks)
{
    const std::string f1 = Made_File("d.int");
    // A refused block with the complete error output expected for it. The texts are compared
    // whole, so the padding of the numbers counts too.
    struct Case {
        std::string block;
        Lines lines;
    };
    // The cases are a count of 0, a missing reflection file, two files announced with one name
    // given, a missing histogram file, a histogram line without a name, and 261 histogram lines
    // where 260 are allowed.
    std::vector<Case> cases = {
        {" 0 0 0 0 0 0.7 0.02\n", {" Laue_Sets =       0 reflection files; allowed 1 to     0 (the count of the first Laue pattern) -> Pattern#  1",
                                  " => Please check your input file at line:      1 !"}},
        {" 1 0 0 0 0 0.7 0.02\nno_such_file.int\n", {" The LAUE reflection file: no_such_file.int does not exist! -> Pattern#  1"}},
        {" 2 0 0 0 0 0.7 0.02\n" + f1 + "\n", {" Error reading the names of Laue reflections files of pattern   1"}},
        {" 1 2 0 0 0 0.7 0.02\n" + f1 + "\nW_HISTOGRAM nothing.his\n",
         {" The F(L) histogram file: nothing.his does not exist! -> Pattern#  1"}},
        {" 1 2 0 0 0 0.7 0.02\n" + f1 + "\n! no name\n",
         {" Error reading the name of Flux vs. wavelength histogram file of pattern   1"}},
        {" 1 261 0 0 0 0.7 0.02\n" + f1 + "\n", {" Inc_Spect =     261 histogram lines, at most 260 -> Pattern#  1",
                                                 " => Please check your input file at line:      2 !"}},
    };
    // A count the file cannot hold is refused before the table of names is sized: each name
    // takes a line of at least one character and its end.
    const std::string names = f1 + "\n";
    // Rounds up because the last name may have no line end: three characters such as "a", a line
    // end and "b" hold (3 + 1) / 2 = 2 names. The i11 field gives the number the width it has in
    // the message.
    const std::string room = halvane::io::Format("(i11)", {static_cast<int>((names.size() + 1) / 2)});
    cases.push_back({" 1000000 0 0 0 0 0.7 0.02\n" + names,
                     {" Laue_Sets =    1000000 reflection files; the file has room for" + room + " more names -> Pattern#  1",
                      " => Please check your input file at line:      1 !"}});
    // Each case gets a newly opened fragment, and all of them must end with the same error code,
    // 100.
    for (const Case& c : cases) {
        Open_Pcr_Fragment("laue_bad.pcr", c.block);
        Read_Laue_Files(1);
        EXPECT_EQ(Job().Error.Read_Error_Code, 100) << c.block;
        EXPECT_EQ(Error_Lines(), c.lines) << c.block;
    }

    // A later Laue pattern with more files than the first one sized the table for.
    Open_Pcr_Fragment("laue_two.pcr", " 1 0 0 0 0 0.7 0.02\n" + f1 + "\n 2 0 0 0 0 0.7 0.02\n");
    Job().Flags.N_Patterns = 2;
    Read_Laue_Files(1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    Read_Laue_Files(2);
    EXPECT_EQ(Error_Lines(),
              (Lines{" Laue_Sets =       2 reflection files; allowed 1 to     1 (the count of the first Laue pattern) -> Pattern#  2",
                     " => Please check your input file at line:      3 !"}));
}

}  // namespace
