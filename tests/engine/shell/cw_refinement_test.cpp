// A simulated rock-salt pattern with Poisson counts, refined back from perturbed parameters by
// the real cycles: every parameter returns to its true value within three standard deviations
// and chi2 to about 1.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "common/cw_refinement.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

CW_Parameter Cubic_Cell(float step)
{
    return {"Cell", {{CW_Place::Cell, 1}, {CW_Place::Cell, 2}, {CW_Place::Cell, 3}}, step};
}

// Rock salt, Cu Ka1, 20 to 110 degrees.
CW_Description Rock_Salt(int npr)
{
    CW_Description s;
    s.group = "F m -3 m";
    s.cell = {5.6402f, 5.6402f, 5.6402f, 90.0f, 90.0f, 90.0f};
    s.atoms = {{"Na", "NA", {0.0f, 0.0f, 0.0f, 1.2f, 1.0f / 48.0f}, {}},
               {"Cl", "CL", {0.5f, 0.5f, 0.5f, 0.9f, 1.0f / 48.0f}, {}}};
    s.thmin = 20.0f;
    s.thmax = 110.0f;
    s.step = 0.02f;
    s.npr = npr;
    s.wdt = 20.0f;
    s.bkpos = 60.0f;
    s.globals = {{1, 0.02f}, {14, 50.0f}, {15, -5.0f}};
    s.slots = {{1, 2.0e-3f}, {3, 0.01f}, {4, -0.005f}, {5, 0.006f}, {17, 0.4f}, {15, 0.02f}, {16, 0.03f}};
    s.refined = {Slot_Param("Scale", 1, 0.0f),   Cubic_Cell(0.0f),        Global_Param("Zero", 1, 0.0f),
                 Slot_Param("U", 3, 0.0f),       Slot_Param("V", 4, 0.0f), Slot_Param("W", 5, 0.0f),
                 Atom_Param("Na_B", 1, 4, 0.0f), Atom_Param("Cl_B", 2, 4, 0.0f), Global_Param("Bck_0", 14, 0.0f),
                 Global_Param("Bck_1", 15, 0.0f)};
    if (npr == 5) s.refined.push_back(Slot_Param("EtaPV", 17, 0.0f));
    if (npr == 7) {
        s.refined.push_back(Slot_Param("X", 15, 0.0f));
        s.refined.push_back(Slot_Param("Y", 16, 0.0f));
    }
    s.max_overl = 64;
    return s;
}

// Moves of the starting model away from the truth, parameter by parameter.
std::vector<float> Perturbations(const CW_Description& s)
{
    std::vector<float> d;
    for (const CW_Parameter& p : s.refined) {
        const float v = Place_Value(p.places[0]);
        if (p.name == "Cell") d.push_back(3e-4f * v);  // peaks about 0.02 degrees off
        else if (p.name == "Zero") d.push_back(-0.03f);
        else if (p.name == "V") d.push_back(0.003f);
        else d.push_back(0.15f * v);
    }
    return d;
}

void Refine_Back(int npr)
{
    SCOPED_TRACE("profile code " + std::to_string(npr));
    Console_Capture quiet;
    const CW_Description desc = Rock_Salt(npr);
    Job_Model& m = Build_CW_Job(desc);
    Order_Reflections(1, m.Patterns.NPTS(1));
    std::vector<float> truth;
    for (const CW_Parameter& p : desc.refined) truth.push_back(Place_Value(p.places[0]));

    // Counts drawn from the true pattern, with its variance: weights from the counts themselves
    // would pull the background down by about one count.
    std::vector<float> total;
    Calculate_CW_Pattern(&total);
    std::mt19937 random(7u);
    const int npts = m.Patterns.NPTS(1);
    float highest = 0.0f;
    for (int i = 1; i <= npts; ++i) {
        std::poisson_distribution<int> counts(static_cast<double>(total[static_cast<std::size_t>(i - 1)]));
        const float y = static_cast<float>(counts(random));
        m.Points.Y(i, 1) = y;
        m.Points.VAR(i, 1) = total[static_cast<std::size_t>(i - 1)];
        highest = std::max(highest, y);
    }
    ASSERT_GT(highest, 5000.0f);  // peaks well above the background of 50

    const std::vector<float> moves = Perturbations(desc);
    for (std::size_t q = 0; q < desc.refined.size(); ++q) Shift_Parameter(desc.refined[q], moves[q]);

    Expect_Refined_Back(desc, Run_Test_Refinement(desc), truth, moves);
    if (::testing::Test::HasFatalFailure()) return;
    // chi2 of the last cycle, at the converged model: its spread over 4,500 points is 0.02.
    EXPECT_NEAR(m.Refined.Global_Chi2, 1.0f, 0.08f);
}

}  // namespace

TEST(CWRefinement, PseudoVoigtPatternRefinedBackToItsTruth) { Refine_Back(5); }

TEST(CWRefinement, ThompsonCoxHastingsPatternRefinedBackToItsTruth) { Refine_Back(7); }
