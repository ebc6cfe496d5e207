// The .pl1 and .pl2 plot files: names by the number of patterns, the offsets of difference, background and ticks, excluded regions in each member, and the free-form member read back as numbers.
#include "refinement/engine/output/plot_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

// Pattern 1 of `patterns`: 11 points at 10.0 to 11.0 (step 0.1), Yobs 500 + i, Ycal 490 + i,
// background 40; region 10.45 to 10.65 excluded; reflections of phase 1 at 10.2 and of phase 2
// at 10.5 (h k l = 1 2 3, IHKL 1).
void Plot_Job(Integer patterns)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 11;
    m.Dimensions.MaxREFLX = 2;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = patterns;
    m.Flags.Nph = 2;
    Allocate_Job_Arrays();
    Pattern_Setup& ps = m.Patterns;
    ps.Data_File_Name(0) = "job";
    ps.NPTS(1) = 11;
    ps.Thmin(1) = 10.0f;
    ps.Step(1) = 0.1f;
    ps.Constant_Step(1) = 1;
    ps.Nex(1) = 1;
    ps.Excl_Low(1, 1) = 10.45f;
    ps.Excl_High(1, 1) = 10.65f;
    for (Integer i = 1; i <= 11; ++i) {
        m.Points.TXV(i, 1) = 10.0f + 0.1f * static_cast<Real>(i - 1);
        m.Points.Y(i, 1) = 500.0f + static_cast<Real>(i);
        m.Points.YC(i, 1) = 490.0f + static_cast<Real>(i);
        m.Points.BK(i, 1) = 40.0f;
    }
    const Real pos[] = {10.2f, 10.5f};
    for (Integer j = 1; j <= 2; ++j) {
        Irefs_Fields f;
        f.h = 1;
        f.k = 2;
        f.l = 3;
        f.Phase = j;
        Pack_Irefs(f, m.Reflections.IREFS(j, 1));
        m.Reflections.REFS(j, 2, 1) = pos[j - 1];
        m.Reflections.IHKL(j, 1) = 1;
    }
}

std::vector<std::vector<double>> Numbers(const std::string& file)
{
    std::vector<std::vector<double>> rows;
    for (const std::string& line : Lines_Of(Read_File(file))) {
        std::istringstream in(line);
        std::vector<double> row;
        double v = 0.0;
        while (in >> v) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(PlotFiles, IntegerMemberOffsetsAndExcludedPoints)
{
    Work_Dir dir("plot_files_5");
    Plot_Job(1);
    ASSERT_TRUE(Write_PL_Files_5(1, 2, 40.0f, 1000.0f));
    const std::vector<std::string> pl1 = Lines_Of(Read_File("job.pl1"));
    ASSERT_EQ(pl1.size(), 11u);
    // Difference 10 - 250, background 40 - 10.
    EXPECT_EQ(pl1[0], io::Format("(f14.4,4(1x,i8))", {10.0f, 501, 491, 10 - 250, 30}));
    // 10.5 and 10.6 lie in the region (limits inclusive): difference 0 - 250.
    EXPECT_EQ(pl1[5].substr(14 + 18), io::Format("(1x,i8)", {-250}) + io::Format("(1x,i8)", {30}));
    const std::vector<std::string> pl2 = Lines_Of(Read_File("job.pl2"));
    ASSERT_EQ(pl2.size(), 2u);
    EXPECT_EQ(pl2[0], "       10.2000       0 (  1  2  3)   1");
    EXPECT_EQ(pl2[1], "       10.5000     -62 (  1  2  3)   1");
}

TEST(PlotFiles, RealMemberAndNamesOfSeveralPatterns)
{
    Work_Dir dir("plot_files_6");
    Plot_Job(3);
    ASSERT_TRUE(Write_PL_Files_6(1, 2, 40.0f, 1000.0f));
    EXPECT_TRUE(std::filesystem::exists("job_1.pl1"));
    EXPECT_TRUE(std::filesystem::exists("job_1.pl2"));
    const auto pl1 = Numbers("job_1.pl1");
    ASSERT_EQ(pl1.size(), 11u);
    EXPECT_NEAR(pl1[0][3], 10.0 - 250.0, 1e-4);
    EXPECT_NEAR(pl1[0][4], 40.0 - 10.0, 1e-4);
    EXPECT_NEAR(pl1[6][3], -250.0, 1e-4);
    const auto pl2 = Numbers("job_1.pl2");
    EXPECT_DOUBLE_EQ(pl2[1][1], -62.0);  // trunc(-(1000/16) x 1)
}

TEST(PlotFiles, FreeFormMemberZeroesRegionsAndDrawsTheirEdges)
{
    Work_Dir dir("plot_files_4");
    Plot_Job(1);
    ASSERT_TRUE(Write_PL_Files_4(1, 2, 40.0f, 1000.0f));
    const auto pl1 = Numbers("job.pl1");
    // Points 6 and 7 (10.5 and 10.6, from trunc(4.5 + 1.5) to trunc(6.5 + 1.5)) are zero; an
    // edge line after 10.3 (10.45 - 0.1) and after 10.6 (10.65 + 0.1).
    ASSERT_EQ(pl1.size(), 13u);
    for (const auto& row : pl1) ASSERT_EQ(row.size(), 4u);
    EXPECT_NEAR(pl1[4][0], 10.35, 1e-5);
    EXPECT_EQ(pl1[4][1], 0.0);
    EXPECT_EQ(pl1[6][1], 0.0);
    EXPECT_EQ(pl1[7][1], 0.0);
    EXPECT_NEAR(pl1[8][0], 10.75, 1e-5);
    EXPECT_NEAR(pl1[9][1], 508.0, 1e-4);
    const auto pl2 = Numbers("job.pl2");
    ASSERT_EQ(pl2.size(), 1u);  // the reflection at 10.5 lies in the region
    EXPECT_NEAR(pl2[0][0], 10.2, 1e-5);

    // No files when the maximum does not exceed the smallest background.
    Work_Dir flat("plot_files_4_flat");
    ASSERT_TRUE(Write_PL_Files_4(1, 2, 40.0f, 40.0f));
    EXPECT_TRUE(std::filesystem::is_empty("."));
}
