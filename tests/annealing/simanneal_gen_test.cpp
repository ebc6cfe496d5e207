// The single-configuration run: test functions with published minima, the moves, the
// acceptance rule, the stop rules, the viewer refresh, the log and a golden listing.
#include "halvane/annealing/search/simanneal_gen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/annealing_cases.h"
#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/cost_function.h"
#include "halvane/base/sysutil.h"

namespace {

namespace sa = halvane::annealing;
using annealing_test::Conditions;
using annealing_test::Expect_Golden;

// The runs and the captures must use the same unit number, or the listing checks would look at
// empty text.
constexpr int Listing_Unit = 21;

// n parameters between low and high, step as given, code 1, hard limits.
sa::SimAnn_State_Vector_Type State(int n, float low, float high, float step)
{
    sa::SimAnn_State_Vector_Type vs;
    vs.NPAR = n;
    for (int k = 0; k < n; ++k) {
        vs.Low_Lim[k] = low;
        vs.High_Lim[k] = high;
        vs.Step[k] = step;
        vs.Code[k] = 1;
        vs.Par_Name[k] = "x" + std::to_string(k + 1);
    }
    // Best_Conf, State and BCond keep their defaults; tests that need a given start or a periodic
    // parameter set them afterwards.
    return vs;
}

struct Function_Case {
    const char* name;
    int n;
    float low, high, step;
    std::function<float(std::span<const float>)> f;
    double minimum, tolerance;
    int needed;  // runs of the 20 seeds that must reach it
};

// The conditions the issue fixes: constant steps, 80 temperatures, a polishing threshold.
TEST(AnnealingSingleRun, TestFunctionsReachTheirMinima)
{
    // The last two numbers are the tolerance and the seeds out of 20 that must succeed. A random
    // search may end in a neighbouring minimum of Rastrigin's function, so two misses are allowed
    // there.
    const std::vector<Function_Case> cases = {
        {"Rastrigin 2-D", 2, -5.12f, 5.12f, 1.0f, [](auto v) { return annealing_test::Rastrigin(v, 2); }, 0.0, 1e-3, 18},
        {"Rastrigin 4-D", 4, -5.12f, 5.12f, 1.0f, [](auto v) { return annealing_test::Rastrigin(v, 4); }, 0.0, 1e-3, 18},
        {"Ackley 4-D", 4, -32.768f, 32.768f, 6.0f, [](auto v) { return annealing_test::Ackley(v, 4); }, 0.0, 1e-3, 20},
        // The published minimum of the six-hump camel function is -1.031628 (two points).
        {"six-hump camel", 2, -3.0f, 3.0f, 1.0f, [](auto v) { return annealing_test::Camel(v); }, -1.031628, 1e-4, 20},
    };
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    for (const Function_Case& fc : cases) {
        int reached = 0;
        for (int seed = 1; seed <= 20; ++seed) {
            // Only the seed changes between the 20 runs. Conditions and state are built afresh, so
            // no run starts from the result of another.
            sa::SimAnn_Conditions_Type c = Conditions(
                {"TEMPARM 10 0.9 80", "ALGOR_T 2 1 50 5 0.01", "THRESHOLD 0.5", "SEEDVAL " + std::to_string(seed)});
            sa::SimAnn_State_Vector_Type vs = State(fc.n, fc.low, fc.high, fc.step);
            // The camel function is the one case with a negative minimum. Its second parameter has
            // the narrower range -2 to 2, which State cannot express because it gives all
            // parameters the same limits.
            if (fc.n == 2 && fc.minimum < 0.0) vs.Low_Lim[1] = -2.0f, vs.High_Lim[1] = 2.0f;
            auto cost = [&fc](std::span<const float> v, float& value) { value = fc.f(v); };
            sa::Simanneal_Gen(cost, c, vs, Listing_Unit);
            EXPECT_FALSE(sa::SimAnn_Error);
            float again = 0.0f;
            cost(vs.Best_Conf, again);
            // Exact equality is meant: the function is deterministic, so evaluating Best_Conf
            // again must reproduce the stored cost bit for bit. A cost left over from another
            // trial would differ.
            EXPECT_EQ(again, vs.Cost) << fc.name;  // Cost belongs to Best_Conf
            if (std::abs(vs.Cost - fc.minimum) < fc.tolerance) ++reached;
        }
        EXPECT_GE(reached, fc.needed) << fc.name;
    }
}

// 1 - cos(theta - 10 deg) on a periodic 0..360 from 350: the way down crosses 360.
TEST(AnnealingSingleRun, PeriodicParameterCrossesItsLimit)
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    sa::SimAnn_Conditions_Type c =
        Conditions({"TEMPARM 1 0.8 60", "ALGOR_T 0 1 20 2 0.01", "THRESHOLD 0.01", "SEEDVAL 3", "INITCON given"});
    // From 350 the minimum at 10 lies 20 degrees away through 360. The other way is 340 degrees
    // long and climbs to a cost of 2 at 190.
    sa::SimAnn_State_Vector_Type vs = State(1, 0.0f, 360.0f, 10.0f);
    vs.BCond[0] = 1;
    // The start is written to both arrays, since INITCON given makes the run begin from the
    // supplied configuration.
    vs.Best_Conf[0] = vs.State[0] = 350.0f;
    float lowest = 360.0f, highest = 0.0f;
    auto cost = [&](std::span<const float> v, float& value) {
        // The extremes are taken inside the cost routine, so they cover the trials that were
        // rejected as well: a value must be brought back into 0..360 before it is evaluated, not
        // just before it is stored.
        lowest = std::min(lowest, v[0]);
        highest = std::max(highest, v[0]);
        value = static_cast<float>(1.0 - std::cos((double(v[0]) - 10.0) * std::numbers::pi / 180.0));
    };
    sa::Simanneal_Gen(cost, c, vs, Listing_Unit);
    EXPECT_NEAR(vs.Best_Conf[0], 10.0f, 0.01f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 360.0f);
}

TEST(AnnealingSingleRun, RefusedRecordsWriteOnlyTheMessage)
{
    struct Case {
        int npar, cycles, therm;
        std::string message;
    };
    // The cases sit on the edge of what is allowed: no parameter, a single cycle, and as many
    // thermalisation cycles as cycles, which would leave none to average over.
    const std::vector<Case> cases = {
        {0, 10, 0, " Zero parameters for the vector state: PROVIDE a number > 0 for variable: NPAR\n"},
        {2, 1, 0, " Too small value for the number of MCcycles/Temp : PROVIDE a number > 1 for variable: NM_CYCL\n"},
        {2, 5, 5, " Too many thermalization cycles: Num_Therm = 5 leaves no counted cycle of NM_CYCL = 5: PROVIDE Num_Therm < NM_CYCL\n"},
    };
    for (const Case& k : cases) {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        sa::SimAnn_Conditions_Type c;
        c.Num_MC_Cycles = k.cycles;
        c.Num_Therm = k.therm;
        sa::SimAnn_State_Vector_Type vs = State(k.npar, 0.0f, 1.0f, 0.1f);
        int calls = 0;
        // The lambda counts its calls. The zero expected below means that the checks come before
        // the first evaluation of the cost.
        sa::Simanneal_Gen([&](std::span<const float>, float& v) { ++calls, v = 0.0f; }, c, vs, Listing_Unit);
        EXPECT_TRUE(sa::SimAnn_Error);
        EXPECT_EQ(console.text(), k.message);
        EXPECT_EQ(listing.text(), "");
        EXPECT_EQ(calls, 0);
    }
    // The error flag is global and would otherwise stay set for the tests that follow.
    sa::SimAnn_Error = false;
}

// Every value the cost routine is given, parameter by parameter.
struct Recorder {
    std::vector<std::vector<float>> seen;
    std::function<float(std::span<const float>)> f;
    void operator()(std::span<const float> v, float& cost)
    {
        // Four values are copied whatever NPAR is. That works for a run with one parameter too,
        // because the span covers the full parameter array and not just the parameters in use.
        seen.emplace_back(v.begin(), v.begin() + 4);
        // Without a function the cost is constantly 0, so no move is uphill and the walk is
        // limited by the steps alone.
        cost = f ? f(v) : 0.0f;
    }
};

TEST(AnnealingSingleRun, MovesObeyLimitsAndCodes)
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    // Three temperatures of 20 cycles over three moving parameters come to 180 trials, enough for
    // the count demanded below.
    sa::SimAnn_Conditions_Type c = Conditions({"TEMPARM 1 0.9 3", "ALGOR_T 2 1 20 0 0.01", "SEEDVAL 8"});
    // With a step of 5, a move from 0.5 can land between -4.5 and 5.5, so about nine in ten leave
    // the range 0 to 1. This puts the handling of hard limits to work on nearly each move.
    sa::SimAnn_State_Vector_Type vs = State(4, 0.0f, 1.0f, 5.0f);  // steps far wider than the range
    vs.BCond[1] = 1;
    vs.Step[1] = 0.3f;
    // Code 0 holds the parameter fixed: its value comes from Best_Conf and must be seen unchanged
    // in all trials.
    vs.Code[2] = 0;
    vs.Best_Conf[2] = 0.25f;
    vs.Code[3] = 2;  // not started at random, but moved
    vs.Best_Conf[3] = 0.5f;
    Recorder r;
    r.f = [](std::span<const float> v) { return v[0] + v[1] + v[3]; };
    // Passing a reference keeps the record in r; if the callable were copied, r.seen would stay
    // empty.
    sa::Simanneal_Gen(std::ref(r), c, vs, Listing_Unit);
    ASSERT_GT(r.seen.size(), 100u);
    // The first evaluation is the starting configuration, where the parameter with code 2 must
    // still have its given value.
    EXPECT_EQ(r.seen.front()[3], 0.5f);
    int at_limit = 0, moved3 = 0;
    for (const auto& v : r.seen) {
        for (int k : {0, 1, 3}) {
            EXPECT_GE(v[k], 0.0f);
            EXPECT_LE(v[k], 1.0f);
        }
        if (v[0] == 0.0f || v[0] == 1.0f) ++at_limit;  // clamping would put many trials there
        EXPECT_EQ(v[2], 0.25f);
        if (v[3] != 0.5f) ++moved3;
    }
    EXPECT_EQ(at_limit, 0);
    EXPECT_GT(moved3, 0);
    // The step stays at 5 although it is wider than the range: constant steps are neither adapted
    // nor cut to the limits.
    EXPECT_EQ(vs.Step[0], 5.0f);  // constant steps
    EXPECT_EQ(vs.Step[1], 0.3f);
}

// Algorithm 0 starts from the ranges, 1 from the given steps.
TEST(AnnealingSingleRun, FirstStepsByAlgorithm)
{
    for (int algorithm : {0, 1}) {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        // One temperature of 10 cycles is run, so the widest value mainly reflects the first step.
        // The recorder has no function, hence no move is refused for its cost.
        sa::SimAnn_Conditions_Type c = Conditions(
            {"TEMPARM 1 0.9 1", "ALGOR_T " + std::to_string(algorithm) + " 1 10 0 0.01", "SEEDVAL 2", "INITCON given"});
        sa::SimAnn_State_Vector_Type vs = State(1, -10.0f, 10.0f, 0.001f);
        Recorder r;
        sa::Simanneal_Gen(std::ref(r), c, vs, Listing_Unit);
        float widest = 0.0f;
        for (const auto& v : r.seen) widest = std::max(widest, std::abs(v[0]));
        // With the given step of 0.001, ten moves from 0 reach at most 10 x 0.001 = 0.01. Steps
        // taken from the range of 20 pass 1 easily within the same ten moves.
        if (algorithm == 0)
            EXPECT_GT(widest, 1.0f);
        else
            EXPECT_LE(widest, 0.01f);
    }
}

// The Metropolis rule: an uphill move far beyond the temperature is never taken, an even one
// always; a temperature without accepted moves is reported as one move of N.
TEST(AnnealingSingleRun, AcceptanceRule)
{
    {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        // The temperature of 0.001 is tiny against the slope of the cost below: a move of 0.01
        // costs 100, so d/T is 100000 and the probability of acceptance is 0.
        sa::SimAnn_Conditions_Type c = Conditions({"TEMPARM 0.001 0.9 2", "ALGOR_T 2 1 10 0 0.01", "SEEDVAL 4", "INITCON given"});
        sa::SimAnn_State_Vector_Type vs = State(2, 0.0f, 1.0f, 0.2f);
        // Both arrays are cleared and then set to the minimum, so a move that was wrongly accepted
        // would show in State as well as in Best_Conf.
        vs.Best_Conf = vs.State = {};
        vs.State[0] = vs.Best_Conf[0] = 0.5f;
        vs.State[1] = vs.Best_Conf[1] = 0.5f;
        auto steep = [](std::span<const float> v, float& cost) { cost = 1.0f + 1.0e4f * (std::abs(v[0] - 0.5f) + std::abs(v[1] - 0.5f)); };
        sa::Simanneal_Gen(steep, c, vs, Listing_Unit);
        EXPECT_EQ(vs.Best_Conf[0], 0.5f);
        EXPECT_EQ(vs.Cost, 1.0f);
        EXPECT_EQ(vs.State[0], 0.5f);
        // 2 parameters x 10 counted cycles: no move taken counts as one of 20, 5 percent.
        EXPECT_NE(listing.text().find(" => NT:   1 Temp:   0.001 (%Acc):   5.000"), std::string::npos) << listing.text();
    }
    {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        sa::SimAnn_Conditions_Type c = Conditions({"TEMPARM 1 0.9 1", "ALGOR_T 2 1 10 0 0.01", "SEEDVAL 4"});
        sa::SimAnn_State_Vector_Type vs = State(2, 0.0f, 1.0f, 0.2f);
        // A constant cost makes all moves level ones, and these are accepted at any temperature:
        // 100 percent.
        sa::Simanneal_Gen([](std::span<const float>, float& cost) { cost = 2.0f; }, c, vs, Listing_Unit);
        EXPECT_NE(listing.text().find("(%Acc): 100.000"), std::string::npos) << listing.text();
    }
}

// A best found in the thermalisation cycles still counts and refreshes the viewer; the
// viewer gets the best configuration and its cost, also after the local optimisation (when
// the cost routine saw a failed probe last).
TEST(AnnealingSingleRun, ViewerRefreshGetsTheBestConfiguration)
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    // Nine of the ten cycles are thermalisation, so nearly all evaluations at the first
    // temperature fall into the part that is not averaged.
    sa::SimAnn_Conditions_Type c =
        Conditions({"TEMPARM 0.1 0.9 30", "ALGOR_T 0 1 10 9 0.01", "THRESHOLD 0.01", "SEEDVAL 6"});
    sa::SimAnn_State_Vector_Type vs = State(2, -2.0f, 2.0f, 0.5f);
    int evaluations = 0, first_refresh = -1, refreshes = 0;
    std::vector<float> last_seen;
    // The bowl has its minimum of 0 at (0.3, -0.4). It is shared by the cost routine and the
    // viewer check, which lets the viewer recompute the cost without adding to the evaluation
    // count.
    auto bowl = [](std::span<const float> v) { return (v[0] - 0.3f) * (v[0] - 0.3f) + (v[1] + 0.4f) * (v[1] + 0.4f); };
    auto cost = [&](std::span<const float> v, float& value) {
        ++evaluations;
        last_seen.assign(v.begin(), v.begin() + 2);
        value = bowl(v);
    };
    // Set when a refresh arrives while the cost routine last saw another configuration than the
    // best. A viewer relying on what the cost routine left behind would then draw the wrong one.
    bool after_failed_probe = false;
    sa::Set_Viewer_Writer([&](std::string_view text, std::span<const float> best, float best_cost) {
        EXPECT_EQ(text, "model.vsr;view");
        // The span has 80 entries, the whole parameter array, although two parameters are in use.
        EXPECT_EQ(best.size(), 80u);
        EXPECT_EQ(bowl(best), best_cost);
        // The evaluation count is noted at the first refresh, to place it within the run.
        if (first_refresh < 0) first_refresh = evaluations;
        if (last_seen[0] != best[0] || last_seen[1] != best[1]) after_failed_probe = true;
        ++refreshes;
    });
    sa::Simanneal_Gen(cost, c, vs, Listing_Unit, std::nullopt, std::string_view("model.vsr;view"));
    // The writer is registered globally and refers to local variables of this test, so it has to
    // be removed before they go out of scope.
    sa::Set_Viewer_Writer({});
    EXPECT_GT(refreshes, 1);
    // One evaluation of the start and 2 parameters x 9 thermalisation cycles make 19.
    EXPECT_LE(first_refresh, 1 + 2 * 9);  // within the first temperature's thermalisation cycles
    EXPECT_TRUE(after_failed_probe);
    EXPECT_NE(listing.text().find(" => Final configuration locally optimized. Final cost: "), std::string::npos);
    // After the local optimisation the current configuration is the best one too, not the last
    // point probed.
    EXPECT_EQ(vs.State[0], vs.Best_Conf[0]);
    EXPECT_NEAR(vs.Best_Conf[0], 0.3f, 1e-3f);
}

TEST(AnnealingSingleRun, LogFile)
{
    // The log names are relative, so the working directory has to be in place before the run
    // writes and the test reads.
    bremtok_test::Work_Dir dir("annealing_single_log");
    bremtok_test::Console_Capture console;
    sa::SimAnn_Conditions_Type c = Conditions({"COSTNAM Wide", "TEMPARM 1 0.9 2", "ALGOR_T 2 1 4 0 0.01", "SEEDVAL 5"});
    // Thirty parameters are more than a log row holds: the header and the rows stop at 26.
    sa::SimAnn_State_Vector_Type vs = State(30, 0.0f, 1.0f, 0.1f);
    auto sum = [](std::span<const float> v, float& cost) {
        cost = 0.0f;
        for (int k = 0; k < 30; ++k) cost += v[k];
    };
    {
        // The inner block ends this capture before the same unit is captured again for the second
        // run.
        bremtok_test::Unit_Capture listing(Listing_Unit);
        // Trailing blanks of the name are dropped before the extension is added: the file read
        // below is run1.anl.
        sa::Simanneal_Gen(sum, c, vs, Listing_Unit, std::string_view("run1  "));
        EXPECT_EQ(listing.text().find("cannot be written"), std::string::npos);
    }
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File("run1.anl"));
    // Two header lines and one row for each of the two temperatures. The test stops here on
    // another count, as the lines are indexed next.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "! Simulated Anneling Run with cost function: Wide");
    std::string head = "! NT    Temp  <Cost-val>   %Accpt     <Step>     Cp   ";
    for (int k = 1; k <= 26; ++k) head += "  " + vs.Par_Name[k - 1].str();
    EXPECT_EQ(lines[1], head);
    // A row is the temperature number in 4 characters and 31 fields of 10: temperature, mean cost,
    // acceptance, step and Cp, then 26 parameters. That makes 314.
    EXPECT_EQ(lines[2].size(), 4u + 31u * 10u);
    EXPECT_EQ(lines[2].substr(0, 14), "   1    1.0000");
    // The second temperature is 1 x 0.9, the factor from TEMPARM.
    EXPECT_EQ(lines[3].substr(0, 14), "   2    0.9000");

    // A log that cannot be written is reported on the listing, and the run goes on.
    bremtok_test::Unit_Capture listing(Listing_Unit);
    sa::Simanneal_Gen(sum, c, vs, Listing_Unit, std::string_view("no_such_dir/run2"));
    const std::string text = listing.text();
    EXPECT_NE(text.find(" => The annealing log no_such_dir/run2.anl cannot be written: the run goes on without it\n"),
              std::string::npos);
    // The configuration is still listed, so the failed log did not end the run.
    EXPECT_NE(text.find(" -> Configuration parameters :"), std::string::npos);
}

// A seed of 0 takes the clock: with the clock fixed the whole run is fixed.
TEST(AnnealingSingleRun, GoldenListingForAFixedClock)
{
    // The clock must be fixed before the runs, since the seed of 0 is replaced from it when a run
    // starts.
    halvane::sysutil::Set_Clock(annealing_test::Fixed_Time);
    std::string console_text, listing_text;
    // The run is made twice with fresh records. Equal text shows that nothing carries over from
    // the first run, such as the state of the random generator.
    for (int run = 0; run < 2; ++run) {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        sa::SimAnn_Conditions_Type c =
            Conditions({"COSTNAM Bowl  ! the test's", "TEMPARM 2 0.5 3", "ALGOR_T 0 1 6 2 0.01", "SEEDVAL 0"});
        sa::SimAnn_State_Vector_Type vs;
        const std::vector<std::int32_t> bcond{0, 1};
        // Each row is lower limit, upper limit and step. The second parameter is periodic by the 1
        // in bcond, so the listing covers both kinds of limit.
        const std::vector<std::array<float, 3>> bounds{{-1.0f, 1.0f, 0.1f}, {-1.0f, 1.0f, 0.1f}};
        const std::vector<std::string> names{"Xpos", ""};
        // State set-up, check and first listing come before the run, because the listing of the
        // initial state has to show the values the run has not yet moved.
        sa::Setup_SimAnn_State(2, bcond, bounds, names, {{0.0f, 0.0f}}, vs);
        sa::Check_SimAnn_State(c, vs);
        sa::List_SimAnn_State(Listing_Unit, vs, "INITIAL STATE");
        auto bowl = [](std::span<const float> v, float& cost) { cost = v[0] * v[0] + 2.0f * (v[1] - 0.5f) * (v[1] - 0.5f); };
        sa::Simanneal_Gen(bowl, c, vs, Listing_Unit);
        sa::List_SimAnn_State(Listing_Unit, vs, "FINAL STATE");
        // The comparison comes before the assignments below, which would otherwise replace the
        // first run's text with the second's.
        if (run == 1) {
            EXPECT_EQ(console.text(), console_text);
            EXPECT_EQ(listing.text(), listing_text);
        }
        console_text = console.text();
        listing_text = listing.text();
    }
    // The fixed clock is removed once the runs are over, so that later tests do not inherit it.
    halvane::sysutil::Set_Clock({});
    Expect_Golden(console_text, "single_run_console.txt");
    Expect_Golden(listing_text, "single_run_listing.txt");
}

}  // namespace
