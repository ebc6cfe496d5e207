// Simulate_Flipping_Ratios: the calculated values of the integrated phases without derivatives,
// and the observed over the calculated sums of the observed groups (the set-up's scale estimate).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "refinement/engine/job/irefs.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/flipping_ratios.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/reflections/integrated_structure_factors.h"
#include "refinement/engine/reflections/preferred_orientation.h"

namespace bremtok::engine {

// Calculates every reflection of the integrated phases without derivatives, leaving F^2 in FF and
// the correction in CORR, and returns each phase's observed over calculated sum. It sets the job's
// count of refined parameters to zero for the duration and puts it back at the end, so no return
// may be added in between. Within a phase the reflections run from the last slot to the first, and
// their scaled values gather in H until Classify_Group_Step closes the group.
void Simulate_Flipping_Ratios(Integer n, Table<Real, 1>& ratio)
{
    Job_Model& m = Job();
    // The searches start from the control file's scales (and fit them when Nscalef is set).
    if (const Integer cry = std::abs(m.Flags.Cry); cry == 2 || cry == 3) {
        ratio.fill(1.0f);
        return;
    }
    Pattern_Reflections& rf = m.Reflections;
    // No derivatives: the structure factors form none when no parameter is refined.
    const Integer npar = m.Flags.N_Refined_Params;
    m.Flags.N_Refined_Params = 0;
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) {
        // A skipped phase keeps whatever the caller had in its ratio entry. When Cry is 4 no phase
        // is skipped.
        if (std::abs(m.Phases.Irf(p, n)) != 4 && m.Flags.Cry != 4) continue;
        const bool flipping = std::abs(m.Phases.Jbt(p)) == 10 && m.Xtal.Phase_itypd(p, n) == 2;
        const Integrated_Block b = Integrated_Phase_Block(n, p);
        const Quadratic_Form M = Metric_Form(p, n);
        const Integrated_Phase_Args a = Integrated_Phase(p);
        const bool own_lambda = m.Phases.Jtyp(p, n) == -1;
        const bool grouping = Integrated_Grouping(n, p);
        const bool half = Half_Lambda_Active(n, p);
        Integer partners = 0;
        Real sum_obs = 0.0f, sum_calc = 0.0f, H = 0.0f;
        // Partner slots are numbered by a counter that advances along this loop, so their
        // assignment depends on the downward order.
        for (Integer r = b.last; r >= b.first; --r) {
            const Irefs_Fields f = Unpack_Irefs(rf.IREFS(r, n));
            const std::array<Integer, 3> ih{f.h, f.k, f.l};
            std::array<Real, 3> hr{static_cast<Real>(f.h), static_cast<Real>(f.k), static_cast<Real>(f.l)};
            const Integer ivk = rf.IHKL(r, n);
            if (ivk >= 1 && ivk <= std::min<Integer>(m.Phases.Nvk(p), N_EQ))
                for (int c = 0; c < 3; ++c) hr[static_cast<std::size_t>(c)] += m.Phases.Kvec(p, ivk, c + 1);
            // A quarter of 1/d^2, that is (sin theta/lambda)^2. The off-diagonal entries of M are
            // used once each, with no factor 2 added here.
            const Real s2 = 0.25f * (M[0][0] * hr[0] * hr[0] + M[1][1] * hr[1] * hr[1] + M[2][2] * hr[2] * hr[2] +
                                     M[1][2] * hr[1] * hr[2] + M[0][2] * hr[0] * hr[2] + M[0][1] * hr[0] * hr[1]);
            const Real lambda = own_lambda ? rf.REFS(r, 5, n) : m.Xtal.Phase_Lambda(p, n);
            Real w = 0.0f;
            // A zero ICOD keeps the reflection out of the calculated sum: w stays 0, and FF and
            // CORR get neutral values.
            if (rf.ICOD(r, n) == 0) {
                rf.FF(r, n) = 0.0f;
                rf.CORR(r, n) = 1.0f;
            } else {
                rf.FF(r, n) = Xtal_Reflection_F2(n, r, p, a, ih, hr, s2);
                if (flipping) {
                    rf.CORR(r, n) = 1.0f;
                    if (m.Flags.Cry == 4) rf.FOBS(r, n) = rf.FF(r, n);
                    w = 1.0f;
                } else {
                    w = m.Phase_Params.Phase_Par(p, Scale_Slot(rf.ICOD(r, n)), n);
                    Extinction_Correction(n, r, p, hr, s2, lambda);
                }
            }
            // The lambda/2 partner: the agreement factors read its value; it joins no sum here.
            if (half && Partner_Set(r, n) != 0) {
                const Integer j = Half_Lambda_Partner_Slot(n, p, ++partners);
                Prepare_Half_Lambda_Partner(n, p, r, j, ih, s2);
                const std::array<Integer, 3> ih2{2 * ih[0], 2 * ih[1], 2 * ih[2]};
                const std::array<Real, 3> hr2{2.0f * hr[0], 2.0f * hr[1], 2.0f * hr[2]};
                // Doubled indices give four times s2, and with half the wavelength sin theta is
                // unchanged, so the partner lies at the angle of its parent.
                rf.FF(j, n) = Xtal_Reflection_F2(n, j, p, a, ih2, hr2, 4.0f * s2);
                Extinction_Correction(n, j, p, hr2, 4.0f * s2, 0.5f * lambda);
            }
            H += w * rf.FF(r, n) * rf.CORR(r, n);
            switch (Classify_Group_Step(rf.FOBS(r, n), rf.SIGM(r, n), m.Phases.RMub(p, n), grouping)) {
                case Group_Step::Member: break;
                case Group_Step::Observed:
                    // A group with values 10, 15 and 20 whose last reflection is observed at 90
                    // adds 90 and 45, which alone would give a ratio of 2. H restarts after a
                    // dropped group as well, so its values cannot leak into the next one.
                    sum_obs += rf.FOBS(r, n);
                    sum_calc += H;
                    H = 0.0f;
                    break;
                case Group_Step::Dropped: H = 0.0f; break;
            }
        }
        ratio(p) = sum_calc > 0.0f ? sum_obs / sum_calc : 0.0f;
    }
    m.Flags.N_Refined_Params = npar;
    Report_Extinction_Warning();
}

}  // namespace bremtok::engine
