// The weighted observation of one powder point, shared by every per-point routine.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The weight of point i of pattern n by the pattern's scheme Iwg, with yt the calculated value
// with the background: 0 (and any other value) 1/VAR; 1 counting statistics on the calculated
// value, VAR(i, n) = |yt / IWW| Cnt_Factor stored first; 2 and 3 the two modified schemes. A
// counting variance that would be zero (yt = 0, IWW = 0) is floored at Cnt_Factor (one count):
// the point would otherwise get an infinite weight.
Real Point_Weight(Integer i, Integer n, Real yt);

// Point i of pattern n, calculated Bragg intensity yc: its residual against the observed value
// with the background under the point, in the normal equations with the weight above and W_PAT.
void Add_Point_Observation(Integer i, Integer n, Real yc);

}  // namespace bremtok::engine
