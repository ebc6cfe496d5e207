// The profile intensity file (.spr): points, contributions, the reflection limit, and the files
// that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/profile_intensity_file.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
using Lines = std::vector<std::string>;

// Error_Lines is read from 1 up to N_Error_Lines. trimmed() has to leave the leading blank alone,
// because the expected lines in the tests start with one and are compared whole.
Lines Errors()
{
    Lines v;
    for (int k = 1; k <= Job().Error.N_Error_Lines; ++k) v.emplace_back(Job().Error.Error_Lines(k).trimmed());
    return v;
}

std::string Path(const std::string& name)
{
    // The process id keeps test programs that run side by side off each other's files. Within one
    // process a name gives the same path again, so a later read can find a file written earlier.
    return bremtok_test::Temp_Dir() + "/spr" + std::to_string(::getpid()) + "_" + name;
}

std::string Point(int n, int first, int last, double yobs, double sigma2)
{
    // Eleven items: the number twice, the reflection range, then seven reals. The seventh item is
    // 0.9 of yobs and the ninth is 0.5, which the first test reads back. A point written here
    // calls for last - first + 1 contributions after it.
    return halvane::io::Format("(2i6,2i7,7f12.3)", {n, n, first, last, yobs, sigma2, yobs * 0.9, 10.0, 0.5, 0.4, 0.6});
}

// Contributions 8 to a line from column 25, twelve columns each.
std::string Contributions(int count, double start)
{
    std::string text;
    // Ten contributions from 1.0 make one line with 1 to 8 and a second with 9 and 10. std::min
    // ends the short last line.
    for (int k = 0; k < count; k += 8) {
        std::string line(24, ' ');
        for (int i = k; i < std::min(count, k + 8); ++i) line += halvane::io::Format("(f12.4)", {start + i});
        text += line + "\n";
    }
    return text;
}

const std::string Header_Lines =
    "!    N   (i)  NRef1  NRef2   yobs(i)   sigma2(i)     ycal(i)    backg(i)\n"
    "!            jLPC_x_Omega(i)(Nref1:Nref2)   ->       Blocks of eight contributions\n";

TEST(ProfileIntensityFile, PointsAndContributions)
{
    // The ranges 5 to 14, 14 to 14 and 20 to 101 ask for 10, 1 and 82 contributions, which fill 2,
    // 1 and 11 lines.
    const std::string text = "! Npoi  Neff x-unit\n     3   120     0\n" + Header_Lines + Point(1, 5, 14, 100, 4) + "\n" +
                             Contributions(10, 1.0) + Point(2, 14, 14, 200, 16) + "\n" + Contributions(1, 7.5) +
                             Point(3, 20, 101, 300, 9) + "\n" + Contributions(82, 0.0);
    // The first name is the file on disk, the second the one the job gives: "a" must be found as
    // a.spr, and b.pro under its own name.
    for (const auto& [file, given] : std::vector<std::pair<std::string, std::string>>{{"a.spr", "a"}, {"b.pro", "b.pro"}}) {
        New_Job_Model();
        bremtok_test::Write_File(Path(file), text);
        Job().Patterns.Spr_File(1) = Path(given);
        Job().Search.Num_Ref = 100;
        Read_Profile_Intensity_File(1);
        // gtest evaluates the streamed text only on failure, so Errors()[0] is not reached while
        // the list is empty.
        ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Errors()[0];
        const Search_Settings& s = Job().Search;
        EXPECT_EQ(s.Spr_N_Points, 2);  // the third point needs reflection 101 of 100
        EXPECT_EQ(s.Spr_Neff, 120);
        EXPECT_EQ(s.Spr_X_Unit, "0");
        // 100 + 200, and the mean below is (4 + 16) / 2. The dropped third point enters neither.
        EXPECT_FLOAT_EQ(s.Spr_Sum_Yobs, 300.0f);
        EXPECT_FLOAT_EQ(s.Spr_Mean_Sigma2, 10.0f);
        const Spr_Point& p = s.Spr_Points(1);
        EXPECT_EQ(p.N_Contrib, 10);
        EXPECT_FLOAT_EQ(p.Contrib(1), 1.0f);
        // The ninth value is the first on the second line, so this checks that reading carries on
        // across the line break.
        EXPECT_FLOAT_EQ(p.Contrib(9), 9.0f);
        EXPECT_FLOAT_EQ(p.Contrib(10), 10.0f);
        EXPECT_FLOAT_EQ(p.Ycal, 90.0f);
        EXPECT_FLOAT_EQ(p.Ninth_Item, 0.5f);
        // Reflections are counted back from Standard_MaxREFLX, with reflection 1 at the maximum
        // itself. The order turns round: the end of the range, 14, gets a lower index than its
        // start, 5.
        EXPECT_EQ(p.Ref_From_End_Last, Standard_MaxREFLX - 14 + 1);
        EXPECT_EQ(p.Ref_From_End_First, Standard_MaxREFLX - 5 + 1);
        EXPECT_FLOAT_EQ(s.Spr_Points(2).Contrib(1), 7.5f);
    }

    // Num_Ref 0 takes the file's second count.
    New_Job_Model();
    // Reads the a.spr that the loop above left on disk. With 120 as the limit, reflection 101 is
    // inside and the third point counts.
    Job().Patterns.Spr_File(1) = Path("a");
    Read_Profile_Intensity_File(1);
    EXPECT_EQ(Job().Search.Num_Ref, 120);
    EXPECT_EQ(Job().Search.Spr_N_Points, 3);
}

TEST(ProfileIntensityFile, FilesThatCannotBeRead)
{
    struct Case {
        std::string text;
        Lines lines;
        // Only the case with 2000000000 contributions raises this, so that the reflection limit
        // does not drop its point before the line count is checked.
        int num_ref = 100;
    };
    const std::string name = Path("bad.spr");
    // Each case expects a heading line and one line of detail. Contributions take count / 8 lines
    // rounded up: 20 need 3, and 2000000000 need 250000000.
    const std::vector<Case> cases = {
        {"! Npoi  Neff x-unit\n     2   120     0\n" + Header_Lines + Point(1, 1, 2, 100, 4) + "\n" + Contributions(2, 1),
         {" Error reading the profile intensity file: " + name, " => " + name + ", line 7: the file ends before this line, which gives point 2"}},
        {"! Npoi  Neff x-unit\n     0   120     0\n" + Header_Lines,
         {" Error reading the profile intensity file: " + name, " => " + name + ", line 2, item 1 (points): \"0\" is outside its range 1 or above"}},
        {"! Npoi  Neff x-unit\n", {" Error reading the profile intensity file: " + name, " => " + name + ", line 2: the file ends before this line, which gives the points"}},
        {"! Npoi  Neff x-unit\n     1   120     0\n" + Header_Lines + Point(1, 1, 3, 100, 4) + "\n" + std::string(24, ' ') + "    1.0  abc\n",
         {" Error reading the profile intensity file: " + name, " => " + name + ", line 6, item 1 (contribution): \"abc\" is not a number"}},
        {"! Npoi  Neff x-unit\n     1   120     0\n" + Header_Lines + Point(1, 150, 151, 100, 4) + "\n",
         {" Error reading the profile intensity file: " + name,
          " => No point of the file lies within the Num_Ref reflections of the job"}},
        // Counts checked against the lines the file holds before anything is allocated; a repeat
        // count (2*50000000) is no value of the file.
        {"! Npoi  Neff x-unit\n50000000 5 0\n" + Header_Lines + Point(1, 1, 1, 100, 4) + "\n" + Contributions(1, 1),
         {" Error reading the profile intensity file: " + name,
          " => " + name + ", line 2: 50000000 points, but 2 lines follow the column headers"}},
        {"! Npoi  Neff x-unit\n2*50000000 0\n" + Header_Lines + Point(1, 1, 1, 100, 4) + "\n",
         {" Error reading the profile intensity file: " + name,
          " => " + name + ", line 2, item 1 (points): \"2*50000000\" is not a number"}},
        {"! Npoi  Neff x-unit\n     1   120     0\n" + Header_Lines + Point(1, 1, 20, 100, 4) + "\n" + Contributions(8, 1),
         {" Error reading the profile intensity file: " + name, " => " + name + ", line 5: 20 contributions need 3 lines, 1 are left"}},
        {"! Npoi  Neff x-unit\n     2   120     0\n" + Header_Lines + Point(1, 1, 1, 100, 4) + "\n" + Contributions(1, 1) +
             "2 2 1 2000000000 100 4 90 10 0.5 0.4 0.6\n",
         {" Error reading the profile intensity file: " + name,
          " => " + name + ", line 7: 2000000000 contributions need 250000000 lines, 0 are left"},
         2147483647},
        {"! Npoi  Neff x-unit\n     1   120     0\n" + Header_Lines + "1 1 -2147483648 5 100 4 90 10 0.5 0.4 0.6\n",
         {" Error reading the profile intensity file: " + name,
          " => " + name + ", line 5, item 3 (NRef1): \"-2147483648\" is outside its range 0 or above"}},
        {"! Npoi  Neff x-unit\n     1   120     0\n" + Header_Lines + "1 1 9 7 100 4 90 10 0.5 0.4 0.6\n",
         {" Error reading the profile intensity file: " + name,
          " => " + name + ", line 5: reflections NRef1 = 9 to NRef2 = 7 are not a range"}},
    };
    for (const Case& c : cases) {
        New_Job_Model();
        bremtok_test::Write_File(name, c.text);
        // Given without its ending, while the expected messages name the full bad.spr.
        Job().Patterns.Spr_File(1) = Path("bad");
        Job().Search.Num_Ref = c.num_ref;
        Read_Profile_Intensity_File(1);
        EXPECT_EQ(Job().Error.Read_Error_Code, 100);
        EXPECT_EQ(Errors(), c.lines) << c.text;
    }

    New_Job_Model();
    Job().Patterns.Spr_File(1) = Path("none.pro");
    Read_Profile_Intensity_File(1);
    // With no file to open there is the heading alone, and .spr is added even to a name that
    // already ends in .pro.
    EXPECT_EQ(Errors(), Lines{" Error reading the profile intensity file: " + Path("none.pro") + ".spr"});
}

}  // namespace
