/*
 * Tells whether a parameter number has limits and resets the IANA marks; both check that their
 * array is allocated first.
 */
#include "refinement/engine/searches/parameter_references.h"

namespace bremtok::engine {

bool Is_Limited_Parameter(const Job_Model& m, Integer k)
{
    const auto& numpar = m.Refined.NUMPAR;
    return k >= 1 && numpar.allocated() && k <= static_cast<Integer>(numpar.upper(1)) && numpar(k) != 0;
}

void Clear_Parameter_Marks(Job_Model& m)
{
    if (m.Refined.IANA.allocated()) m.Refined.IANA.fill(0);
}

}  // namespace bremtok::engine
