// The calculation mode of each pattern: the phase modes, the base and uniform terms, and the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/calculation_modes.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// A case names the first three values and leaves the rest at defaults that mean no size, Str or
// strain model and a phase that contributes, so a longer initializer shows what it adds.
struct Phase_Case {
    int jbt, jtyp, npr;
    int size = 0, str = 0, strain = 0;
    bool contributes = true;
};

// Writes into pattern 1 only, so it suits jobs where that is the pattern under test.
void Set_Phase(Job_Model& m, int ph, const Phase_Case& c)
{
    m.Phases.Jbt(ph) = c.jbt;
    m.Phases.Jtyp(ph, 1) = c.jtyp;
    m.Phases.Npr(ph, 1) = c.npr;
    m.Phase_Params.Size_Model(ph) = c.size;
    m.Phases.Str(ph) = c.str;
    m.Phase_Params.Strain_Model(ph) = c.strain;
    m.Phases.Contributes(ph, 1) = c.contributes ? 1 : 0;
}

TEST(CalculationModes, PhaseModes)
{
    struct Case {
        Phase_Case phase;
        int uni, mode;
    };
    // With Jbt 0, Jtyp 0 and 2 give 5 and Jtyp 1 and 3 give 1. Uni 1, a size model, a strain model
    // or Str 1 moves 5 to 6 or 1 to 3: {0, 1, 7} is 1 with Uni 0 and 3 with Uni 1. With Jbt 4 the
    // sign of Jtyp does not matter, but with Jbt 0 a negative Jtyp gives 0.
    const Case cases[] = {
        {{4, 0, 7}, 0, 7},       {{4, 2, 7}, 0, 7},       {{4, -2, 7}, 0, 7},     {{4, 1, 7}, 0, 4},
        {{4, -1, 7}, 0, 4},      {{4, 3, 7}, 0, 4},       {{4, -3, 7}, 0, 4},     {{4, 4, 7}, 0, 0},
        {{-4, 0, 5}, 0, 0},      {{0, 0, 5}, 0, 5},       {{0, 2, 12}, 0, 5},     {{0, 0, 7}, 0, 5},
        {{0, 0, 7}, 1, 6},       {{0, 0, 6}, 0, 6},       {{0, 1, 7}, 0, 1},      {{0, 3, 5}, 0, 1},
        {{0, 1, 7}, 1, 3},       {{0, -1, 5}, 0, 0},      {{0, -2, 5}, 0, 0},     {{0, 4, 5}, 0, 0},
        {{2, 0, 5}, 0, 5},       {{-2, 1, 5}, 0, 1},      {{3, 1, 5}, 0, 1},      {{-3, 0, 7}, 0, 5},
        {{0, 0, 5, 1}, 0, 6},    {{0, 1, 5, 0, 1}, 0, 3}, {{0, 1, 5, 0, 0, 7}, 0, 3},
        {{1, 1, 7}, 0, 2},       {{-1, 0, 5}, 0, 2},      {{5, 1, 7}, 0, 0},      {{6, 0, 5}, 0, 0},
        {{10, 1, 7}, 0, 0},      {{-15, 1, 7}, 0, 0},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Uni(1) = k.uni;
        Set_Phase(m, 1, k.phase);
        EXPECT_EQ(Phase_Calculation_Mode(1, 1), k.mode)
            << "Jbt " << k.phase.jbt << " Jtyp " << k.phase.jtyp << " Npr " << k.phase.npr << " Uni " << k.uni;
    }
}

TEST(CalculationModes, PatternModes)
{
    struct Case {
        std::vector<Phase_Case> phases;
        int uni, mode;
    };
    // A mode is the sum of two terms: a base of 10 when the contributing phases all have Npr 7,
    // and a uniform term of 1 or 5 when they share that simple phase mode. So {0, 1, 7} gives 10 +
    // 1 = 11 and {0, 0, 7} gives 10 + 5 = 15. With Uni 1 the first has phase mode 3, which is not
    // a uniform term, and only 10 remains.
    const Case cases[] = {
        {{{0, 1, 7}}, 0, 11},
        {{{0, 1, 5}}, 0, 1},
        {{{0, 0, 5}}, 0, 5},
        {{{0, 0, 7}}, 0, 15},
        {{{0, 1, 7}}, 1, 10},              // not simple in time of flight: only the base
        {{{0, 0, 7, 2}}, 0, 10},           // a size model
        {{{0, 0, 5, 2}}, 0, 0},
        {{{0, 0, 5}, {0, 1, 5}}, 0, 0},    // X-ray and neutron phases: no uniform term
        {{{0, 1, 7}, {0, 3, 7}}, 0, 11},
        {{{0, 1, 7}, {0, 1, 5}}, 0, 1},    // not all TCH: no base
        {{{1, 1, 7}}, 0, 10},
        {{{-1, 1, 5}}, 0, 0},
        {{{0, 0, 5}, {1, 1, 7, 0, 0, 0, false}}, 0, 5},  // a phase that does not contribute plays no part
        {{{0, 0, 5, 0, 0, 0, false}}, 0, 10},            // no contributing phase
        {{{4, -1, 7}}, 0, 10},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job(1, static_cast<int>(k.phases.size()));
        m.Flags.Opt = true;
        m.Patterns.Uni(1) = k.uni;
        // Phases are numbered from 1 in the job and from 0 in the vector.
        for (std::size_t i = 0; i < k.phases.size(); ++i) Set_Phase(m, static_cast<int>(i) + 1, k.phases[i]);
        Run_Capture c;
        Set_Calculation_Modes();
        EXPECT_EQ(m.Patterns.Calc_Mode(1), k.mode) << "case with mode " << k.mode;
        // The listing pads the mode name to 15 characters, so the expected line adds the blanks
        // that the name does not fill.
        const std::string name(Calc_Mode_Names[static_cast<std::size_t>(k.mode)]);
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{" ", " => Optimizations for routine tasks applied:",
                         " => Calculation mode for patter#:   1  " + name + std::string(15 - name.size(), ' '), " "}));
    }
}

TEST(CalculationModes, WithoutOptEveryModeIsGeneral)
{
    Job_Model& m = Setup_Job(2);
    // Starts from a mode other than 0, so the zeros below show that the call overwrites old values
    // in every slot up to NPATT, not just in the two patterns in use.
    m.Patterns.Calc_Mode.fill(11);
    Run_Capture c;
    Set_Calculation_Modes();
    for (int p = 1; p <= NPATT; ++p) EXPECT_EQ(m.Patterns.Calc_Mode(p), 0);
    EXPECT_EQ(c.listing.text(), " \n => No optimization for routine tasks\n");
}

TEST(CalculationModes, EveryPatternListedAndUnusedPatternsCleared)
{
    Job_Model& m = Setup_Job(3, 1);
    m.Flags.Opt = true;
    // The patterns are made to differ in one setting each: pattern 2 becomes a neutron one through
    // Jtyp, pattern 3 gains the base term through Npr 7, and pattern 1 keeps the defaults.
    m.Phases.Jtyp(1, 2) = 1;
    m.Phases.Npr(1, 3) = 7;
    // Slot 50 lies beyond the three patterns in use and holds a stale mode that must be cleared
    // without being listed.
    m.Patterns.Calc_Mode(50) = 11;
    Run_Capture c;
    Set_Calculation_Modes();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" ", " => Optimizations for routine tasks applied:",
                     " => Calculation mode for patter#:   1  CM_XRAYS       ",
                     " => Calculation mode for patter#:   2  CM_NEUTRONS_N  ",
                     " => Calculation mode for patter#:   3  PV_XRAYS       ", " "}));
    EXPECT_EQ(m.Patterns.Calc_Mode(50), 0);
}

TEST(CalculationModes, NoPatternListsOnlyTheHeading)
{
    Job_Model& m = Setup_Job();
    m.Flags.Opt = true;
    // With no pattern the loop body of the listing is skipped, but the heading and the closing
    // blank line are still written.
    m.Flags.N_Patterns = 0;
    Run_Capture c;
    Set_Calculation_Modes();
    EXPECT_EQ(c.listing.text(), " \n => Optimizations for routine tasks applied:\n \n");
}

}  // namespace
