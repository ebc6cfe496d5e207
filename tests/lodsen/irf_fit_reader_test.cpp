// The peak fitting's reader of resolution files: the names it opens, the first line's kind, the
// keyword lines it stores with their flags, the rows past its room, its two failures.
#include <gtest/gtest.h>

#include <string>

#include "common/work_dir.h"
#include "plotter/core/irf_fit_reader.h"

namespace {

using bremtok::plotter::Irf_Fit_Parameters;
using bremtok::plotter::Read_IRF_Fit_Parameters;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

Irf_Fit_Parameters Read(const std::string& name)
{
    Irf_Fit_Parameters p;
    std::string message;
    EXPECT_EQ(Read_IRF_Fit_Parameters(name, p, message), 0) << message;
    return p;
}

TEST(IrfFitReader, NamesWithoutADotTakeTheExtension)
{
    Work_Dir dir("irf_fit_names");
    Write_File("mydata.irf", "plain ireso 4\n");
    Write_File("mydata.res", "res ireso: 4\n");
    Write_File("run.1", "run ireso=4\n");
    EXPECT_EQ(Read("mydata").title, "plain ireso 4");
    EXPECT_EQ(Read("mydata").ireso, 4);
    EXPECT_EQ(Read("mydata.res").ireso, 4);
    EXPECT_EQ(Read("run.1").ireso, 0);

    Irf_Fit_Parameters p;
    std::string message;
    EXPECT_EQ(Read_IRF_Fit_Parameters("absent", p, message), 1);
    EXPECT_EQ(message, "Error when openning the IRF File: absent.irf\rThe file absent.irf does not exist");
    Write_File("empty.irf", "");
    EXPECT_EQ(Read_IRF_Fit_Parameters("empty", p, message), 1);
    EXPECT_EQ(message, "Error reading IRF File: empty.irf\rThe file empty.irf is empty");
}

TEST(IrfFitReader, KeywordLinesRaiseTheirFlagsOnlyWhenRead)
{
    Work_Dir dir("irf_fit_keywords");
    std::string rows;
    for (int k = 1; k <= 62; ++k) rows += std::to_string(k) + " 0.5 0.25\n";
    Write_File("a.irf", "   cw ireso 6\n"
                        "  ! a comment after blanks\n"
                        "# another\n"
                        "        \n"
                        "JOBT XRAY\n"
                        "GEOM BRAGG-BRENTANO\n"
                        "WAVE 1.54 1.544 0.5\n"
                        "ASYM 0.02 0.03\n"
                        "D2TOF 6000.0 -1.2\n"
                        "PROF 5 0.5 0.1 0.2\n"
                        "0.0040 -0.0050 0.0030 0.0 0.0300 0.0\n"
                        "1 2 3 4 5 6\n"
                        "7 8 9 10 11 12\n"
                        "17\n" + rows);
    const Irf_Fit_Parameters p = Read("a");
    EXPECT_EQ(p.title, "cw ireso 6");
    EXPECT_EQ(p.ireso, 6);
    EXPECT_EQ(p.job, 0);
    EXPECT_EQ(p.job_flag, 0);
    EXPECT_EQ(p.geometry, 1);
    EXPECT_EQ(p.geom_flag, 1);
    EXPECT_EQ(p.wave_flag, 1);
    EXPECT_FLOAT_EQ(p.wave[2], 0.5f);
    EXPECT_EQ(p.asym_flag, 1);
    EXPECT_EQ(p.d2tof_flag, 1);
    EXPECT_FLOAT_EQ(p.d2tof[0], 6000.0f);
    EXPECT_FLOAT_EQ(p.d2tof[1], -1.2f);
    EXPECT_EQ(p.prof_flag, 1);
    EXPECT_EQ(p.profile, 5);
    EXPECT_EQ(p.six_flag, 1);
    ASSERT_EQ(p.six_rows, 2);
    EXPECT_FLOAT_EQ(p.six[1][0], -0.005f);
    EXPECT_FLOAT_EQ(p.six[5][1], 6.0f);
    EXPECT_EQ(p.single_value, 17);
    EXPECT_EQ(p.three_rows, 60);
    EXPECT_FLOAT_EQ(p.three[59][0], 60.0f);

    // A job word repeated or replaced, the geometry value, one D2TOF value of kind 6 kept and the
    // second of another kind left out.
    Write_File("b.irf", "tof ireso 5\nJOBT XR\nJOBT XRAY\nGEOM SYNC 0.9\nD2TOF 6000.0 -1.2\nJOBT XR TOFC\n");
    const Irf_Fit_Parameters q = Read("b");
    EXPECT_EQ(q.job, 6);
    EXPECT_EQ(q.job_flag, 1);
    EXPECT_EQ(q.geometry, 3);
    EXPECT_FLOAT_EQ(q.geometry_value, 0.9f);
    EXPECT_FLOAT_EQ(q.d2tof[0], 6000.0f);
    EXPECT_FLOAT_EQ(q.d2tof[1], 0.0f);
    Write_File("c.irf", "tof ireso 6\nD2TOF 6000.0\n");
    // A line short of a value, a word for a number or a line of values of another count: the
    // file is refused naming its line and the item or word (never a value of the next line).
    const struct {
        const char* text;
        const char* said;
    } refused[] = {
        {"cw ireso 1\nWAVE 1.54 1.544\nASYM 0.02 0.03\n", "d.irf, line 2: \"WAVE 1.54 1.544\" ends before item 3"},
        {"cw ireso 1\nPROF 7 0.5 half 0.2\n", "d.irf, line 2, item 3: \"half\" is not a number"},
        {"cw ireso 1\n0.004 -0.005 0.003 0.0 0.03\n", "d.irf, line 2: \"0.004 -0.005 0.003 0.0 0.03\" holds 5 values where a line of values holds 1, 3 or 6"},
        {"cw ireso 1\nx 0.5 0.25\n", "d.irf, line 2, item 1: \"x\" is not a number"},
    };
    for (const auto& c : refused) {
        Write_File("d.irf", c.text);
        Irf_Fit_Parameters d;
        std::string message;
        EXPECT_EQ(Read_IRF_Fit_Parameters("d", d, message), 1);
        EXPECT_EQ(message, std::string("Error reading IRF File: d.irf\r") + c.said);
    }
    EXPECT_EQ(Read("c").d2tof_flag, 1);
    EXPECT_FLOAT_EQ(Read("c").d2tof[0], 6000.0f);
}

}  // namespace
