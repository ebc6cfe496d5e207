// The sequential summary: a block per run appended to code.seq, a fresh file for Rpa -5 and -3,
// the layouts of each line written out by hand, and the rule for deviations above 2 |value|.
#include "refinement/engine/output/sequential_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "common/work_dir.h"
#include "engine/cycle_job.h"

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

Job_Model& Two_Parameter_Job()
{
    Job_Model& m = bremtok_test::Small_Job(4, 4, 2);
    m.Patterns.Data_File_Name(0) = "series";
    m.Patterns.Data_File_Name(1) = "run_0042.dat";
    m.Flags.Seq_Count = 3;
    m.Patterns.TSAMP(1) = 295.5f;
    m.Patterns.Pattern_Numor(1) = 1234;
    m.Refined.Global_Chi2 = 1.5f;
    m.Bragg_Statistics.R_Bragg(1, 1) = 5.25f;
    m.Bragg_Statistics.R_F(1, 1) = 3.5f;
    m.Phases.Cell_Volume(1, 1) = 125.0f;
    m.Phases.Cell_Volume_Variance(1, 1) = 0.25f;  // sigma 0.5
    m.Refined.NAMPAR(1) = "Scale_ph1_pat1";
    m.Refined.VALX(1) = 0.1f;
    m.Refined.SVALX(1) = 0.3f;  // more than twice the value: 0 within 0.1
    m.Refined.NAMPAR(2) = "Zero_pat1";
    m.Refined.VALX(2) = 0.1f;
    m.Refined.SVALX(2) = 0.2f;  // exactly twice: kept
    return m;
}

// The block by hand from the layouts: G17.6 and G18.8 of values between 0.1 and 10^d are
// F13.5 and F14.8-with-significant-digits followed by four blanks.
const std::string Block =
    "NEW_REFINEMENT       run_0042.dat\n"
    "NUMPAR     2\n"
    "N_PATT     1\n"
    "NPHASE     1\n"
    "PARVAL     3    295.5000     1234\n"
    "GLOBAL_CHI_2       1.50000    \n"
    "     1         R_Bragg(%):     5.2500000         3.5000000    \n"
    "     1   Unit_Cell_Volume:     125.00000        0.50000000    \n"
    "     1    Weight_Fraction:     100.00000         0.0000000    \n"
    "     1Scale_ph1_pat1           0.0000000        0.10000000    \n"
    "     2Zero_pat1               0.10000000        0.20000000    \n";

}  // namespace

TEST(SequentialSummary, AppendedOverTwoRunsAndStartedAfreshByRpaMinus5)
{
    Work_Dir dir("sequential_summary_" + std::to_string(::getpid()));
    Two_Parameter_Job();
    Job().Flags.Rpa = -2;
    const std::vector<Real> fraction{100.0f}, sigma{0.0f};
    Write_Sequential_Summary(fraction, sigma);
    EXPECT_EQ(Read_File("series.seq"), Block);
    Write_Sequential_Summary(fraction, sigma);
    EXPECT_EQ(Read_File("series.seq"), Block + Block);
    EXPECT_EQ(Job().Flags.Rpa, -2);

    Job().Flags.Rpa = -5;
    Write_Sequential_Summary(fraction, sigma);
    EXPECT_EQ(Read_File("series.seq"), Block);
    EXPECT_EQ(Job().Flags.Rpa, -2);  // the next run appends
}

TEST(SequentialSummary, ThirtyPatternsContinueTheParameterLineAndNoParameterEndsAfterThePhases)
{
    Work_Dir dir("sequential_summary_30_" + std::to_string(::getpid()));
    Job_Model& m = Two_Parameter_Job();
    m.Flags.N_Patterns = 30;
    for (int n = 1; n <= 30; ++n) {
        m.Patterns.TSAMP(n) = static_cast<float>(n);
        m.Patterns.Pattern_Numor(n) = n;
    }
    m.Flags.N_Refined_Params = 0;
    m.Flags.Rpa = -3;
    Write_Sequential_Summary({}, {});
    const auto lines = bremtok_test::Lines_Of(Read_File("series.seq"));
    ASSERT_EQ(lines.size(), 10u);
    std::string second;
    for (int n = 26; n <= 30; ++n) second += "   " + std::to_string(n) + ".0000       " + std::to_string(n);
    EXPECT_EQ(lines[5], second);
    EXPECT_EQ(lines[4].size(), 7u + 5u + 2u + 25u * 19u);
    EXPECT_EQ(lines[9], "     1    Weight_Fraction:     0.0000000         0.0000000    ");
}
