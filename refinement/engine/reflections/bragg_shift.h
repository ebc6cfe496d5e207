// hkl-dependent peak shifts of one reflection: the shift of the position and its derivatives by
// the phase's shift parameters, for every shift model (ModS).
#pragma once

#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

// The shift of reflection `reflection` (wavelength index 1 or 2) of the phase in the pattern at
// (h, k, l); x is tan(theta) for a 2theta pattern, d for time of flight and 1/d for an energy
// pattern, m = 1/d^2. Derivative entry j belongs to slot 63 + j; the models on Shift1 (axial
// and phase-angle shifts) give its derivative in entry 1.
void Bragg_Shift(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                 Real x, Real& value, Real m, const Reciprocal_Metric& metric,
                 Model_Derivatives* derivatives = nullptr);

}  // namespace bremtok::engine
