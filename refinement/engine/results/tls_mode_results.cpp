// The further parameters of a phase in the cycle results: TLS parameters of a rigid group or
// symmetry-mode amplitudes, kept within their bounds, listed, and small amplitudes marked.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

void List_Further_Parameters(Integer pattern, Integer v, const std::array<Real, MPAR + 1>& shift,
                             const std::array<Real, MPAR + 1>& sigma, const Cycle_Results_State& s)
{
    Job_Model& m = Job();
    const Integer furth = std::min<Integer>(m.Phases.Furth(v), N_Amplitude_Max);
    // Calls for patterns other than the first do nothing, so the bounds below are applied, and the
    // rows written, once per phase and not once per pattern.
    if (pattern != 1 || furth <= 0) return;
    const Phase_Atoms& at = m.Atoms;
    const Integer jbt = std::abs(m.Phases.Jbt(v));
    // Outside mode phases nuclear equals furth, which switches off both the magnetic bound and the
    // magnetic heading in the loop.
    const bool modes = jbt == 6;
    // Only mode phases have magnetic amplitudes, after their displacive ones.
    const Integer nuclear = modes ? std::clamp<Integer>(at.N_Amp(v), 0, furth) : furth;
    // The headings depend on the kind of phase, but the rows do not: any other jbt with further
    // parameters gets its rows without a heading.
    if (jbt == 4) {
        if (s.Listing)
            io::Write_Formatted(Listing_Unit, "(/,/,A,/,A)",
                                {" => TLS parameters ==>", "     Name            Value         Shift         Sigma"});
        if (s.Last)
            io::Write_Formatted(Summary_Unit, "(/,A,/,A)", {" => TLS parameters  ==>", "        Name               Value         Sigma"});
    } else if (modes) {
        if (s.Listing)
            io::Write_Formatted(Listing_Unit, "(/,/,A,/,A)",
                                {" => Amplitudes of symmetry modes ==>", "        Name             Value         Shift         Sigma"});
        if (s.Last)
            io::Write_Formatted(Summary_Unit, "(/,A,/,A)",
                                {" => Amplitudes of symmetry modes  ==>", "          Name            Value         Sigma"});
    }
    for (Integer i = 1; i <= furth; ++i) {
        const Integer slot = First_Amplitude_Slot - 1 + i;
        // A reference into the job model, so the clamping below changes the stored parameter and
        // not just the printed one.
        Real& value = m.Phase_Params.Phase_Par(v, slot, 1);
        // The bound changes the slot only; VALX keeps the shifted value.
        if (i <= nuclear && at.Max_Amplitude_Given(v)) {
            const Real a = at.Max_Amplitude(v);
            // With a bound of 0.5, a value of 0.62 becomes 0.5 and -0.7 becomes -0.5; anything
            // between stays as it is.
            value = std::min(a, std::max(-a, value));
        } else if (i > nuclear && at.Mag_Max_Amplitude_Given(v)) {
            const Real a = at.Mag_Max_Amplitude(v);
            value = std::min(a, std::max(-a, value));
        }
        // True once at most, just before the first magnetic row. Without magnetic amplitudes
        // nuclear equals furth and i never gets there; with no displacive ones it is true at i =
        // 1.
        if (i == nuclear + 1) {
            if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,A,/)", {" => Amplitudes of magnetic symmetry modes ==>"});
            if (s.Last) io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Amplitudes of magnetic symmetry modes ==>"});
        }
        const std::string name(modes ? at.Amp_Name(i, v).value : m.Phase_Params.Furth_Label(i, v).value);
        // Shift and sigma share the slot index of Phase_Par. The shift is listed as passed in, so
        // for a clamped value it is not the change that really took place.
        const Real d = shift[static_cast<std::size_t>(slot)], g = sigma[static_cast<std::size_t>(slot)];
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(4X,A,3F14.6)", {name, value, d, g});
        if (!s.Last) continue;
        const Real a = std::fabs(value);
        // Tests whether two sigmas exceed the amplitude: 0.02 with sigma 0.015 gives 1.5 and is
        // marked, with sigma 0.008 it gives 0.8 and is not. Amplitudes of 0.07 or more are never
        // marked, and the lower limit on a also keeps the division away from zero. TLS rows go
        // through the same test.
        const Real ratio = a > 1.0e-4f && a < 0.07f && g > 1.0e-4f ? 2.0f * g / a : 0.0f;
        io::Write_Formatted(Summary_Unit, "(5X,A,2F14.6,A)",
                            {name, value, g, ratio > 1.0f ? " => Amplitude candidate to be nullified" : ""});
    }
    if (s.Last) io::Write_Formatted(Summary_Unit, "(/,A)", {" "});
}

}  // namespace bremtok::engine
