// The Grace project file: tick spacings by the pattern's range, number formats, world limits, excluded points and ticks, tick rows by phase, the fixed blocks' sizes, title and names.
#include "refinement/engine/output/grace_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Pattern p of a job with `patterns` patterns: npts points from x0 by dx, Yobs = yobs, Ycal =
// ycal; reflections of phases 1, 2 and 9 at x0 + dx, x0 + 2 dx and x0 + 3 dx.
void Grace_Job(Integer patterns, Integer p, Integer uni, Integer npts, Real x0, Real dx, Real yobs, Real ycal)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = npts;
    m.Dimensions.MaxREFLX = 3;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = patterns;
    m.Flags.Title = "COMM  Grace test  ";
    Allocate_Job_Arrays();
    m.Patterns.Data_File_Name(0) = "abc";
    m.Patterns.Uni(p) = uni;
    m.Patterns.NPTS(p) = npts;
    for (Integer i = 1; i <= npts; ++i) {
        m.Points.TXV(i, p) = x0 + dx * static_cast<Real>(i - 1);
        m.Points.Y(i, p) = yobs;
        m.Points.YC(i, p) = ycal;
    }
    const Integer phases[3] = {1, 2, 9};
    for (Integer j = 1; j <= 3; ++j) {
        Irefs_Fields f;
        f.Phase = phases[j - 1];
        Pack_Irefs(f, m.Reflections.IREFS(j, p));
        m.Reflections.REFS(j, 2, p) = x0 + dx * static_cast<Real>(j);
        m.Reflections.REFS(j, 4, p) = 1.0f;
    }
}

std::vector<std::string> After(const std::vector<std::string>& r, const std::string& marker)
{
    const auto it = std::find(r.begin(), r.end(), marker);
    std::vector<std::string> v;
    for (auto k = it == r.end() ? r.end() : it + 2; k != r.end() && k->rfind("@", 0) != 0; ++k) v.push_back(*k);
    return v;
}

bool Has(const std::vector<std::string>& r, const std::string& line) { return std::find(r.begin(), r.end(), line) != r.end(); }

}  // namespace

TEST(GraceProject, TickSpacingsFollowTheRange)
{
    struct Case {
        Integer uni, npts;
        Real x0, dx, yobs, ycal, ymax;
        std::string x_tick, y_tick, ymin;
    };
    const Case cases[] = {
        // ymax 900, ymin -300 (-75 - 225): g 100 gives 12 intervals, 200 gives 6.
        {0, 11, 10.0f, 1.0f, 600.0f, 675.0f, 900.0f, "      10", "     200", "@    world ymin        -300.00"},
        // ymax 5000, ymin -1500 (-250 - 1250): NINT(6.5) = 7 keeps 1000.
        {2, 11, 10.0f, 1.0f, 4750.0f, 5000.0f, 5000.0f, "      10", "    1000", "@    world ymin       -1500.00"},
        // TOF from 1000 to 21000: 500, 1000, 2000 give 10 or more intervals, 4000 gives 5.
        {1, 21, 1000.0f, 1000.0f, 50.0f, 50.0f, 100.0f, "    4000", "     100", "@    world ymin         -25.00"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("grace_ticks");
        Grace_Job(1, 1, c.uni, c.npts, c.x0, c.dx, c.yobs, c.ycal);
        ASSERT_TRUE(Write_Grace_Project(1, 3, c.ymax, c.npts));
        const std::vector<std::string> r = Lines_Of(Read_File("abc.agr"));
        EXPECT_TRUE(Has(r, "@    xaxis  tick major" + c.x_tick)) << c.uni;
        EXPECT_TRUE(Has(r, "@    yaxis  tick major" + c.y_tick)) << c.uni;
        EXPECT_TRUE(Has(r, c.ymin)) << c.uni;
    }
}

TEST(GraceProject, LayoutDataSetsAndTicks)
{
    Work_Dir dir("grace_layout");
    Grace_Job(12, 12, 0, 11, 10.0f, 1.0f, 600.0f, 500.0f);
    Job_Model& m = Job();
    m.Patterns.Nex(12) = 1;
    m.Patterns.Excl_Low(1, 12) = 11.5f;  // the point and the tick at 12 fall out
    m.Patterns.Excl_High(1, 12) = 12.0f;  // (the upper end included)
    ASSERT_TRUE(Write_Grace_Project(12, 3, 800.0f, 11));
    ASSERT_TRUE(std::filesystem::exists("abc_12.agr"));
    const std::vector<std::string> r = Lines_Of(Read_File("abc_12.agr"));
    EXPECT_EQ(r[0], "# Grace project file");
    EXPECT_EQ(r[2], "@version 50110");
    EXPECT_TRUE(Has(r, "@map font 0 to \"Times-Roman\", \"Times-Roman\""));
    EXPECT_TRUE(Has(r, "@map color 15 to (0, 139, 0), \"green4\""));
    EXPECT_TRUE(Has(r, "@    title \"   Grace test \" "));
    EXPECT_TRUE(Has(r, "@    xaxis  label \"2Theta (degrees)\""));
    EXPECT_TRUE(Has(r, "@    world xmin       10.00000"));
    EXPECT_TRUE(Has(r, "@    s3 legend  \"Bragg Pos.\""));
    const auto count = [&](const std::string& prefix) {
        return std::count_if(r.begin(), r.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("@    xaxis  "), 51);
    EXPECT_EQ(count("@    yaxis  "), 51);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(count("@    s" + std::to_string(s) + " "), 49) << s;
    const std::vector<std::string> obs = After(r, "@target G0.S0");
    ASSERT_EQ(obs.size(), 10u);
    EXPECT_EQ(obs[0], io::Format("(f12.5,f12.4)", {10.0f, 600.0f}));
    const std::vector<std::string> dif = After(r, "@target G0.S2");
    EXPECT_EQ(dif[0], io::Format("(f12.5,f12.4)", {10.0f, 100.0f - 200.0f}));
    // Ticks: phase 1 at 0, phase 9 at -8T (T = 50); the one at 12 is excluded.
    const std::vector<std::string> ticks = After(r, "@target G0.S3");
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0], io::Format("(f12.5,i10)", {11.0f, 0}));
    EXPECT_EQ(ticks[1], io::Format("(f12.5,i10)", {13.0f, -400}));
}
