// The cycle driver on a straight-line model of its own in place of the per-reflection and
// per-point routines: lazy preparation, counting, convergence, damping, divergence, finish
// requests, calculation-only jobs and the stop of Dum = 2.
#include "refinement/engine/shell/standard_cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/base/program.h"
#include "refinement/engine/cycle/normal_equations.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

constexpr int MR = 50, Points = 20;

// The model y = a0 + a1 (x - 10) fitted to exact data of a0 = 3, a1 = 0.5.
struct Line {
    float a0 = 1.0f, a1 = 0.0f;
    float update = 1.0f;  // factor of the shifts the parameter update applies
    int stop_at = 0;      // cycle at which the stop hook asks to finish
    int orders = 0, backgrounds = 0;
    std::vector<int> prepared;                   // reflections in the order prepared, all cycles
    std::vector<int> prepared_at_point;          // reflections prepared when each point was reached
    std::vector<std::pair<int, int>> results;    // (cycle, status)
    std::vector<std::pair<float, float>> shifts; // VX handed to the update
    std::vector<int> plots;
    int accumulated = 0;
    bool negative = false;
    // Reflection ranges of the points: 1 none, 5 excluded, 2-4 reflection 1, 6-12 reflections
    // 1-2, 13-20 reflections 2-3.
    static Integer Range(int i)
    {
        if (i == 1) return 0;
        if (i == 5) return MR;
        if (i <= 4) return 1 + MR * 1;
        if (i <= 12) return 1 + MR * 2;
        return 2 + MR * 3;
    }
};
Line L;

void Order(Integer n, Integer npts)
{
    ++L.orders;
    for (int i = 1; i <= npts; ++i) Job().Points.KR(i, n) = Line::Range(i);
}
void Background(Integer) { ++L.backgrounds; }
void Prepare(Integer k, Integer, bool& neg_g, bool&)
{
    L.prepared.push_back(k);
    if (L.negative) neg_g = true;
}
void Accumulate(Integer i, Integer n, Real x)
{
    Job_Model& m = Job();
    ++L.accumulated;
    L.prepared_at_point.push_back(L.prepared.empty() ? 0 : L.prepared.back());
    const float t = x - 10.0f;
    m.Points.YC(i, n) = L.a0 + L.a1 * t;
    m.Refined.DERIV(1) = 1.0f;
    if (m.Flags.N_Refined_Params >= 2) m.Refined.DERIV(2) = t;
    Add_Observation(m.Points.Y(i, n) - m.Points.YC(i, n) - m.Points.BK(i, n), m.Flags.W_PAT(n) / m.Points.VAR(i, n));
}
void Results(Integer cycle, Integer status)
{
    Job_Model& m = Job();
    L.results.emplace_back(cycle, status);
    const float v1 = m.Refined.VX(1), v2 = m.Flags.N_Refined_Params >= 2 ? m.Refined.VX(2) : 0.0f;
    L.shifts.emplace_back(v1, v2);
    L.a0 += L.update * v1;
    L.a1 += L.update * v2;
}
void Plot(Integer& flag) { L.plots.push_back(flag); }
void Stop_Request(Integer& cycle)
{
    if (cycle == L.stop_at) cycle = Job().Flags.NCY + 1;
}

Cycle_Routines Routines()
{
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Prepare_CW = Prepare;
    r.Accumulate_CW = Accumulate;
    r.Order = Order;
    r.Background = Background;
    r.Results = Results;
    r.Plot = Plot;
    r.Stop_Request = Stop_Request;
    return r;
}

Job_Model& Job_Of_Line(int npar = 2, int ncy = 10)
{
    L = Line{};
    Job_Model& m = Small_Job(Points, MR, npar, 8);
    m.Flags.NCY = ncy;
    m.Flags.Eps = 0.1f;
    m.Flags.Conv_By_Shifts = 1;
    m.Refined.NAMPAR(1) = "a0";
    if (npar >= 2) m.Refined.NAMPAR(2) = "a1";
    for (int i = 1; i <= Points; ++i) m.Points.Y(i, 1) = 3.0f + 0.5f * (m.Points.TXV(i, 1) - 10.0f);
    return m;
}

struct Outcome {
    Integer abort = 0;
    std::string console;
};

Outcome Cycles(Integer ncy)
{
    Outcome r;
    bremtok_test::Console_Capture console;
    Run_Refinement_Cycles(r.abort, ncy, Routines());
    r.console = console.text();
    return r;
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST(RefinementCycles, ConvergesAndPreparesEachReflectionOncePerCycle)
{
    Job_Model& m = Job_Of_Line();
    const Outcome r = Cycles(10);
    EXPECT_EQ(r.abort, 0);
    EXPECT_NEAR(L.a0, 3.0f, 1e-4f);
    EXPECT_NEAR(L.a1, 0.5f, 1e-4f);
    // Cycle 1 solves the line, cycle 2 finds no shift: converged, and the update runs again with
    // status 123 and zero shifts.
    const std::vector<std::pair<int, int>> calls = {{1, 0}, {2, 0}, {2, 123}};
    EXPECT_EQ(L.results, calls);
    EXPECT_EQ(L.shifts.back(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(m.Flags.Cycle_Number, 10);
    EXPECT_EQ(L.orders, 1);         // ordered in the first cycle only
    EXPECT_EQ(L.backgrounds, 2);    // the background (Nba 0) of every cycle
    const std::vector<int> prepared = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(L.prepared, prepared);
    // Every point saw its last reflection prepared: 2-4 need 1, 6-12 need 2, 13-20 need 3.
    const std::vector<int> first_cycle(L.prepared_at_point.begin(), L.prepared_at_point.begin() + 19);
    const std::vector<int> expected = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(first_cycle, expected);
    // The excluded point is neither counted nor calculated; the point without reflections is
    // calculated for its background.
    EXPECT_EQ(L.accumulated, 2 * 19);
    EXPECT_EQ(m.Statistics.NPTS_KR(1), 19);
    EXPECT_EQ(m.Statistics.NPTS_Bragg(1), 18);
    EXPECT_TRUE(Has(r.console, "  ===================>>> CYCLE:       2\n"));
    EXPECT_TRUE(Has(r.console, " =>  Solving L.S. equations...\n"));
    EXPECT_TRUE(Has(r.console, " => Normal end, final calculations and writing...\n"));
    EXPECT_FALSE(Has(r.console, "CYCLE:       3"));
    EXPECT_NEAR(m.Refined.Global_Chi2, 0.0f, 1e-6f);
}

TEST(RefinementCycles, BackgroundPatternPointsWithoutReflectionsGetNoCall)
{
    Job_Model& m = Job_Of_Line();
    m.Patterns.Nba(1) = 1;
    m.Patterns.Bkg_Sign(1) = 1;  // a background pattern read from a file
    Cycles(1);
    EXPECT_FALSE(m.Patterns.Bk_All_Points(1));
    EXPECT_TRUE(m.Patterns.Bkg_File(1));
    EXPECT_EQ(L.accumulated, 18);
    EXPECT_EQ(L.backgrounds, 0);
}

TEST(RefinementCycles, ReorderedEveryCycleWithIas1)
{
    Job_Model& m = Job_Of_Line();
    m.Flags.Ias = 1;
    Cycles(10);
    EXPECT_EQ(L.orders, 2);
}

// The slope starts above its value (its first shift is down) or below it (up): either way the
// first shift is taken whole, as there is no earlier shift for it to reverse, and the line is
// back in the same cycles.
TEST(RefinementCycles, AFirstShiftDownIsTakenWholeAsOneUp)
{
    for (const float start : {1.0f, 0.0f}) {
        Job_Model& m = Job_Of_Line();
        L.a1 = start;
        m.Flags.Eps = 0.05f;
        const Outcome r = Cycles(10);
        ASSERT_GE(L.shifts.size(), 2u);
        EXPECT_NEAR(L.shifts[0].second, 0.5f - start, 1e-4f) << start;
        EXPECT_NEAR(L.a1, 0.5f, 1e-4f) << start;
        EXPECT_EQ(L.results.size(), 3u) << start;  // solved, converged, and the final update
        EXPECT_FALSE(Has(r.console, "not converged")) << r.console;
    }
}

TEST(RefinementCycles, StrongDivergenceEndsAbnormally)
{
    Job_Of_Line();
    L.update = 3000.0f;  // an update that throws the model far off
    const Outcome r = Cycles(10);
    EXPECT_EQ(r.abort, 1);
    EXPECT_EQ(L.results.size(), 1u);
    EXPECT_TRUE(Has(r.console, "Unrecoverable divergence!!"));
    EXPECT_FALSE(Has(r.console, "Normal end"));
}

TEST(RefinementCycles, SingularMatrixEndsAbnormally)
{
    Job_Model& m = Job_Of_Line(3);  // parameter 3 has no derivative anywhere
    m.Refined.NAMPAR(3) = "a2";
    const Outcome r = Cycles(10);
    EXPECT_EQ(r.abort, 1);
    EXPECT_TRUE(L.results.empty());
    EXPECT_TRUE(Has(r.console, "Singular matrix!!, problem with a2 no.:"));
}

TEST(RefinementCycles, FinishRequestThroughTheStopHook)
{
    Job_Model& m = Job_Of_Line();
    m.Patterns.Ls2(1) = -4;
    L.a0 = -40.0f;
    L.stop_at = 1;
    const Outcome r = Cycles(10);
    EXPECT_EQ(r.abort, 0);
    EXPECT_EQ(L.results.size(), 1u);
    EXPECT_EQ(L.plots, std::vector<int>{1});
    EXPECT_TRUE(Has(r.console, " =>  Termination forced by user at cycle       1\n"
                               " =>  The program proceeds with final calculations\n"));
    EXPECT_TRUE(Has(r.console, "Normal end"));
}

TEST(RefinementCycles, ViewerFilesAfterEachCycleWithLs2Of5)
{
    bremtok_test::Work_Dir dir("cycles_vsr");
    Job_Model& m = Job_Of_Line();
    m.Patterns.Ls2(1) = 5;
    m.Patterns.Data_File_Name(0) = "line";
    m.Phases.Phase_Name(1) = "a line";
    Cycles(10);
    EXPECT_EQ(bremtok_test::Directory_Names(), std::vector<std::string>{"line1.vsr"});
    EXPECT_EQ(bremtok_test::Read_File("line1.vsr").substr(0, 67),
              "!   FILE for Vistrom: generated automatically by Bremtok \n!Title: a");
}

TEST(RefinementCycles, NoCycles)
{
    Job_Of_Line();
    const Outcome r = Cycles(0);
    EXPECT_EQ(L.orders, 0);
    EXPECT_EQ(r.console, " => Normal end, final calculations and writing...\n");
}

TEST(RefinementCycles, CalculationOnlyJobRunsOneCalculation)
{
    Job_Model& m = Job_Of_Line();
    m.Patterns.Job(1) = 2;
    m.Patterns.Ls2(1) = 4;
    const Outcome r = Cycles(10);
    EXPECT_EQ(L.prepared.size(), 3u);
    EXPECT_TRUE(L.results.empty());
    EXPECT_FALSE(Has(r.console, "Solving"));
    // Plotted: the calculated pattern with its background becomes Y.
    EXPECT_EQ(L.plots, std::vector<int>{1});
    EXPECT_FLOAT_EQ(m.Points.Y(3, 1), m.Points.YC(3, 1) + m.Points.BK(3, 1));
}

TEST(RefinementCycles, NoRefinedParameterConvergesAfterTheFirstCycle)
{
    Job_Of_Line(0);
    const Outcome r = Cycles(10);
    const std::vector<std::pair<int, int>> calls = {{1, 0}, {1, 123}};
    EXPECT_EQ(L.results, calls);
    EXPECT_FALSE(Has(r.console, "Solving"));
}

TEST(RefinementCycles, ChiSquareThatDoesNotDecreaseStopsWithDum2)
{
    Job_Model& m = Job_Of_Line();
    m.Flags.Dum = 2;
    L.update = 0.0f;  // the model never changes: the second chi2 equals the first
    bremtok_test::Console_Capture console;
    Integer abort = 0;
    EXPECT_THROW(Run_Refinement_Cycles(abort, 10, Routines()), halvane::program::Program_Stop);
    EXPECT_TRUE(Has(console.text(), " =>  STOP at cycle       2\n"));
}

TEST(RefinementCycles, NegativeWidthsAreReported)
{
    Job_Of_Line();
    L.negative = true;
    const Outcome r = Cycles(1);
    EXPECT_TRUE(Has(r.console, " =>  W A R N I N G: negative GAUSSIAN FWHM somewhere in pattern:       1\n"));
    EXPECT_TRUE(Has(r.console, " => Negative GAUSSIAN and/or LORENTZIAN FWHM detected ...\n"));
}

TEST(RefinementCycles, ConvergenceByTheChangeOfChi2)
{
    Job_Model& m = Job_Of_Line();
    m.Flags.Conv_By_Shifts = 0;
    Cycles(10);
    // Cycle 1 starts from 1e38, cycle 2 finds chi2 0 (a change), cycle 3 the same 0: converged.
    ASSERT_FALSE(L.results.empty());
    EXPECT_EQ(L.results.back(), std::make_pair(3, 123));
}
