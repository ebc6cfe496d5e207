// The end-of-run pass over a phase's reflections: the partition of the observed counts, the
// Bragg statistics, the listing table and the .hkl file read back by the reflection-file reader.
#include "refinement/engine/output/phase_reflection_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/reflections/reflection_file.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;

namespace {

// Rock salt between 24 and 35 degrees: the Gaussian peaks 111 and 200 (FWHM about 1 degree)
// overlap inside their windows.
CW_Description Two_Gaussians()
{
    CW_Description d;
    d.group = "F m -3 m";
    d.cell = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    d.atoms = {{"Na", "NA", {0.0f, 0.0f, 0.0f, 1.0f, 1.0f / 48.0f}, {}}, {"Cl", "CL", {0.5f, 0.5f, 0.5f, 1.0f, 1.0f / 48.0f}, {}}};
    d.npr = 5;
    d.thmin = 24.0f;
    d.thmax = 35.0f;
    d.step = 0.01f;
    d.wdt = 8.0f;
    d.slots = {{1, 0.5f}, {5, 1.0f}, {15, 0.0f}, {17, 0.0f}};
    d.globals = {{1, 0.0f}};
    return d;
}

// An anglesite pattern from 15 degrees to thmax with a pseudo-Voigt of fixed mixing.
CW_Description Anglesite(float thmax)
{
    CW_Description d;
    d.atoms = Anglesite_Atoms();
    d.thmin = 15.0f;
    d.thmax = thmax;
    d.npr = 5;
    d.slots = {{1, 0.01f}, {3, 0.02f}, {4, -0.02f}, {5, 0.01f}, {17, 0.4f}};
    return d;
}

// The job after its last cycle as the end of the run sees it: YC with the background added, and
// Y - b = factor (YC - b).
Job_Model& Fitted_Job(const CW_Description& d, float factor)
{
    Job_Model& m = Build_CW_Job(d);
    m.Patterns.Data_File_Name(0) = "job";
    Order_Reflections(1, m.Patterns.NPTS(1));
    Calculate_CW_Pattern();
    for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) {
        const Real b = Background_At_Point(i, 1);
        m.Points.YC(i, 1) += b;
        m.Points.Y(i, 1) = b + factor * (m.Points.YC(i, 1) - b);
    }
    m.Patterns.Ymax(1) = 1.0f;
    m.Patterns.Ioc(1) = 1;
    return m;
}

// The pass of pattern 1 with the listing on unit 7; the listing's lines.
std::vector<std::string> Run_Pass(const std::string& listing)
{
    EXPECT_EQ(io::Open_Unit(7, listing, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Open_Unit(8, listing + ".sum", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    {
        Console_Capture quiet;
        Pattern_Reflection_Outputs(1);
    }
    io::Close_Unit(7);
    io::Close_Unit(8);
    return Lines_Of(Read_File(listing));
}

}  // namespace

// Y - b = 1.1 (YC - b) everywhere: every reflection's Iobs is 1.1 Icalc, so R_Bragg is
// 100 (1 - 1/1.1) = 9.0909 % and R_F 100 (1 - 1/sqrt(1.1)) = 4.653 %; Y = YC gives 0.
TEST(PhaseReflectionPass, PartitionOfScaledCountsGivesKnownRFactors)
{
    Work_Dir dir("phase_reflection_partition_" + std::to_string(getpid()));
    for (float factor : {1.1f, 1.0f}) {
        Job_Model& m = Fitted_Job(Two_Gaussians(), factor);
        Phase_Reflection_Sums sums;
        int kept = 0;
        for (Integer v = 1; v <= m.Reflections.Nref_Phase(1, 1); ++v) {
            const Reflection_Values r = Extract_Observed_Intensity(v, 1, 1, sums);
            if (!r.kept) continue;
            ++kept;
            EXPECT_GT(r.Icalc, 0.0f);
            EXPECT_NEAR(r.Iobs / r.Icalc, factor, 1e-4) << v;
            // The profile over the window holds nearly the unit area.
            EXPECT_NEAR(r.P_sum, 1.0f, 0.02f);
        }
        EXPECT_EQ(kept, 2);
        Run_Pass("partition.out");
        const double rb = factor == 1.0f ? 0.0 : 9.0909, rf = factor == 1.0f ? 0.0 : 4.653;
        EXPECT_NEAR(m.Bragg_Statistics.R_Bragg(1, 1), rb, 2e-3);
        EXPECT_NEAR(m.Bragg_Statistics.R_F(1, 1), rf, 2e-3);
        EXPECT_EQ(m.Phases.R_Bragg(1, 1), m.Bragg_Statistics.R_Bragg(1, 1));
    }
}

// The axial-divergence profile (code 7) of each peak, its points taken in lanes with the
// asymmetry (below AsyLim) and as the plain pseudo-Voigt above: the sums of the point-by-point
// profile routine, to the bit; also with points left out inside the windows (KR 0, and KR
// MaxREFLX as in an excluded region) and windows cut by the pattern's end.
TEST(PhaseReflectionPass, AxialProfileSumsAsPointByPoint)
{
    for (bool gaps : {false, true}) {
        CW_Description d = Anglesite(70.0f);
        d.npr = 7;
        d.asylim = 45.0f;
        d.slots = {{1, 0.01f}, {3, 0.02f}, {4, -0.02f}, {5, 0.01f}, {15, 0.02f}, {16, 0.01f}, {41, 0.02f}, {42, 0.03f}};
        Job_Model& m = Fitted_Job(d, 1.1f);
        m.Patterns.Ymax(1) = 100.0f;  // points with a profile below the floor count with ratio 1
        if (gaps)
            for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) {
                if (i % 7 == 3) m.Points.KR(i, 1) = 0;
                if (i % 29 < 3) m.Points.KR(i, 1) = m.Dimensions.MaxREFLX;
            }
        Profile_Arguments& a = m.Profile_Args;
        int axial = 0, plain = 0, cut = 0;
        for (Integer v = 1; v <= m.Reflections.Nref_Phase(1, 1); ++v) {
            Phase_Reflection_Sums sums;
            const Reflection_Values r = Extract_Observed_Intensity(v, 1, 1, sums);
            if (!r.kept) continue;
            a.Prof_Phase = 1;
            const Powder_Peak peak = Prepare_Powder_Peak(v, 1);
            ++(a.Prof_Asym_On ? axial : plain);
            const Real wdt2 = m.Patterns.Wdt(1) * m.Patterns.Wdt(1), floor = 1.0e-6f * m.Patterns.Ymax(1);
            Real c_sum = 0.0f, r_sum = 0.0f, s2 = 0.0f;
            for (Integer i = r.i1; i <= r.i2; ++i) {
                const Integer kr = m.Points.KR(i, 1);
                if (kr == 0 || kr == m.Dimensions.MaxREFLX) continue;
                const Real x = m.Points.TXV(i, 1), delta = x - r.P, u = delta * delta / (r.H * r.H);
                if (u > wdt2) continue;
                a.Prof_X = x;
                a.Prof_Delta = delta;
                Real omega = Profile_Function(1, 7, u, r.P);
                if (peak.shape.asym_on) omega *= CW_Asymmetry(peak.shape, delta).a;
                const Real c = Point_Step(1, i) * omega, b = Background_At_Point(i, 1), D = m.Points.YC(i, 1) - b;
                c_sum += c;
                const bool counted = std::abs(D) >= floor && D != 0.0f;
                const Real wt = counted ? c / D : 0.0f;
                s2 += wt * wt * m.Points.VAR(i, 1);
                r_sum += c * (counted ? (m.Points.Y(i, 1) - b) / D : 1.0f);
            }
            EXPECT_EQ(r.P_sum, std::max(1.0e-8f, c_sum)) << v << (gaps ? " with gaps" : "");
            EXPECT_EQ(r.s2, std::abs(s2)) << v << (gaps ? " with gaps" : "");
            EXPECT_EQ(r.r, r_sum) << v << (gaps ? " with gaps" : "");
            if (r.i2 == m.Patterns.NPTS(1)) ++cut;
        }
        EXPECT_GT(axial, 3);
        EXPECT_GT(plain, 3);
        EXPECT_GT(cut, 0);
    }
}

// A reflection above Thmax after the zero shift, or inside an excluded region, leaves no trace.
TEST(PhaseReflectionPass, DroppedReflectionsLeaveNoTrace)
{
    Job_Model& m = Fitted_Job(Two_Gaussians(), 1.1f);
    Phase_Reflection_Sums sums;
    m.Patterns.Nex(1) = 1;
    m.Patterns.Excl_Low(1, 1) = 27.0f;
    m.Patterns.Excl_High(1, 1) = 28.0f;
    const Reflection_Values first = Extract_Observed_Intensity(1, 1, 1, sums);
    EXPECT_FALSE(first.kept);
    EXPECT_EQ(sums.Iobs, 0.0f);
    m.Patterns.Nex(1) = 0;
    m.Patterns.Thmax(1) = 31.0f;
    EXPECT_TRUE(Extract_Observed_Intensity(1, 1, 1, sums).kept);
    EXPECT_FALSE(Extract_Observed_Intensity(2, 1, 1, sums).kept);
}

// The table of a pseudo-Voigt phase: its head before reflections 1, 61, 121, ... and each line
// in the columns the head names, laid out here by hand.
TEST(PhaseReflectionPass, ListingTableLinesAndRepeatedHead)
{
    Work_Dir dir("phase_reflection_table_" + std::to_string(getpid()));
    Job_Model& m = Fitted_Job(Anglesite(80.0f), 1.05f);
    const std::vector<std::string> out = Run_Pass("table.out");
    const std::string head =
        "   No.  Code     H   K   L  Mult      Hw      ETA/M    2theta/TOF     Icalc       Iobs      Sigma     "
        "StrFactor^2    d-hkl       CORR";
    std::vector<std::size_t> heads;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == head) heads.push_back(i);
    ASSERT_GE(heads.size(), 2u) << m.Reflections.Nref_Phase(1, 1);
    EXPECT_EQ(out[heads[0] - 1], "");
    EXPECT_EQ(out[heads[0] + 1], "");
    // 60 lines between two heads, then the empty line after the head.
    EXPECT_EQ(heads[1] - heads[0], 63u);
    EXPECT_EQ(out[heads[0] - 3], " Pattern#  1 Phase No:   1 Phase name: " + std::string(30, ' '));
    EXPECT_EQ(out[heads[0] - 4], " " + std::string(110, '-'));

    // The first reflection's line from its values.
    Phase_Reflection_Sums sums;
    Integer v = 1;
    Reflection_Values r = Extract_Observed_Intensity(v, 1, 1, sums);
    while (!r.kept) r = Extract_Observed_Intensity(++v, 1, 1, sums);
    char want[256];
    std::snprintf(want, sizeof want, " %6d%4d   %4d%4d%4d%6d%10.6f%10.6f%12.3f%11.1f%11.1f%11.3f%16.4f%10.6f%14.6f", 1,
                  r.code, r.h, r.k, r.l, r.mult, r.Hw, r.eta, r.x0, r.Icalc, r.Iobs, r.sigma, m.Reflections.FF(v, 1), r.d,
                  m.Reflections.CORR(v, 1));
    EXPECT_EQ(out[heads[0] + 2], want);
}

// With Hkl 5 the .hkl file of a phase reads back through the reflection-file reader: the same
// reflections, multiplicities and positions, and the ATZ of its head.
TEST(PhaseReflectionPass, HklFileReadsBack)
{
    Work_Dir dir("phase_reflection_hkl_" + std::to_string(getpid()));
    const CW_Description d = Anglesite(45.0f);
    Job_Model& m = Fitted_Job(d, 1.0f);
    m.Patterns.Hkl(1) = 5;
    m.Phases.ATZ(1) = 1213.04f;
    Run_Pass("hkl.out");
    struct Ref {
        int h, k, l, mult;
        float pos;
    };
    std::vector<Ref> written;
    for (Integer v = 1; v <= m.Reflections.Nref_Phase(1, 1); ++v) {
        Phase_Reflection_Sums s;
        const Reflection_Values r = Extract_Observed_Intensity(v, 1, 1, s);
        if (r.kept && r.code == 1) written.push_back({r.h, r.k, r.l, r.mult, m.Reflections.REFS(v, 2, 1)});
    }
    ASSERT_GT(written.size(), 10u);

    Job_Model& b = Build_CW_Job(d);
    b.Phases.Irf(1, 1) = 2;
    b.Phases.ATZ(1) = 0.0f;
    b.Phases.Hkl_File(1, 1) = "job.hkl";
    {
        Console_Capture quiet;
        ASSERT_EQ(io::Open_Unit(7, "read.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
        Read_Reflections(1, b.Dimensions.MaxREFLX, 1);
        io::Close_Unit(7);
    }
    EXPECT_NEAR(b.Phases.ATZ(1), 1213.04f, 1e-3f);
    std::vector<Ref> read;
    for (Integer v = 1; v <= b.Reflections.Nref_Phase(1, 1); ++v) {
        const Irefs_Fields f = Unpack_Irefs(b.Reflections.IREFS(v, 1));
        if (f.Wavelength == 1) read.push_back({f.h, f.k, f.l, b.Reflections.MLT(v, 1), b.Reflections.REFS(v, 2, 1)});
    }
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].h, written[i].h);
        EXPECT_EQ(read[i].k, written[i].k);
        EXPECT_EQ(read[i].l, written[i].l);
        EXPECT_EQ(read[i].mult, written[i].mult);
        EXPECT_NEAR(read[i].pos, written[i].pos, 1e-3f);
    }
}

// With a resolution file and Ioc 0 the .mic file of a Thompson-Cox-Hastings phase holds its head
// and the two blocks saying that no average can be calculated; no reflection is listed.
TEST(PhaseReflectionPass, MicFileWithoutListedReflections)
{
    Work_Dir dir("phase_reflection_mic_" + std::to_string(getpid()));
    CW_Description d = Two_Gaussians();
    d.npr = 7;
    Job_Model& m = Fitted_Job(d, 1.0f);
    m.Phases.Phase_Name(1) = "Rock salt with a name longer than thirty characters";
    m.Patterns.Res(1) = 1;
    m.Patterns.Ioc(1) = 0;
    m.Flags.Date_Line = " Date: 19/12/2026  Time: 15:00:00.000";
    const std::vector<std::string> out = Run_Pass("mic.out");
    for (const std::string& l : out) EXPECT_EQ(l.find("   No.  Code"), std::string::npos) << l;
    const std::vector<std::string> mic = Lines_Of(Read_File("job1.mic"));
    ASSERT_EQ(mic.size(), 51u + 2u * 5u);
    EXPECT_EQ(mic[0], "!  MICRO-STRUCTURAL ANALYSIS FROM BREMTOK (still under development!)");
    EXPECT_EQ(mic[2], "!  Pattern No:  1 Phase No:   1 Rock salt with a name longer t");
    EXPECT_EQ(mic[3], "!  Code of PCR-file: job" + std::string(509, ' '));
    EXPECT_EQ(mic[4], "!  Date and Time   :  Date: 19/12/2026  Time: 15:00:00.000" + std::string(33, ' '));
    EXPECT_EQ(mic[50], std::string("!    s=1/d     HGo       HGi       HLo       HLi       betaG     betaL      beta    betaVo") +
                           "  App-size Max-strain    h     k     l     twtet/TOF       HpVo     eta     Icalc     Iobs   Beta_TCH");
    const std::vector<std::string> tail(mic.begin() + 51, mic.end());
    const std::vector<std::string> want = {
        "",
        "  Average apparent size cannot be calculated (no size broadening)! ",
        "  Possible reasons: (1) The broadening of reflections is resolution limited",
        "                    (2) No size parameter has been refined",
        "                    (3) The resolution function is not properly given",
        "",
        "  Average apparent strain cannot be calculated! ",
        "  Possible reasons: (1) The broadening of reflections is resolution limited",
        "                    (2) No strain parameter has been refined",
        "                    (3) The resolution function is not properly given",
    };
    EXPECT_EQ(tail, want);
}

// A profile-matching phase (Jbt 2, Jvi 11) writes its own reflection file and, with Rpa 2, the
// .sav block; its extracted intensities reach the export in a list of their own, so the
// pattern's FOBS entries stay as they were.
TEST(PhaseReflectionPass, ProfileMatchingPhaseFiles)
{
    Work_Dir dir("phase_reflection_matching_" + std::to_string(getpid()));
    CW_Description d = Two_Gaussians();
    d.jbt = 2;
    Job_Model& m = Fitted_Job(d, 1.0f);
    m.Phases.Jvi(1) = 11;
    m.Phases.Phase_Name(1) = "NaCl";
    m.Flags.Rpa = 2;
    m.Flags.Title = "Salt";
    const Integer nref = m.Reflections.Nref_Phase(1, 1);
    ASSERT_EQ(nref, 2);  // 111 and 200
    for (Integer v = 1; v <= nref; ++v) m.Reflections.FOBS(v, 1) = -7.0f;
    Run_Pass("matching.out");
    for (Integer v = 1; v <= nref; ++v) EXPECT_EQ(m.Reflections.FOBS(v, 1), -7.0f) << v;

    const std::vector<std::string> own = Lines_Of(Read_File("job1.hkl"));
    ASSERT_GE(own.size(), 4u);
    EXPECT_EQ(own[0], std::string(" Pattern#  1 Phase No:   1 NaCl                ") + " Lambda:  1.540600" + " CELL: " +
                          "    5.6400    5.6400    5.6400   90.0000   90.0000   90.0000");
    EXPECT_EQ(own[1], std::string("       ") + "2" + "       0" + "    0.00" + "  SPGr: F m -3 m" +
                          "  <-- The number of effective reflections may be lower");
    // h k l mult value sigma 2theta Hw, (3I4,I5,2F15.3,2(1X,F12.4)).
    EXPECT_EQ(own[2].substr(0, 17), "   1   1   1    8");
    EXPECT_EQ(own[3].substr(0, 17), "   2   0   0    6");
    EXPECT_EQ(own.size(), 4u);

    const std::vector<std::string> sav = Lines_Of(Read_File("job.sav"));
    ASSERT_EQ(sav.size(), 5u);
    EXPECT_EQ(sav[0], "Salt" + std::string(146, ' '));
    EXPECT_EQ(sav[1], "       1       0    0.00");
    EXPECT_EQ(sav[2].substr(0, 16), "   1   1   1   8");
    EXPECT_EQ(sav[4], "-100");
    const std::string grouped = Read_File("job1_cltr.int");
    EXPECT_NE(grouped.find("! Phase No:   1 NaCl"), std::string::npos) << grouped;
}

namespace {

std::string Printed(const char* layout, std::initializer_list<double> values, const Reflection_Values& r)
{
    // h, k, l first, then the values in their C layout (the Fortran fields F w.d as %w.df).
    std::vector<double> v(values);
    char out[256];
    switch (v.size()) {
        case 2: std::snprintf(out, sizeof out, layout, r.h, r.k, r.l, v[0], v[1]); break;
        case 3: std::snprintf(out, sizeof out, layout, r.h, r.k, r.l, v[0], v[1], v[2]); break;
        case 4: std::snprintf(out, sizeof out, layout, r.h, r.k, r.l, v[0], v[1], v[2], v[3]); break;
        default: out[0] = 0;
    }
    return out;
}

}  // namespace

// The first reflection's line of the .hkl and .fou layouts, laid out by hand from the format
// texts, after the heads each layout writes.
TEST(PhaseReflectionPass, HklAndFourierLayouts)
{
    Work_Dir dir("phase_reflection_layouts_" + std::to_string(getpid()));
    struct Case {
        int hkl, fou;
        std::size_t hkl_line, fou_line;
    };
    for (const Case& c : std::vector<Case>{{2, 1, 3, 1}, {-2, 2, 1, 0}, {4, -1, 4, 1}}) {
        SCOPED_TRACE(c.hkl);
        Job_Model& m = Fitted_Job(Two_Gaussians(), 1.1f);
        m.Patterns.Hkl(1) = c.hkl;
        m.Patterns.Fou(1) = c.fou;
        Phase_Reflection_Sums s;
        const Reflection_Values r = Extract_Observed_Intensity(1, 1, 1, s);
        ASSERT_TRUE(r.kept);
        const double f2 = m.Reflections.FF(1, 1), sf2 = r.sigma / (r.L * r.S * m.Reflections.CORR(1, 1));
        const double A = m.Reflections.ASFA(1, 1), B = m.Reflections.BSFA(1, 1), phi = m.Reflections.FHASEN(1, 1);
        Run_Pass("layouts.out");
        const std::vector<std::string> hkl = Lines_Of(Read_File("job.hkl"));
        const std::vector<std::string> fou = Lines_Of(Read_File("job.fou"));
        ASSERT_GT(hkl.size(), c.hkl_line);
        ASSERT_GT(fou.size(), c.fou_line);
        // The SHELX reflection file of Fou 2 has no phase line.
        if (c.fou != 2) {
            EXPECT_EQ(fou[0], " Phase no.:   1 " + std::string(30, ' '));
        }
        switch (c.hkl) {
            case 2: {
                char line[256];
                std::snprintf(line, sizeof line, "%4d%4d%4d%8d%10.5f%10.4f%10.5f%12.3f%12.3f", r.h, r.k, r.l, r.mult,
                              0.5 / r.d, r.x0, r.Hw, f2, sf2);
                EXPECT_EQ(hkl[2], "   h   k   l    Mult  sinT/lamb    2T       Fwhm         F2      sf2");
                EXPECT_EQ(hkl[c.hkl_line], line);
                break;
            }
            case -2:
                EXPECT_EQ(hkl[0], ">  h   k   l          Fwhm         F2 ");
                EXPECT_EQ(hkl[c.hkl_line], Printed("%4d%4d%4d%15.6f%15.4f", {r.Hw, f2}, r));
                break;
            case 4:
                EXPECT_EQ(hkl[2], "(3i4,2f12.4,i4,3f8.4)");
                EXPECT_EQ(hkl[3], "  1.5406   0   0");
                EXPECT_EQ(hkl[c.hkl_line], Printed("%4d%4d%4d%14.4f%14.4f", {f2, sf2}, r) + "   1");
                break;
        }
        switch (c.fou) {
            case 1:
                EXPECT_EQ(fou[1], Printed("%5d%5d%5d%10.4f%10.4f%10.4f%10.4f", {r.Fcalc, phi, r.Fobs, r.sigF}, r));
                break;
            case 2: EXPECT_EQ(fou[0], Printed("%4d%4d%4d%8.2f%8.2f", {r.Fobs, r.sigF}, r)); break;
            case -1: {
                const double fc = std::sqrt(A * A + B * B), fm = fc / r.t;
                double sig = r.g * fc;
                if (sig < 0.01 && fm < 0.01) sig = 1.0;
                EXPECT_EQ(fou[1], Printed("%5d%5d%5d%10.4f%10.4f%10.4f%10.4f", {fc, phi, fm, sig}, r));
                break;
            }
        }
    }
}

// With a resolution file each listed reflection of a Thompson-Cox-Hastings phase has its .mic
// row, and the averages are the mean and spread of the rows' apparent sizes and strains.
TEST(PhaseReflectionPass, MicAveragesOfTheRows)
{
    Work_Dir dir("phase_reflection_mic_rows_" + std::to_string(getpid()));
    CW_Description d = Two_Gaussians();
    d.npr = 7;
    d.slots = {{1, 0.5f}, {5, 0.3f}, {15, 0.05f}, {16, 0.1f}};
    Job_Model& m = Fitted_Job(d, 1.0f);
    m.Patterns.Res(1) = 1;
    Run_Pass("mic_rows.out");
    const std::vector<std::string> mic = Lines_Of(Read_File("job1.mic"));
    ASSERT_GT(mic.size(), 51u);
    std::vector<double> size, strain;
    std::size_t i = 51;
    for (; i < mic.size() && !mic[i].empty(); ++i) {
        ASSERT_GE(mic[i].size(), 110u) << mic[i];
        size.push_back(std::stod(mic[i].substr(90, 10)));
        strain.push_back(std::stod(mic[i].substr(100, 10)));
    }
    ASSERT_EQ(size.size(), 2u);
    auto mean_spread = [](const std::vector<double>& v) {
        double s = 0, s2 = 0;
        for (double x : v) {
            s += x;
            s2 += x * x;
        }
        const double mean = s / v.size();
        return std::pair<double, double>{mean, std::sqrt(std::abs(s2 / v.size() - mean * mean))};
    };
    const auto [zs, zsig] = mean_spread(size);
    const auto [es, esig] = mean_spread(strain);
    char want_size[128], want_strain[128];
    std::snprintf(want_size, sizeof want_size, "  Average apparent size   and standard deviation (anisotropy): %9.2f (%9.2f)", zs, zsig);
    std::snprintf(want_strain, sizeof want_strain, "  Average maximum strain and standard deviation (anisotropy): %9.4f (%9.4f)", es, esig);
    ASSERT_EQ(mic.size(), i + 3);
    EXPECT_EQ(mic[i + 1], want_size);
    EXPECT_EQ(mic[i + 2], want_strain);
}

// A phase that contributes to no pattern in use gets nothing; one given with integrated data
// gets its header and the listing of its integrated reflections instead of the powder walk.
TEST(PhaseReflectionPass, PhasesLeftOut)
{
    Work_Dir dir("phase_reflection_left_out_" + std::to_string(getpid()));
    struct Case {
        bool excluded;
        int irf;
        bool header, refused;
    };
    for (const Case& c : std::vector<Case>{{true, 0, false, false}, {false, 4, true, true}, {false, 0, true, false}}) {
        Job_Model& m = Fitted_Job(Two_Gaussians(), 1.1f);
        m.Phases.Phase_Excluded(1) = c.excluded;
        m.Phases.Irf(1, 1) = c.irf;
        const std::vector<std::string> out = Run_Pass("left_out.out");
        bool header = false, refused = false;
        for (const std::string& l : out) {
            header = header || l.rfind(" Pattern#  1 Phase No:   1", 0) == 0;
            refused = refused || l == " => F2cal= scale*Corr*F2";
        }
        EXPECT_EQ(header, c.header) << c.irf;
        EXPECT_EQ(refused, c.refused) << c.irf;
        EXPECT_EQ(m.Bragg_Statistics.R_Bragg(1, 1) > 1.0f, c.header && !c.refused) << c.irf;
    }
}

// A phase with a magnetic part (|Jbt| 10) takes it from the magnetic F^2 the pattern calculation
// kept for the reflection, and lists it in its own column.
TEST(PhaseReflectionPass, MagneticPartFromItsOwnArray)
{
    Work_Dir dir("phase_reflection_magnetic_" + std::to_string(getpid()));
    Job_Model& m = Fitted_Job(Two_Gaussians(), 1.1f);
    m.Phases.Jbt(1) = 10;
    Magnetic_F2(1, 1) = 5.0f;
    Magnetic_F2(2, 1) = 0.0f;
    Phase_Reflection_Sums s;
    const Reflection_Values r = Extract_Observed_Intensity(1, 1, 1, s);
    EXPECT_NEAR(r.Imag, 5.0f * r.S * r.P_sum * r.L * m.Reflections.CORR(1, 1), 1e-4f * r.Imag);
    EXPECT_EQ(Extract_Observed_Intensity(2, 1, 1, s).Imag, 0.0f);
    const std::vector<std::string> out = Run_Pass("magnetic.out");
    const std::string head = "   No.  Code     H   K   L  Mult      Hw      ETA/M    2theta/TOF     Icalc       Imag       Iobs"
                             "      Sigma      d-hkl     CORR";
    bool found = false;
    for (const std::string& l : out) found = found || l == head;
    EXPECT_TRUE(found);
}
