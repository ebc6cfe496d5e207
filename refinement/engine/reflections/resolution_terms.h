// The instrument's share of the width and shape of each reflection, from the resolution data
// of its pattern; called by the reflection lists.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// GGI, CCI (and SL_I, DL_I where the kind gives them) of reflection `reflection` of pattern
// `pattern` at wavelength 1 or 2 by the pattern's Res. For 2-theta patterns s = 2theta (degrees),
// p2 = tan^2(theta), p3 = tan(theta), p4 = cos(theta); for energy-dispersive ones s = p3 = E,
// p2 = E^2, p4 = 1. Kinds 0, 5, 6 and 7 write nothing.
void Resolution_Parameters(Integer pattern, Integer wavelength, Integer reflection, Real s, Real p2, Real p3, Real p4);

// GGI, CCI, ALFI, BETI and SL_I (the shift, microseconds) of a time-of-flight reflection at
// d-spacing d, each group from its list when the pattern has one; ends clamped to the first and
// last rows, nothing extrapolated.
void Interpolate_Resolution_Table(Integer pattern, Integer reflection, Real d);

}  // namespace bremtok::engine
