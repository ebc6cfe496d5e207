// Conversion of the limits of refined cell parameters into limits of the metric coefficients.
#include "refinement/engine/setup/cell_limits.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace cells = halvane::cells;
using namespace setup_lines;

namespace {

// Rewrites the limits a user gives for cell lengths and angles as limits of the reciprocal metric
// coefficients that are refined. For each active pattern and phase, Convert_Cell_Limits builds one
// cell from the lower limits and one from the upper, reads the coefficients of both and stores
// them in VLIM1 and VLIM2 in place of the user's pair. Since the tables are overwritten, a set of
// converted parameter numbers guards against treating a metric value as a length.
// List_Converted_Cell_Limits prints whatever the tables hold, so it belongs after the conversion.
bool Limit_Index_Fits(const Table<Real, 1>& t, Integer k) { return t.allocated() && k >= 1 && k <= t.upper(1); }

// The metric coefficient of slot s (6 to 11) of a cell.
Real Coefficient(const cells::Cell_Type& c, Integer s)
{
    const auto& g = c.GR;
    switch (s) {
        case 6: return g[0][0];
        case 7: return g[1][1];
        case 8: return g[2][2];
        // The mixed terms are doubled because the symmetric off-diagonal element occurs twice in
        // the quadratic form of hkl; slot 9 goes with kl, 10 with hl and 11 with hk.
        case 9: return 2.0f * g[1][2];
        case 10: return 2.0f * g[0][2];
        default: return 2.0f * g[0][1];
    }
}

bool Build(const std::array<Real, 6>& p, cells::Cell_Type& c, Integer ph)
{
    cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c, "A");
    // Cell_Error is state shared by the cell module, so it is read directly after the call that
    // sets it.
    if (!cells::Cell_Error) return true;
    Set_Pcr_Error({" => The limits of the cell parameters of phase" + I_Text(ph, "(i3)") + " give no cell:" +
                       halvane::io::Format("(3f10.4,3f9.3)", {p[0], p[1], p[2], p[3], p[4], p[5]}),
                   " =>" + std::string(cells::Cell_Error_Message.trimmed())});
    return false;
}

}  // namespace

bool Convert_Cell_Limits()
{
    Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    Refined_Parameters& r = m.Refined;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    bool changed = false;
    if (f.Nre <= 0 || !r.ILI.allocated()) return false;
    const Integer nre = std::min<Integer>(f.Nre, static_cast<Integer>(r.ILI.upper(1)));
    std::set<Integer> converted;
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        if (f.Pattern_Flag(p) == 0) continue;
        for (Integer ph = 1; ph <= f.Nph; ++ph) {
            std::array<Real, 6> low{}, high{};
            // Both cells start from the current values, so a slot without limits contributes the
            // same value to each.
            for (Integer i = 1; i <= 6; ++i) low[i - 1] = high[i - 1] = pp.Cell_Pattern(i, ph, p);
            std::array<Integer, 6> limited{};  // parameter number of each limited slot, 0 when none
            for (Integer k = 1; k <= nre; ++k) {
                const Integer n = r.ILI(k);
                // A parameter converted for an earlier pattern or phase is passed over, as its
                // VLIM pair now holds metric coefficients and would give a nonsensical cell.
                if (n < 1 || converted.count(n) || !Limit_Index_Fits(r.VLIM1, n) || !Limit_Index_Fits(r.VLIM2, n))
                    continue;
                // The loop does not stop at the first match, because one parameter can drive
                // several slots, such as a, b and c of a cubic cell.
                for (Integer s = 6; s <= 11; ++s) {
                    if (pp.Phase_Par_Number(ph, s, p) != n) continue;
                    low[s - 6] = r.VLIM1(n);
                    high[s - 6] = r.VLIM2(n);
                    limited[s - 6] = n;
                }
            }
            if (std::all_of(limited.begin(), limited.end(), [](Integer n) { return n == 0; })) continue;
            cells::Cell_Type from_low, from_high;
            // Both cells are built before any limit of this phase is touched. On a refusal its
            // limits stay as read, while earlier phases stay converted, which is why changed is
            // returned and not false.
            if (!Build(low, from_low, ph) || !Build(high, from_high, ph)) return changed;
            for (Integer s = 6; s <= 11; ++s) {
                const Integer n = limited[s - 6];
                if (n == 0) continue;
                // The user's pair is saved for each limited slot, including those that share a
                // parameter already converted in this loop.
                m.Phases.Saved_Cell_Limits(1, s - 5, ph) = low[s - 6];
                m.Phases.Saved_Cell_Limits(2, s - 5, ph) = high[s - 6];
                // Only the first slot of a shared parameter sets the metric limits; insert reports
                // false for the others.
                if (converted.insert(n).second) {
                    const Real a = Coefficient(from_high, s), b = Coefficient(from_low, s);
                    // A longer axis has a smaller reciprocal one, so the order turns round: in an
                    // orthogonal cell, a from 4 to 5 gives 1/25 = 0.04 as lower and 1/16 = 0.0625
                    // as upper limit.
                    r.VLIM1(n) = std::min(a, b);
                    r.VLIM2(n) = std::max(a, b);
                }
                changed = true;
            }
        }
    }
    return changed;
}

void List_Converted_Cell_Limits()
{
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    const Refined_Parameters& r = m.Refined;
    if (f.Nre <= 0 || !r.ILI.allocated()) return;
    const Integer nre = std::min<Integer>(f.Nre, static_cast<Integer>(r.ILI.upper(1)));
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        if (f.Pattern_Flag(p) == 0) continue;
        for (Integer ph = 1; ph <= f.Nph; ++ph)
            for (Integer k = 1; k <= nre; ++k)
                for (Integer s = 6; s <= 11; ++s) {
                    const Integer n = r.ILI(k);
                    // The match is by parameter number, so a parameter shared by several slots,
                    // phases or patterns is printed once for each of them.
                    if (n < 1 || n != m.Phase_Params.Phase_Par_Number(ph, s, p)) continue;
                    if (!Limit_Index_Fits(r.VLIM1, n) || !Limit_Index_Fits(r.VLIM2, n)) continue;
                    Write(Listing_Unit, "(a,i4,a,2f12.5)",
                          {"  -> Modified internal limit for cell parameter no.: ", n, " Limits: ", r.VLIM1(n),
                           r.VLIM2(n)});
                }
    }
}

}  // namespace bremtok::engine
