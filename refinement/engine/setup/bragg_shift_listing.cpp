// Listing of the hkl-dependent Bragg-shift model of a phase, its parameters and conditions.
#include "refinement/engine/setup/bragg_shift_listing.h"

#include "halvane/base/format.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/comment_listings.h"

namespace bremtok::engine {

using namespace setup_lines;

void List_Bragg_Shift_Model(Integer ph, Integer p)
{
    Job_Model& m = Job();
    Phase_Pattern_Params& pp = m.Phase_Params;
    const Integer ishif = pp.ModS(ph);
    // Leaves before the zero-condition count is touched, so for ModS 0 that count keeps its former
    // value.
    if (ishif == 0) return;
    Write(Listing_Unit, "(/,a,i2,a,/)", {" => The ", ishif, "th model for hkl-dependent Shift is used"});
    List_Shift_Model(ishif);
    Write(Listing_Unit, "(/,a,3f10.5)",
          {" => Shift parameters: ", pp.Phase_Par(ph, 38, p), pp.Phase_Par(ph, 39, p), pp.Phase_Par(ph, 40, p)});
    Write(Listing_Unit, "(a,3f10.5,/)",
          {"              Codes : ", pp.Phase_Par_Code(ph, 38, p), pp.Phase_Par_Code(ph, 39, p),
           pp.Phase_Par_Code(ph, 40, p)});
    if (Abs_Is(ishif, 1))
        Write(Listing_Unit, "(a,3f8.4,/)",
              {" => Shift-cos(1) or Shift-sin(-1) axis: ", pp.Shift_Axis(1, ph), pp.Shift_Axis(2, ph),
               pp.Shift_Axis(3, ph)});
    // The size of a negative ModS is also its number of conditions, so the range admits two to
    // ten. The uniaxial model -1 has none and ends here.
    if (ishif > -2 || ishif < -10) return;
    Line(Listing_Unit, " => Shift conditions and shift parameters");
    // Reset first, so that listing the phase again for another pattern does not add to the earlier
    // count.
    pp.N_Shift_Zero_Cond(ph) = 0;
    for (Integer j = 1; j <= -ishif; ++j) {
        // Conditions belong to the phase alone, while their parameters also depend on the pattern.
        // Condition j uses slot 63 + j: ModS -3 reads 64, 65 and 66.
        auto n = [&](Integer i) { return pp.Shift_Condition(i, j, ph); };
        if (n(1) == 0 && n(2) == 0 && n(3) == 0) ++pp.N_Shift_Zero_Cond(ph);
        Write(Listing_Unit, "(3x,5(i3,a),a,f12.5,a,f10.3)",
              {n(1), "H + ", n(2), "K + ", n(3), "L = ", n(4), "n +/- ", n(5), " ; ", "   Shift-param:",
               pp.Phase_Par(ph, 63 + j, p), "  Code: ", pp.Phase_Par_Code(ph, 63 + j, p)});
    }
}

}  // namespace bremtok::engine
