// The simulation of single-crystal intensities on the searches' structure factors: the thpp job's
// F^2, stored structure factors and extinction factors equal, beyond rounding, those of the full
// structure factors of the refinement, and phases that need the full ones keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/thpp_job.h"
#include "common/work_dir.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/integrated_intensities.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/reflections/integrated_structure_factors.h"
#include "refinement/engine/reflections/search_tables.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Path;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

TEST(XtalSimulation, SearchStructureFactorsGiveTheFullOnes)
{
    Work_Dir dir("xtal_simulation");
    Job_Model& m = bremtok_test::Thpp_Integrated_Job(Read_File(Fixture_Path("thpp.pcr")), 300);
    ASSERT_TRUE(Simulation_Uses_Search_Table(1, 1));
    {
        bremtok_test::Console_Capture quiet;
        Simulate_Xtal_Intensities(1);
    }
    const Integrated_Block b = Integrated_Phase_Block(1, 1);
    ASSERT_GT(b.last - b.first, 250);
    struct Slot {
        Real ff, asfa, bsfa, corr;
    };
    std::vector<Slot> fast;
    for (Integer r = b.last; r >= b.first; --r)
        fast.push_back({m.Reflections.FF(r, 1), m.Reflections.ASFA(r, 1), m.Reflections.BSFA(r, 1), m.Reflections.CORR(r, 1)});

    // The full structure factors of the refinement, slot by slot, with the pass's extinction.
    const Integrated_Phase_Args a = Integrated_Phase(1);
    const auto metric = Phase_Metric(1, 1);
    const Integer npar = m.Flags.N_Refined_Params;
    m.Flags.N_Refined_Params = 0;
    Real biggest = 0.0f;
    for (const Slot& s : fast) biggest = std::max(biggest, s.ff);
    ASSERT_GT(biggest, 0.0f);
    std::size_t i = 0;
    for (Integer r = b.last; r >= b.first; --r, ++i) {
        std::array<Integer, 3> ih{};
        const std::array<Real, 3> v = Slot_Vector(1, 1, r, &ih);
        const Real s2 = Metric_S2(metric, v);
        const Real F2 = Xtal_Reflection_F2(1, r, 1, a, ih, v, s2);
        m.Reflections.FF(r, 1) = F2;
        Extinction_Correction(1, r, 1, v, s2, m.Xtal.Phase_Lambda(1, 1));
        const Slot& f = fast[i];
        // Single-precision sums in another order: rounding relative to the largest terms.
        EXPECT_NEAR(f.ff, F2, 2e-5f * F2 + 1e-6f * biggest) << ih[0] << " " << ih[1] << " " << ih[2];
        const Real F = std::sqrt(std::max(F2, 0.0f)) + 1e-3f * std::sqrt(biggest);
        EXPECT_NEAR(f.asfa, m.Reflections.ASFA(r, 1), 2e-5f * F) << r;
        EXPECT_NEAR(f.bsfa, m.Reflections.BSFA(r, 1), 2e-5f * F) << r;
        EXPECT_NEAR(f.corr, m.Reflections.CORR(r, 1), 2e-6f) << r;
    }
    m.Flags.N_Refined_Params = npar;

    // The full structure factors stay where the fast ones would differ or have no room.
    m.Patterns.Fou(1) = 1;
    EXPECT_FALSE(Simulation_Uses_Search_Table(1, 1)) << "the Fourier lines need the phases";
    m.Patterns.Fou(1) = 0;
    const Integer sp = m.Scattering.Atom_Species(1, 1);
    m.Scattering.Atom_Species(1, 1) = 0;
    EXPECT_FALSE(Simulation_Uses_Search_Table(1, 1));
    m.Scattering.Atom_Species(1, 1) = sp;
    m.Phases.Irf(1, 1) = -4;
    EXPECT_FALSE(Simulation_Uses_Search_Table(1, 1)) << "stored parts";
    m.Phases.Irf(1, 1) = 4;
    m.Dimensions.MaxPOINT = (b.last - b.first + 1) * m.Phases.Nat(1) - 1;
    EXPECT_FALSE(Simulation_Uses_Search_Table(1, 1)) << "a table beyond MaxPOINT";
}
