// Apply_Shift_In_Limits and Report_Out_Of_Limits over the limit tables of the refined parameters.
#include "refinement/engine/parameter_limits.h"

#include <algorithm>
#include <cstdlib>

#include "halvane/base/format.h"
#include "refinement/engine/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;

// Moves refined values within their limits and later lists the parameters that were stopped. The
// two functions are joined by JPOUT, where the sign of an entry tells which limit was hit, and by
// count, which the caller carries from one to the other. IANA and SHF link the calls within a
// cycle, so the order in which values sharing a parameter are passed matters.
void Apply_Shift_In_Limits(Real& value, Real shift, Real factor, Integer k, Integer& count)
{
    Refined_Parameters& r = Job().Refined;
    const bool known = k >= 1 && k <= static_cast<Integer>(r.NUMPAR.upper(1)) &&
                       k <= static_cast<Integer>(r.VLIM1.upper(1)) && k <= static_cast<Integer>(r.VLIM2.upper(1)) &&
                       k <= static_cast<Integer>(r.IANA.upper(1)) && k <= static_cast<Integer>(r.SHF.upper(1));
    if (!known || r.NUMPAR(k) == 0) {
        value = value + shift;
        return;
    }
    // Tied values follow the shift really made, with no limit test of their own.
    if (r.IANA(k) == 1) {
        value = value + r.SHF(k) * factor;
        return;
    }
    r.IANA(k) = 1;
    // Kept because value is overwritten before the shift made is worked out.
    const Real v = value;
    Integer stopped = 0;
    if (r.VLIM1(k) > v + shift) {
        value = r.VLIM1(k);
        r.SHF(k) = r.VLIM1(k) - v;
        stopped = -k;
    } else if (v + shift > r.VLIM2(k)) {
        value = r.VLIM2(k);
        // With value 0.95, shift 0.10 and upper limit 1.00, SHF becomes 0.05, and a later value
        // with factor 0.5 moves by 0.025.
        r.SHF(k) = r.VLIM2(k) - v;
        stopped = k;
    } else {
        value = v + shift;
        r.SHF(k) = shift;
        return;
    }
    // The value is already at its limit here; a full JPOUT only loses the record, and count stays
    // as it was.
    if (count < 0 || count + 1 > static_cast<Integer>(r.JPOUT.upper(1))) return;
    count = count + 1;
    r.JPOUT(count) = stopped;
}

void Report_Out_Of_Limits(bool to_summary, Integer count, Integer /*size*/)
{
    const Refined_Parameters& r = Job().Refined;
    const char* warning = " => WARNING!! the following parameters have gone out of limits!";
    // Written before count is looked at, so a count of 0 still prints the warning.
    io::Write_Formatted(Listing_Unit, "(/,a,/)", {warning});
    if (to_summary) io::Write_Formatted(Summary_Unit, "(/,a,/)", {warning});
    const Integer listed = std::min<Integer>(count, static_cast<Integer>(r.JPOUT.upper(1)));
    for (Integer i = 1; i <= listed; ++i) {
        const Integer k = std::abs(r.JPOUT(i));
        if (k < 1 || k > static_cast<Integer>(r.VLIM1.upper(1)) || k > static_cast<Integer>(r.VLIM2.upper(1))) continue;
        // An entry of -7 reads VLIM1(7), an entry of 7 reads VLIM2(7).
        const Real limit = r.JPOUT(i) > 0 ? r.VLIM2(k) : r.VLIM1(k);
        if (to_summary) io::Write_Formatted(Summary_Unit, "(a,i3,a,f10.4)", {"  -> Parameter no.: ", k, " Fixed to: ", limit});
        io::Write_Formatted(Listing_Unit, "(a,i3,a,f10.4)", {"  -> Parameter no.: ", k, " Fixed to: ", limit});
    }
    io::Write_Formatted(Listing_Unit, "(a)", {" "});
    if (to_summary) io::Write_Formatted(Summary_Unit, "(a)", {" "});
}

}  // namespace bremtok::engine
