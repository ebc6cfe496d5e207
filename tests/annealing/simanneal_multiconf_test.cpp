// The multi-configuration runs, with and without local optimisation: a test function, the
// retirement rules, the records they leave, the log and a golden listing.
#include "halvane/annealing/search/simanneal_multiconf.h"

#include <array>
#include <cmath>
#include <cstdint>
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

namespace {

namespace sa = halvane::annealing;
using annealing_test::Conditions;
using annealing_test::Expect_Golden;

// The captures and the runs have to share this number: a Unit_Capture opened on it collects what a
// run writes to the listing, apart from the console text.
constexpr int Listing_Unit = 22;

// Builds a record of nconf configurations in which the n parameters share one pair of limits and
// one step. All boundary codes are 0, the hard limits that clamp a value instead of wrapping it.
// The record comes back by value, so a test may change it freely.
sa::SimAnn_MultiState_Vector_Type Multi_State(int n, int nconf, float low, float high, float step,
                                              std::vector<float> values = {})
{
    // Missing start values become 0, so a caller may pass none at all; a list longer than n is cut
    // to n.
    values.resize(static_cast<std::size_t>(n), 0.0f);
    std::vector<std::int32_t> bcond(static_cast<std::size_t>(n), 0);
    std::vector<std::array<float, 3>> bounds(static_cast<std::size_t>(n), {low, high, step});
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k) names.push_back("v" + std::to_string(k));
    sa::SimAnn_MultiState_Vector_Type mvs;
    // The error flag is global and may still be set by an earlier call. Clearing it first makes
    // the check after the set-up speak for this call alone.
    sa::SimAnn_Error = false;
    sa::Setup_SimAnn_Multi_State(n, nconf, bcond, bounds, names, values, mvs);
    EXPECT_FALSE(sa::SimAnn_Error);
    return mvs;
}

using Run = void (*)(sa::Cost_Function, sa::SimAnn_Conditions_Type&, sa::SimAnn_MultiState_Vector_Type&, int,
                     std::optional<std::string_view>, std::optional<std::string_view>);

// Pairs one of the two entry points with a short name. Both functions have the same signature, so
// a plain function pointer holds either and one test body can drive both.
struct Variant {
    const char* name;
    Run run;
};
// The names also go into the golden file names and a work directory name, so renaming an entry
// makes GoldenListings look for other files.
const std::array<Variant, 2> Variants{{{"plain", sa::SimAnneal_MultiConf}, {"local", sa::SimAnneal_MultiConf_LocalOpt}}};

TEST(AnnealingMultiRun, AckleyWithSixConfigurations)
{
    auto ackley = [](std::span<const float> v, float& cost) { cost = annealing_test::Ackley(v, 2); };
    for (const Variant& variant : Variants) {
        SCOPED_TRACE(variant.name);
        for (int seed : {1, 2, 3}) {
            bremtok_test::Console_Capture console;
            bremtok_test::Unit_Capture listing(Listing_Unit);
            // The second number of ALGOR_T is the number of configurations, 6 here; it reaches the
            // record through c.Num_Conf, which keeps the conditions and the record in step.
            sa::SimAnn_Conditions_Type c = Conditions(
                {"TEMPARM 5 0.85 40", "ALGOR_T 0 6 20 2 0.01", "THRESHOLD 0.5", "SEEDVAL " + std::to_string(seed)});
            sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(2, c.Num_Conf, -32.768f, 32.768f, 5.0f);
            variant.run(ackley, c, mvs, Listing_Unit, std::nullopt, std::nullopt);
            EXPECT_FALSE(sa::SimAnn_Error);
            float best = 0.0f;
            ackley(mvs.Best_Conf, best);
            EXPECT_LT(best, 0.05f) << "seed " << seed;
            // Every stored cost must belong to the stored state. The comparison is exact because
            // the same function is applied to the same floats; a run that updated one without the
            // other would fail here.
            for (int m = 0; m < mvs.Nconf; ++m) {
                float cost = 0.0f;
                ackley(mvs.State[m], cost);
                EXPECT_EQ(cost, mvs.Cost[m]) << "configuration " << m + 1;
            }
            EXPECT_EQ(mvs.Best_Conf[2], 0.0f);  // slots beyond NPAR stay 0
        }
    }
}

// Both variants must refuse a bad record before any work: no cost call, no listing, no change to
// the record, just the message on the console.
TEST(AnnealingMultiRun, RefusedRecordsWriteOnlyTheMessage)
{
    struct Case {
        int npar, nconf, cycles;
        std::string message;
    };
    // Each row breaks one rule and meets the others. One cycle is just below the least accepted
    // number, 2, and 31 configurations are just above the limit of 30.
    const std::vector<Case> cases = {
        {0, 2, 10, " Zero parameters for the vector state: PROVIDE a number > 0 for variable: NPAR\n"},
        {2, 2, 1, " Too small value for the number of MCcycles/Temp : PROVIDE a number > 1 for variable: NM_CYCL\n"},
        {2, 31, 10, " Number of configurations out of range: Nconf = 31: PROVIDE a number from 1 to 30 for variable: Nconf\n"},
    };
    for (const Variant& variant : Variants)
        for (const Case& k : cases) {
            bremtok_test::Console_Capture console;
            bremtok_test::Unit_Capture listing(Listing_Unit);
            sa::SimAnn_Conditions_Type c;
            c.Num_MC_Cycles = k.cycles;
            sa::SimAnn_MultiState_Vector_Type mvs;
            mvs.NPAR = k.npar;
            mvs.Nconf = k.nconf;
            // A marker value: a run that reset or computed the spread before refusing would
            // overwrite the 3.
            mvs.Sigma[0] = 3.0f;
            int calls = 0;
            // The callback counts its calls, so that the test can tell a refusal at the start from
            // one that comes after the first cost evaluation.
            variant.run([&](std::span<const float>, float& v) { ++calls, v = 0.0f; }, c, mvs, Listing_Unit, std::nullopt,
                        std::nullopt);
            EXPECT_TRUE(sa::SimAnn_Error);
            EXPECT_EQ(console.text(), k.message);
            EXPECT_EQ(listing.text(), "");
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(mvs.Sigma[0], 3.0f);
        }
    // The last refusal leaves the global flag set; it is cleared so that later tests don't inherit
    // it.
    sa::SimAnn_Error = false;
}

// Lines of the listing that hold the text.
std::vector<std::string> Lines_With(const std::string& text, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& l : bremtok_test::Lines_Of(text))
        if (l.find(part) != std::string::npos) found.push_back(l);
    return found;
}

// A flat cost accepts every move. Trials wider than a tiny range are mostly drawn anew inside it,
// so two configurations wander over the same values: the second is retired as equal to the first.
TEST(AnnealingMultiRun, EqualConfigurationsAndNoChange)
{
    for (const Variant& variant : Variants) {
        SCOPED_TRACE(variant.name);
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        // Six temperatures are allowed, so an end after the fourth must come from the retirement
        // of both configurations and not from using up the temperatures.
        sa::SimAnn_Conditions_Type c = Conditions({"TEMPARM 1 0.9 6", "ALGOR_T 2 2 20 0 0.01", "SEEDVAL 12"});
        sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(2, 2, 0.0f, 1.0e-3f, 1.5e-3f);
        variant.run([](std::span<const float>, float& v) { v = 1.0f; }, c, mvs, Listing_Unit, std::nullopt, std::nullopt);
        const std::string text = listing.text();
        // Of two equal configurations the lower number survives. The comparison with a whole
        // vector also proves that the line is written once.
        EXPECT_EQ(Lines_With(text, "dead, because it is equal"),
                  std::vector<std::string>{" => Configuration #  2 dead, because it is equal to Configuration #  1"});
        // The first one stops changing at the fourth temperature, not before.
        const std::vector<std::string> no_change = Lines_With(text, "do not change anymore");
        ASSERT_EQ(no_change.size(), 1u) << text;
        EXPECT_EQ(no_change[0].substr(0, 60), " => Configuration #  1 do not change anymore => dead in the ");
        const std::size_t fourth = text.find("NT:     4"), line = text.find(no_change[0]);
        // The retirement line must stand after the heading of temperature 4. If that heading were
        // absent, find would give npos, the largest value, and this check would fail as well.
        EXPECT_LT(fourth, line);
        // With both configurations dead no fifth temperature may begin, although the conditions
        // allow it.
        EXPECT_EQ(text.find("NT:     5"), std::string::npos);
        EXPECT_NE(text.find(" => Convergence reached, look the list of configurations"), std::string::npos);
    }
}

// Nothing downhill and a temperature far below the cost steps: no move is taken, the acceptance
// is one move of N, which an Accept of 10 percent retires at once.
TEST(AnnealingMultiRun, ConvergedConfigurationsEndTheRun)
{
    // The run writes conv.anl under a relative name and the test reads it back the same way, so
    // the work directory has to exist before the run starts.
    bremtok_test::Work_Dir dir("annealing_multi_converged");
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    // INITCON given makes all three configurations start from the values handed to Multi_State,
    // which are the exact minimum of the cost below.
    sa::SimAnn_Conditions_Type c =
        Conditions({"TEMPARM 0.001 0.9 5", "ALGOR_T 2 3 10 0 10.0", "SEEDVAL 1", "INITCON given"});
    sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(2, 3, -1.0f, 1.0f, 0.5f, {0.25f, -0.5f});
    // The cost is 0 at the start and rises by 1.0e4 per unit. Even a move of 1e-6 costs 0.01, ten
    // times the temperature of 0.001, so its chance is about exp(-10).
    auto steep = [](std::span<const float> v, float& cost) { cost = 1.0e4f * (std::abs(v[0] - 0.25f) + std::abs(v[1] + 0.5f)); };
    sa::SimAnneal_MultiConf(steep, c, mvs, Listing_Unit, std::string_view("conv"), std::nullopt);
    const std::string text = listing.text();
    EXPECT_EQ(Lines_With(text, "converged => dead").size(), 3u);
    // Ten cycles of two parameters make N = 20 trial moves, and one move of 20 is 5 percent. That
    // is below the 10 percent limit, so all three retire at the first temperature.
    EXPECT_EQ(Lines_With(text, "(%Acc):   5.000").size(), 3u);
    // Equal starts: the first is the best.
    EXPECT_EQ(Lines_With(text, " => Initial configuration cost(").size(), 3u);
    EXPECT_NE(text.find(" => Convergence reached"), std::string::npos);
    EXPECT_EQ(mvs.Best_Conf[0], 0.25f);
    EXPECT_EQ(mvs.State[2][1], -0.5f);
    const std::vector<std::string> log = bremtok_test::Lines_Of(bremtok_test::Read_File("conv.anl"));
    // Two heading lines and one line for the single temperature that was run, out of five allowed.
    ASSERT_EQ(log.size(), 3u);
    // The columns are the temperature number, the temperature, the cost and then the parameter
    // values, here still the start values.
    EXPECT_EQ(log[2], "   1    0.0010    0.0000    0.2500   -0.5000");
}

// Good configurations (average cost below the threshold) are polished and retired; each
// keeps its polished values and their cost; the best is one of them, with its spread.
TEST(AnnealingMultiRun, LocalOptimisationOfGoodConfigurations)
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    // Within the limits the bowl is at most 16 + 36.75 = 52.75, at the corner (-3, 3). A threshold
    // of 1000 therefore counts any configuration as good, whatever the random moves do.
    sa::SimAnn_Conditions_Type c =
        Conditions({"TEMPARM 1 0.9 10", "ALGOR_T 0 4 10 2 0.01", "THRESHOLD 1000", "SEEDVAL 21"});
    sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(2, 4, -3.0f, 3.0f, 1.0f);
    auto bowl = [](std::span<const float> v) { return (v[0] - 1.0f) * (v[0] - 1.0f) + 3.0f * (v[1] + 0.5f) * (v[1] + 0.5f); };
    int refreshes = 0;
    // The writer is a global hook. The test replaces it with one that checks, at each refresh,
    // that the values and the cost passed belong together.
    sa::Set_Viewer_Writer([&](std::string_view, std::span<const float> best, float best_cost) {
        EXPECT_EQ(bowl(best), best_cost);
        ++refreshes;
    });
    sa::SimAnneal_MultiConf_LocalOpt([&](std::span<const float> v, float& cost) { cost = bowl(v); }, c, mvs,
                                     Listing_Unit, std::nullopt, std::string_view("x.vsr"));
    // The hook holds references to bowl and refreshes, which die with this test, so it has to be
    // removed before they go out of scope.
    sa::Set_Viewer_Writer({});
    const std::string text = listing.text();
    const std::vector<std::string> polished = Lines_With(text, "dead, because it has been locally optimized");
    // All four configurations must be retired, either polished or dropped as equal to another.
    // Which way each one goes depends on the random path, so just the sum is fixed.
    EXPECT_EQ(polished.size() + Lines_With(text, "dead, because it is equal").size(), 4u) << text;
    EXPECT_GE(polished.size(), 1u);
    EXPECT_GE(refreshes, 1);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(bowl(mvs.State[m]), mvs.Cost[m]);
    // The bowl has its minimum, 0, at (1, -0.5), inside the limits. Annealing alone would hardly
    // get within 0.001; the local optimisation does.
    EXPECT_NEAR(mvs.Best_Conf[0], 1.0f, 1e-3f);
    EXPECT_NEAR(mvs.Best_Conf[1], -0.5f, 1e-3f);
    EXPECT_GT(mvs.Sigma[0], 0.0f);
    EXPECT_NE(text.find(" :: from configuration: "), std::string::npos);
}

// A log line holds NT and 31 reals; more parameters go on to further lines.
TEST(AnnealingMultiRun, LogLinesContinueBeyondTwentyNineParameters)
{
    bremtok_test::Work_Dir dir("annealing_multi_log");
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture listing(Listing_Unit);
    sa::SimAnn_Conditions_Type c = Conditions({"TEMPARM 1 0.9 2", "ALGOR_T 2 2 3 0 0.01", "SEEDVAL 2"});
    sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(35, 2, 0.0f, 1.0f, 0.1f);
    sa::SimAnneal_MultiConf([](std::span<const float> v, float& cost) { cost = v[0]; }, c, mvs, Listing_Unit,
                            std::string_view("wide"), std::nullopt);
    const std::vector<std::string> log = bremtok_test::Lines_Of(bremtok_test::Read_File("wide.anl"));
    // Two heading lines, then two temperatures with two lines each: 2 + 2 * 2 = 6.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1].size(), 54u + 26u * 17u);
    // The 31 reals are the temperature, the cost and the first 29 parameters, each ten wide after
    // the four columns of NT.
    EXPECT_EQ(log[2].size(), 4u + 31u * 10u);
    // The remaining 35 - 29 = 6 parameters go on to the next line, with blanks in place of NT.
    EXPECT_EQ(log[3].size(), 4u + 6u * 10u);
    EXPECT_EQ(log[3].substr(0, 4), "    ");
    EXPECT_EQ(log[4].substr(0, 4), "   2");
}

// Compares the console text, the listing and the log of a complete run with stored files. The seed
// is fixed, so any change in the order of random draws shows up here, even if the result stays
// good.
TEST(AnnealingMultiRun, GoldenListings)
{
    for (const Variant& variant : Variants) {
        bremtok_test::Work_Dir dir(std::string("annealing_multi_golden_") + variant.name);
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture listing(Listing_Unit);
        sa::SimAnn_Conditions_Type c = Conditions(
            {"COSTNAM Bowl", "TEMPARM 0.5 0.5 8", "ALGOR_T 1 3 10 2 0.01", "THRESHOLD 0.05", "SEEDVAL 31"});
        // Conditions, initial state, run and final state go to the same unit in this order, and
        // the golden listing holds all four parts.
        sa::List_SimAnn_Conditions(Listing_Unit, c);
        sa::SimAnn_MultiState_Vector_Type mvs = Multi_State(2, 3, -1.0f, 1.0f, 0.05f);
        sa::List_SimAnn_Multi_State(Listing_Unit, mvs, "INITIAL STATE");
        auto bowl = [](std::span<const float> v, float& cost) { cost = v[0] * v[0] + 2.0f * (v[1] - 0.5f) * (v[1] - 0.5f); };
        variant.run(bowl, c, mvs, Listing_Unit, std::string_view("golden"), std::nullopt);
        // The last argument adds the costs of the configurations, which have no meaning yet in the
        // initial listing.
        sa::List_SimAnn_Multi_State(Listing_Unit, mvs, "FINAL STATE", true);
        const std::string name = std::string("multi_run_") + variant.name;
        Expect_Golden(console.text(), name + "_console.txt");
        Expect_Golden(listing.text(), name + "_listing.txt");
        Expect_Golden(bremtok_test::Read_File("golden.anl"), name + "_log.txt");
    }
}

}  // namespace
