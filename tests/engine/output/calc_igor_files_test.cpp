// The calculated-pattern file (.calc) in both layouts and the IGOR profile file: waves, tick levels and offsets, excluded regions, text box and title, two-digit wave numbers.
#include "refinement/engine/output/calc_igor_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/profile_file.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

// Pattern 1 (data file "data1") of job "job": 10 points 20 to 29 degrees, Yobs 900 + 10 i,
// Ycal 1000 - 5 i; nph phases, phase p with one reflection at 20 + p; one excluded region.
void Calc_Job(Integer nph, Integer job)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxREFLX = 12;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = nph;
    m.Flags.Title = "COMMTest title";
    Allocate_Job_Arrays();
    Pattern_Setup& ps = m.Patterns;
    ps.Data_File_Name(0) = "job";
    ps.Data_File_Name(1) = "data1";
    ps.Job(1) = job;
    ps.NPTS(1) = 10;
    ps.Thmin(1) = 20.0f;
    ps.Step(1) = 1.0f;
    ps.Thmax(1) = 29.0f;
    ps.Constant_Step(1) = 1;
    ps.Plot_Min(1) = 22.0f;
    ps.Plot_Max(1) = 24.0f;
    ps.TSAMP(1) = 300.0f;
    ps.Nex(1) = 1;
    ps.Excl_Low(1, 1) = 10.0f;
    ps.Excl_High(1, 1) = 21.5f;
    for (Integer i = 1; i <= 10; ++i) {
        m.Points.TXV(i, 1) = 19.0f + static_cast<Real>(i);
        m.Points.Y(i, 1) = 900.0f + 10.0f * static_cast<Real>(i);
        m.Points.YC(i, 1) = 1000.0f - 5.0f * static_cast<Real>(i);
    }
    for (Integer p = 1; p <= nph; ++p) {
        m.Phases.Phase_Name(p) = "phase " + std::to_string(p);
        m.Reflections.Nref_Phase(p, 1) = 1;
        Irefs_Fields f;
        f.Phase = p;
        Pack_Irefs(f, m.Reflections.IREFS(p, 1));
        m.Reflections.REFS(p, 2, 1) = 20.0f + static_cast<Real>(p);
    }
}

std::vector<std::string> Igor(Integer nph, Integer job)
{
    Calc_Job(nph, job);
    Open_Files(11, 1, 0);
    EXPECT_TRUE(Write_PRF_IGOR(1, nph, nph, 10));
    return Lines_Of(Read_File("job.prf"));
}

bool Has(const std::vector<std::string>& r, const std::string& line) { return std::find(r.begin(), r.end(), line) != r.end(); }

}  // namespace

TEST(CalcIgorFiles, CalculatedPatternOverThePlotRange)
{
    Work_Dir dir("calc_pattern");
    Calc_Job(1, 0);
    ASSERT_TRUE(Write_Calc_Pattern(1, 1000.0f));
    const std::vector<std::string> r = Lines_Of(Read_File("data1.calc"));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], "! Calculated Pattern for data1");
    EXPECT_EQ(r[1], "! TITLE: COMMTest title");  // the whole title here
    EXPECT_EQ(r[2], "      22.000000       1.000000      24.000000   TSAMP    300.000");
    // Points 3 to 5, two decimals below 10^4.
    EXPECT_EQ(r[3], " 985.00  980.00  975.00");  // the 1X after the last item writes nothing

    Work_Dir xy("calc_pattern_xy");
    Job().Patterns.Constant_Step(1) = 0;
    ASSERT_TRUE(Write_Calc_Pattern(1, 1000.0f));
    const std::vector<std::string> x = Lines_Of(Read_File("data1.calc"));
    ASSERT_EQ(x.size(), 6u + 3u);  // the points at or below 22 and 24: 22 (index 2, 21 < 22 <= 22) to 24
    EXPECT_EQ(x[0], "XYDATA");
    EXPECT_EQ(x[5], "TEMP     300.000");
    EXPECT_EQ(x[6], io::Format("(2f14.4)", {21.0f, 990.0f}));
}

TEST(CalcIgorFiles, IgorWavesTicksAndCommands)
{
    Work_Dir dir("igor_two_phases");
    const std::vector<std::string> r = Igor(2, 0);
    EXPECT_EQ(r[0], "IGOR");
    EXPECT_EQ(r[1], "WAVES     TwoTheta,       Iobs,   Icalc,  Diff");
    EXPECT_EQ(r[3], io::Format("(f12.3,3f12.2)", {20.0f, 910.0f, 995.0f, -85.0f}));
    // dmax 1000 (Yobs 1000 at 29, Ycal 995 at 20 ...): g = 33, g4 = 8.
    EXPECT_TRUE(Has(r, "WAVES     Phase1, tik1"));
    EXPECT_TRUE(Has(r, io::Format("(f12.3,1x,i10)", {21.0f, -33})));
    EXPECT_TRUE(Has(r, "WAVES Excrg1, excl1"));
    EXPECT_TRUE(Has(r, io::Format("(f12.2,1x,i10)", {20.0f, -74})));  // lo is THMIN, le = -(2 x 33 + 8)
    EXPECT_TRUE(Has(r, io::Format("(f12.2,1x,i10)", {21.5f, -74})));
    EXPECT_TRUE(Has(r, "X Modify offset(tik2)={0,   -41}"));
    // bmax 50 (Yobs - Ycal at 29): od = -(50 + 2 x 41).
    EXPECT_TRUE(Has(r, "X Modify offset(Diff)={0,   -132}"));
    EXPECT_TRUE(Has(r, "X SetAxis bottom    20.00,    29.00"));
    EXPECT_TRUE(Has(r, "X | Title of data set: Test title"));
    const auto box = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.rfind("X TextBox", 0) == 0; });
    ASSERT_NE(box, r.end());
    EXPECT_NE(box->find("\"Files: job\\rDate of fit: \\Z09 "), std::string::npos);
    EXPECT_NE(box->find("\\Z12\\rphase 1\\rphase 2\\rChi2 =    0.00\""), std::string::npos);
    EXPECT_EQ(r.back(), "X Beep");
}

TEST(CalcIgorFiles, SimulationsAndPhasesAboveNine)
{
    Work_Dir dir("igor_simulation");
    const std::vector<std::string> r = Igor(11, -2);
    EXPECT_EQ(r[1], "WAVES     TOF,       Icalc");
    EXPECT_TRUE(Has(r, "X Display Icalc vs TOF"));
    EXPECT_TRUE(Has(r, "WAVES     Phase11, tik11"));
    EXPECT_TRUE(Has(r, "X Append tik11 vs Phase11"));
    EXPECT_TRUE(Has(r, "X Label bottom \"\\Z14 TOF(in micro-seconds)\""));
}
