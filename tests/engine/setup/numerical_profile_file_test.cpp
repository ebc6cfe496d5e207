// The numerical profile file: the table read back, the job's file before global.shp, the limits
// on points and columns, and broken files refused with the file named.
#include "refinement/engine/setup/numerical_profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/pattern_job.h"
#include "common/work_dir.h"

using namespace bremtok::engine;
using bremtok_test::Pattern_Job;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// Expects the caller's Work_Dir to exist already, because both paths are relative and the removals
// act on the current directory. Call it before writing a profile: it deletes job.shp and
// global.shp, so a file from the previous case cannot be picked up by the next one.
Job_Model& Profile_Job()
{
    Job_Model& m = Pattern_Job(2);
    m.Patterns.Data_File_Name(0) = "job";
    std::filesystem::remove("job.shp");
    std::filesystem::remove("global.shp");
    return m;
}

// A file of n points and c columns: positions 10, 20, ...; x from -2 by 0.1; value(i, j) =
// i + j / 100, extra(i, j) = -i.
std::string Profile_File(int n, int c)
{
    std::string f = "generated profile\n" + std::to_string(n) + " " + std::to_string(c);
    for (int j = 1; j <= c; ++j) f += " " + std::to_string(10 * j) + ".0";
    f += "\n";
    for (int i = 1; i <= n; ++i) {
        f += std::to_string(-2.0 + 0.1 * (i - 1));
        // Value and extra alternate per column. With one column, point 2 reads "-1.900000 2.010000
        // -2".
        for (int j = 1; j <= c; ++j) f += " " + std::to_string(i + j / 100.0) + " " + std::to_string(-i);
        f += "\n";
    }
    return f;
}

// Takes the lines in order, from 1 up to N_Error_Lines. The leading blanks survive trimmed(), so
// expected texts must keep their indentation.
std::vector<std::string> Error_Lines(const Job_Model& m)
{
    std::vector<std::string> v;
    for (Integer i = 1; i <= m.Error.N_Error_Lines; ++i) v.emplace_back(m.Error.Error_Lines(i).trimmed());
    return v;
}

}  // namespace

TEST(NumericalProfileFile, TableReadBack)
{
    Work_Dir dir("numprof_good");
    struct Case {
        int n, c;
    };
    // NPR and INPR are the largest counts accepted, so these two cases sit exactly on the limits.
    // The {4, 0} case has abscissae but no columns, and the column loops below then do nothing.
    for (const Case k : {Case{3, 2}, Case{1, 1}, Case{4, 0}, Case{NPR, 1}, Case{2, INPR}}) {
        Job_Model& m = Profile_Job();
        Write_File("job.shp", Profile_File(k.n, k.c));
        Read_Numerical_Profile(1);
        ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on the empty list of a good read.
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << k.n << " " << k.c << " " << Error_Lines(m).front();
        const Profile_Work_Tables& w = m.Profile_Work;
        EXPECT_EQ(w.Numprof_Points, k.n);
        EXPECT_EQ(w.Numprof_Columns, k.c);
        for (int j = 1; j <= k.c; ++j) EXPECT_FLOAT_EQ(w.Numprof_Positions(j), 10.0f * j);
        for (int i = 1; i <= k.n; ++i) {
            EXPECT_NEAR(w.Numprof_X(i), -2.0 + 0.1 * (i - 1), 1e-5) << i;
            for (int j = 1; j <= k.c; ++j) {
                // The tolerance is wider than for x because near 150 neighbouring floats lie about
                // 1.5e-5 apart.
                EXPECT_NEAR(w.Numprof_Value(i, j), i + j / 100.0, 1e-4) << i << " " << j;
                EXPECT_FLOAT_EQ(w.Numprof_Extra(i, j), static_cast<float>(-i));
            }
        }
    }
}

TEST(NumericalProfileFile, HeadOverSeveralLinesAndCommas)
{
    Work_Dir dir("numprof_head");
    Job_Model& m = Profile_Job();
    // Numbers are read on across line ends. Point 2 is 1.0, 5, 6 and then 7, 8 from the next line,
    // which makes 7 the value and 8 the extra of column 2.
    Write_File("job.shp", "split head\n2\n2, 10.0\n 30.0\n-1.0 1 2 3 4\n1.0, 5, 6,\n 7 8\n");
    Read_Numerical_Profile(1);
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(m.Profile_Work.Numprof_Points, 2);
    EXPECT_FLOAT_EQ(m.Profile_Work.Numprof_Positions(2), 30.0f);
    EXPECT_FLOAT_EQ(m.Profile_Work.Numprof_Value(2, 2), 7.0f);
    EXPECT_FLOAT_EQ(m.Profile_Work.Numprof_Extra(2, 2), 8.0f);
}

TEST(NumericalProfileFile, JobFileBeforeGlobalFile)
{
    Work_Dir dir("numprof_global");
    Job_Model& m = Profile_Job();
    Write_File("global.shp", Profile_File(5, 1));
    Read_Numerical_Profile(1);
    ASSERT_FALSE(m.Error.Error_Flag);
    EXPECT_EQ(m.Profile_Work.Numprof_Points, 5);
    // With both files present the count drops from 5 to 3, which shows that job.shp wins.
    Write_File("job.shp", Profile_File(3, 1));
    Read_Numerical_Profile(1);
    EXPECT_EQ(m.Profile_Work.Numprof_Points, 3);
    std::filesystem::remove("job.shp");
    std::filesystem::remove("global.shp");
    // With neither file left the read raises Error_Flag, unlike a file that is found but broken,
    // which sets Read_Error_Code.
    Read_Numerical_Profile(1);
    EXPECT_TRUE(m.Error.Error_Flag);
}

TEST(NumericalProfileFile, BrokenFilesAreRefusedNamingTheFile)
{
    Work_Dir dir("numprof_broken");
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> error;
    };
    const std::string f = "    File: job.shp ";
    const Case cases[] = {
        {"empty", "", {" => Error reading the numerical profile file", f + "is empty"}},
        {"title only", "title\n", {" => Error reading the numerical profile file", "    job.shp, line 2: the file ends before this line and its number of points"}},
        {"too many points", Profile_File(NPR + 1, 1),
         {" => Too many points in numerical profile!", f + "N =     151  (at most 150)"}},
        {"too many columns", Profile_File(2, INPR + 1),
         {" => Too many columns in numerical profile!", f + "M =      26  (at most  25)"}},
        {"no point", "title\n0 1 10.0\n", {" => Error reading the numerical profile file", f + "has no point: N =       0"}},
        {"short positions", "title\n2 3 10.0 20.0\n",
         {" => Error reading the numerical profile file", "    job.shp, line 3: the file ends before this line and its column position"}},
        {"short table", Profile_File(5, 2).substr(0, Profile_File(5, 2).rfind("-1.6")),
         {" => Error reading the numerical profile file",
          "    job.shp, line 7: the file ends before this line and value 1 of 5 (abscissa) of the list begun at line 7"}},
        {"word in a point", "title\n2 1 10.0\n-1 0.5 0\n0 x 0\n",
         {" => Error reading the numerical profile file", "    job.shp, line 4, item 2 (value): \"x\" is not a number"}},
        {"falling abscissae", "title\n2 1 10.0\n1 0.5 0\n-1 0.5 0\n",
         {" => Error reading the numerical profile file", f + "has abscissae that do not increase"}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Profile_Job();
        Write_File("job.shp", c.content);
        Read_Numerical_Profile(1);
        EXPECT_FALSE(m.Error.Error_Flag) << c.name;
        EXPECT_EQ(m.Error.Read_Error_Code, 100) << c.name;
        EXPECT_EQ(Error_Lines(m), c.error) << c.name;
        // The count must be 0 even where the head was readable: the short table declares 5 points
        // before it breaks off.
        EXPECT_EQ(m.Profile_Work.Numprof_Points, 0) << c.name;
    }
}
