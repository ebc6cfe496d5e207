// Crystallite-size broadening of one reflection: the size term of the Lorentzian width and its
// derivatives by the phase's size parameters, for every size model.
#pragma once

#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

// The size term of reflection `reflection` (wavelength index 1 or 2) of the phase in the pattern
// at (h, k, l), m = 1/d^2 and the pattern's metric of the phase; derivatives by size parameter j
// (slot 50 + j) when derivatives is given. Str 2 or 3, or Size_Model 30, give the quadratic form;
// otherwise Size_Model selects a class of reflections, selective conditions, a platelet or
// needle direction or a harmonic expansion. A term can be negative.
void Size_Broadening(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                     Real& value, Real m, const Reciprocal_Metric& metric,
                     Model_Derivatives* derivatives = nullptr);

}  // namespace bremtok::engine
