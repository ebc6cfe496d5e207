/*
 * Finds the block of integrated reflections that belongs to a phase and supplies the sums, scale
 * references and refusals a search needs before it trusts the phase's costs. Phase_Slot_Range
 * comes first, since its bounds limit the slots given to Observed_Sum, and that sum is what
 * Refuse_Unsearchable_Phase tests. All of it works on the shared job model, and each refusal ends
 * in Error_Stop.
 */
#include "refinement/engine/searches/search_phase.h"

#include <algorithm>
#include <cstdlib>

#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace io = halvane::io;

// The blocks are stacked downwards from MaxREFLX. With MaxREFLX 1000 and counts of 100 and 50,
// phase 1 owns slots 901 to 1000 and phase 2 owns 851 to 900.
Phase_Slots Phase_Slot_Range(Integer pattern, Integer phase)
{
    const Job_Model& m = Job();
    Integer cum = 0;
    for (Integer q = 1; q <= phase; ++q) cum += std::max<Integer>(m.Reflections.Nref_Xtal(q, pattern), 0);
    Phase_Slots s;
    s.count = std::max<Integer>(m.Reflections.Nref_Xtal(phase, pattern), 0);
    // Held at zero so that lowest cannot fall under 1. An empty phase gets lowest = last + 1, and
    // a loop over its slots does nothing.
    const Integer below = std::max<Integer>(0, m.Dimensions.MaxREFLX - cum);
    s.last = s.count + below;
    s.lowest = below + 1;
    return s;
}

Real Observed_Sum(Integer pattern, Integer phase, Integer first, Integer last)
{
    const Job_Model& m = Job();
    const Real rmub = m.Phases.RMub(phase, pattern);
    Real sum = 0.0f;
    for (Integer r = last; r >= first; --r) {
        const Real f = m.Reflections.FOBS(r, pattern);
        // The second test matters when Rmub is zero, because a zero intensity would then pass the
        // first.
        if (f >= rmub * m.Reflections.SIGM(r, pattern) && f > 0.0f) sum += f;
    }
    return sum;
}

Real& Scale_Factor(Integer pattern, Integer phase, Integer n)
{
    // An n outside 1 to 6 takes the nearest end: 0 reads slot 1 and 9 reads slot 12.
    static constexpr Integer slot[6] = {1, 2, 3, 4, 5, 12};
    return Job().Phase_Params.Phase_Par(phase, slot[std::clamp<Integer>(n, 1, 6) - 1], pattern);
}

void Store_Magnetic_Intensity(Integer pattern, Integer r, Real f2)
{
    Magnetic_F2(r, pattern) = f2;
}

bool Searchable_Kind(Integer jbt)
{
    // Kind 4 is the one nonzero kind tested with its sign, so -4 is refused.
    const Integer a = std::abs(jbt);
    return jbt == 0 || a == 1 || jbt == 4 || a == 5 || a == 6 || a == 10;
}

void To_Unit(int unit, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    if (io::Is_Unit_Open(unit)) io::Write_Formatted(unit, format, items);
}

void Refuse_Unsearchable_Phase(Integer pattern, Integer phase, Real observed_sum)
{
    const Job_Model& m = Job();
    const std::string which = io::Format("(a,i3,a,i3)", {" phase", phase, " of pattern", pattern});
    if (!Searchable_Kind(m.Phases.Jbt(phase)))
        Error_Stop(" => The searches cannot compute the intensities of" + which +
                       io::Format("(a,i4,a)", {" (Jbt", m.Phases.Jbt(phase), ")"}),
                   true);
    if (m.Phases.Jbt(phase) == 10 || m.Phases.Jbt(phase) == -10)
        if (m.Xtal.Phase_itypd(phase, pattern) == 2)
            Error_Stop(" => Flipping-ratio data cannot be searched in this version of the program:" + which, true);
    if (observed_sum <= 0.0f)
        Error_Stop(" => No observed intensity of" + which +
                       " passes the Rmub test: the search has nothing to compare configurations with",
                   true);
}

void Refuse_Zero_Calculated_Sum(Integer phase, Real calculated_sum)
{
    // Written as a test for a positive sum, so a NaN is refused too.
    if (calculated_sum > 0.0f) return;
    Error_Stop(io::Format("(a,i3,a)", {" => The calculated intensities of phase", phase,
                                       " sum to zero: the scale of the search cannot be fitted"}),
               true);
}

}  // namespace bremtok::engine
