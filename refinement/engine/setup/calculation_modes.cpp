// The choice of the calculation mode of each pattern from its contributing phases.
#include "refinement/engine/setup/calculation_modes.h"

#include "halvane/base/fixed_text.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

using namespace setup_lines;

namespace {

// No size or strain model and a pseudo-Voigt profile the fast routines handle.
bool Simple_Profile(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    if (m.Phase_Params.Size_Model(ph) != 0 || m.Phases.Str(ph) != 0 || m.Phase_Params.Strain_Model(ph) != 0) return false;
    const Integer npr = m.Phases.Npr(ph, p);
    // Profile 7 qualifies only while the pattern's Uni is 0; 5 and 12 do not depend on it.
    return npr == 5 || npr == 12 || (npr == 7 && m.Patterns.Uni(p) == 0);
}

}  // namespace

// Returns the mode of one phase, with 0 for a combination that has none. Set_Calculation_Modes
// acts only on modes 1 and 5, those of a simple profile; the others count as not uniform.
Integer Phase_Calculation_Mode(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer jbt = m.Phases.Jbt(ph);
    const Integer jtyp = m.Phases.Jtyp(ph, p);
    if (jbt == 4) {
        if (Abs_Is(jtyp, 0) || Abs_Is(jtyp, 2)) return 7;
        if (Abs_Is(jtyp, 1) || Abs_Is(jtyp, 3)) return 4;
        return 0;
    }
    if (jbt == 0 || Abs_Is(jbt, 2) || Abs_Is(jbt, 3)) {
        const bool simple = Simple_Profile(ph, p);
        if (jtyp == 0 || jtyp == 2) return simple ? 5 : 6;
        if (jtyp == 1 || jtyp == 3) return simple ? 1 : 3;
        return 0;
    }
    if (Abs_Is(jbt, 1)) return 2;
    return 0;
}

void Set_Calculation_Modes()
{
    Job_Model& m = Job();
    Line(Listing_Unit, " ");
    // Done before the Opt test, so every pattern is left at mode 0 when optimization is off.
    m.Patterns.Calc_Mode.fill(0);
    if (!m.Flags.Opt) {
        Line(Listing_Unit, " => No optimization for routine tasks");
        return;
    }
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        bool all_tch = true, all_neutron = true, all_xray = true, any = false;
        for (Integer ph = 1; ph <= m.Flags.Nph; ++ph) {
            // A phase absent from the pattern must not spoil the uniformity tests.
            if (m.Phases.Contributes(ph, p) == 0) continue;
            any = true;
            const Integer mode = Phase_Calculation_Mode(ph, p);
            all_tch = all_tch && m.Phases.Npr(ph, p) == 7;
            all_neutron = all_neutron && mode == 1;
            all_xray = all_xray && mode == 5;
        }
        const Integer base = all_tch ? 10 : 0;
        const Integer uniform = !any ? 0 : all_neutron ? 1 : all_xray ? 5 : 0;
        // The two parts add up: phases all with Npr 7 and mode 5 give 15, and a mix of modes 1 and
        // 3 with Npr 7 gives 10. With differing profiles but mode 1 throughout, the result is 1.
        m.Patterns.Calc_Mode(p) = base + uniform;
    }
    Line(Listing_Unit, " => Optimizations for routine tasks applied:");
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        // The mode is used directly as an index, so the name table must reach entry 15, the
        // largest sum formed above.
        const std::size_t mode = static_cast<std::size_t>(m.Patterns.Calc_Mode(p));
        Write(Listing_Unit, "(a,i3,a,a)",
              {" => Calculation mode for patter#: ", p, "  ", halvane::text::Pad(Calc_Mode_Names[mode], 15)});
    }
    Line(Listing_Unit, " ");
}

}  // namespace bremtok::engine
