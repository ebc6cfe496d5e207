// Time-of-flight banks and an energy-dispersive pattern simulated outside the engine
// (closed-form convolutions in numpy and scipy, Poisson counts:
// scripts/make_tof_bank_simulation.py), refined back from perturbed
// parameters by the real cycles: every parameter returns to its true value within three
// standard deviations and chi2 to about 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "common/cw_refinement.h"
#include "engine/profile_checks.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

std::array<int, 3> Sorted_Indices(int h, int k, int l)
{
    std::array<int, 3> a{std::abs(h), std::abs(k), std::abs(l)};
    std::sort(a.begin(), a.end());
    return a;
}

// The globals, slots, range, background position and cubic cell of a simulation's rows.
template <class Rows>
void Take_Bank(const Rows& rows, const std::vector<std::string>& tags, CW_Description& s)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& v = rows[r];
        if (tags[r] == "G") s.globals.push_back({static_cast<int>(v[0]), static_cast<float>(v[1])});
        if (tags[r] == "S") s.slots.push_back({static_cast<int>(v[0]), static_cast<float>(v[1])});
        if (tags[r] == "X") {
            s.thmin = static_cast<float>(v[0]);
            s.step = static_cast<float>(v[1]);
            s.thmax = static_cast<float>(v[0] + v[1] * (v[2] - 1));
            s.bkpos = static_cast<float>(v[3]);
            const float a = static_cast<float>(v[4]);
            s.cell = {a, a, a, 90.0f, 90.0f, 90.0f};
        }
    }
}

void Refine_Simulation(const std::string& fixture, int uni, int code, std::vector<CW_Parameter> refined)
{
    SCOPED_TRACE(fixture);
    Console_Capture quiet;
    std::vector<std::string> tags;
    const auto rows = Fixture_Rows(fixture, &tags);
    CW_Description s;
    s.uni = uni;
    s.job = uni == 1 ? 1 : 0;
    s.iwg = 1;  // weights from the calculated counts: those of the observed ones pull the background down
    s.group = "F m -3 m";
    s.jbt = 2;
    s.npr = code;
    s.wdt = uni == 1 ? 20.0f : 200.0f;  // the Lorentzian tails of the energy peaks reach far
    s.slots = {{1, 1.0f}};
    std::map<std::array<int, 3>, double> intensity;
    std::vector<float> counts;
    Take_Bank(rows, tags, s);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& v = rows[r];
        if (tags[r] == "R") intensity[Sorted_Indices(int(v[0]), int(v[1]), int(v[2]))] = v[3];
        if (tags[r] == "P") counts.push_back(static_cast<float>(v[1]));
    }
    s.refined = std::move(refined);
    Job_Model& m = Build_CW_Job(s);
    ASSERT_EQ(static_cast<std::size_t>(m.Patterns.NPTS(1)), counts.size());
    m.Patterns.Cnt_Factor(1) = 1.0f;
    // The phase's intensities are the simulation's: F^2 held by profile matching.
    int matched = 0;
    for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k) {
        const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(k, 1));
        const auto it = intensity.find(Sorted_Indices(f.h, f.k, f.l));
        m.Reflections.FF(k, 1) = it == intensity.end() ? 0.0f : static_cast<float>(it->second) / m.Reflections.REFS(k, 3, 1);
        if (it != intensity.end() && m.Reflections.REFS(k, 2, 1) > s.thmin) ++matched;
    }
    ASSERT_GE(matched, uni == 1 ? 15 : 8);  // every reflection of the simulation inside the range
    for (int i = 1; i <= m.Patterns.NPTS(1); ++i) m.Points.Y(i, 1) = counts[static_cast<std::size_t>(i - 1)];
    Order_Reflections(1, m.Patterns.NPTS(1));

    std::vector<float> truth, moves;
    for (const CW_Parameter& p : s.refined) {
        const float v = Place_Value(p.places[0]);
        truth.push_back(v);
        moves.push_back(p.name == "Cell" ? 2e-4f * v : p.name == "Zero" ? (uni == 1 ? -2.0f : -0.02f) : 0.1f * v);
    }
    for (std::size_t q = 0; q < s.refined.size(); ++q) Shift_Parameter(s.refined[q], moves[q]);

    Expect_Refined_Back(s, Run_Test_Refinement(s), truth, moves);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_NEAR(m.Refined.Global_Chi2, 1.0f, 0.1f);
}

CW_Parameter Cubic_Cell()
{
    return {"Cell", {{CW_Place::Cell, 1}, {CW_Place::Cell, 2}, {CW_Place::Cell, 3}}, 0.0f};
}

}  // namespace

TEST(TOFRefinement, BackToBackBankRefinedBackToItsTruth)
{
    Refine_Simulation("tof_bank_9.txt", 1, 9, {Slot_Param("Scale", 1, 0), Cubic_Cell(), Global_Param("Zero", 1, 0), Slot_Param("Sig-1", 4, 0),
                    Slot_Param("Sig-0", 5, 0), Slot_Param("Alpha1", 36, 0), Slot_Param("Beta0", 35, 0),
                    Slot_Param("Beta1", 37, 0), Global_Param("Bck_0", 14, 0), Global_Param("Bck_1", 15, 0)});
}

TEST(TOFRefinement, IkedaCarpenterBankRefinedBackToItsTruth)
{
    Refine_Simulation("tof_bank_13.txt", 1, 13, {Slot_Param("Scale", 1, 0), Cubic_Cell(), Global_Param("Zero", 1, 0), Slot_Param("Sig-1", 4, 0),
                     Slot_Param("Sig-0", 5, 0), Slot_Param("Alpha0", 14, 0), Slot_Param("Alpha1", 36, 0),
                     Slot_Param("Beta0", 35, 0), Slot_Param("Kappa", 37, 0), Global_Param("Bck_0", 14, 0),
                     Global_Param("Bck_1", 15, 0)});
}

TEST(EnergyRefinement, PseudoVoigtPatternRefinedBackToItsTruth)
{
    Refine_Simulation("energy_pattern_5.txt", 2, 5,
                      {Slot_Param("Scale", 1, 0), Cubic_Cell(), Global_Param("Zero", 1, 0), Slot_Param("V", 4, 0),
                       Slot_Param("W", 5, 0), Slot_Param("X", 15, 0), Slot_Param("Shape1", 17, 0),
                       Global_Param("Bck_0", 14, 0), Global_Param("Bck_1", 15, 0)});
}

// A hexagonal cell on a back-to-back bank: the zinc-oxide pattern calculated by the engine itself
// with Poisson counts, refined from a and c moved off (a and b under one parameter): both come
// back within three deviations, b stays equal to a and gamma at 120.
TEST(TOFRefinement, HexagonalCellComesBackInItsMetric)
{
    Console_Capture quiet;
    // The bank of the simulation: its conversion, widths, rates, range and background.
    CW_Description s;
    std::vector<std::string> tags;
    Take_Bank(Fixture_Rows("tof_bank_9.txt", &tags), tags, s);
    s.uni = 1;
    s.job = 1;
    s.iwg = 1;
    s.npr = 9;
    s.wdt = 20.0f;
    s.group = "P 63 m c";
    s.cell = {3.2498f, 3.2498f, 5.2066f, 90.0f, 90.0f, 120.0f};
    s.atoms = {{"Zn", "ZN", {1.0f / 3.0f, 2.0f / 3.0f, 0.0f, 0.6f, 1.0f / 6.0f}, {}},
               {"O", "O", {1.0f / 3.0f, 2.0f / 3.0f, 0.3819f, 0.7f, 1.0f / 6.0f}, {}}};
    s.slots.push_back({1, 1.0f});
    s.refined = {Slot_Param("Scale", 1, 0), {"Cell_a", {{CW_Place::Cell, 1}, {CW_Place::Cell, 2}}, 0.0f},
                 Cell_Param("Cell_c", 3, 0)};
    Job_Model& m = Build_CW_Job(s);
    Order_Reflections(1, m.Patterns.NPTS(1));

    // Peaks of about 20,000 counts over the background of 50.
    std::vector<float> total;
    Calculate_CW_Pattern(&total);
    const float top = *std::max_element(total.begin(), total.end()) - 50.0f;
    ASSERT_GT(top, 0.0f);
    m.Phase_Params.Phase_Par(1, 1, 1) *= 2.0e4f / top;
    Calculate_CW_Pattern(&total);
    std::mt19937 random(11u);
    for (int i = 1; i <= m.Patterns.NPTS(1); ++i) {
        std::poisson_distribution<int> counts(static_cast<double>(total[static_cast<std::size_t>(i - 1)]));
        m.Points.Y(i, 1) = static_cast<float>(counts(random));
    }
    std::vector<float> truth, moves;
    for (const CW_Parameter& p : s.refined) {
        truth.push_back(Place_Value(p.places[0]));
        moves.push_back(-(p.name == "Scale" ? 0.05f : 2e-4f) * truth.back());  // below: the first shifts are positive
    }
    for (std::size_t q = 0; q < s.refined.size(); ++q) Shift_Parameter(s.refined[q], moves[q]);

    Expect_Refined_Back(s, Run_Test_Refinement(s), truth, moves);
    EXPECT_EQ(m.Phase_Params.Cell_Pattern(2, 1, 1), m.Phase_Params.Cell_Pattern(1, 1, 1));
    EXPECT_EQ(m.Phase_Params.Cell_Pattern(6, 1, 1), 120.0f);
    EXPECT_NEAR(m.Refined.Global_Chi2, 1.0f, 0.1f);
}
