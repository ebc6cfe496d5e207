// The pairs of the fast (1, 5) and pseudo-Voigt (10 and above) calculation modes.
//
// Both stand for one optimisation: each peak's profile evaluated once per reflection and
// point, never searched for per parameter. The general constant-wavelength pair already works
// that way (profiles over the window at preparation, role tables built once per cycle): the
// modes are routed to it and give its answer exactly.
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cycle_stages.h"

namespace bremtok::engine {

void Prepare_Reflection_Fast(Integer k, Integer n, bool& neg_g, bool& neg_l) { Prepare_Reflection_CW(k, n, neg_g, neg_l); }
void Accumulate_Point_Fast(Integer i, Integer n, Real x) { Accumulate_Point_CW(i, n, x); }
void Prepare_Reflection_PV(Integer k, Integer n, bool& neg_g, bool& neg_l) { Prepare_Reflection_CW(k, n, neg_g, neg_l); }
void Accumulate_Point_PV(Integer i, Integer n, Real x) { Accumulate_Point_CW(i, n, x); }

}  // namespace bremtok::engine
