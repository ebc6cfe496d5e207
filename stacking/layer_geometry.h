// Layer geometry: the reciprocal-metric constants of the layer cell, the warnings about atoms
// that overlap inside a layer or reach into the next one, and the scaling of the coordinates
// into phases.
#pragma once

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// a0, b0, c0, d0, ab0, bc0, ca0 from the layer cell (1/d^2 = h^2 a0 + k^2 b0 + l^2 c0 + h k d0).
// False, after its message and with the constants untouched, for a cell edge that is not
// positive or a gamma of 0 or pi (no sine to divide by).
bool SET_RECIP_CONSTANTS(Stacking_Model& m = Model());

// 1/d^2 of (h, k, l) from those constants; the index products in double, so a typed index of
// any size cannot overflow (exact, hence the same values, for every index below 46341).
inline double Q2_Of(int h, int k, double l, const Stacking_Model& m)
{
    const double x = h, y = k;
    return x * x * m.a0 + y * y * m.b0 + l * l * m.c0 + x * y * m.d0;
}

// Warns on standard output about close atom pairs in each fundamental layer (a centrosymmetric
// layer with the inverses of its atoms) and about layers whose atoms reach into the layer stacked
// on them; needs the coordinates still in fractions and can_stack set.
void CHECK_ATOM_CLASH(const Stacking_Model& m = Model());

// Multiplies the atom coordinates by 2 pi, once per run.
void SCALE_LAYER_COORDS(Stacking_Model& m = Model());

// The fractional part in [0, 1); values within 1e-5 below a whole number give 0.
double FRAC_COORD(double x);

}  // namespace bremtok::stacking
