// Layer form factors: the h,k part of every atom's phase once per rod, then per point the
// scattering factor of each atom type and the sum over each fundamental layer's atoms, copied to
// the layer types equivalent to it.
#pragma once

#include <complex>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

using Complex = std::complex<double>;

// atom_phase(a, u) = h x + k y of the scaled coordinates, for every atom of every fundamental
// layer; must run again whenever h or k changes.
void SET_ATOM_PHASES(int h, int k, const Stacking_Model& m = Model());

// f[0 .. n_layers-1] (layer types 1..n_layers) at the point of 1/d^2 = Q2 and the given l. With
// electrons Q2 must not be 0 (the callers never ask for the origin).
void CALC_FORM_FACTORS(Complex* f, double Q2, double l, const Stacking_Model& m = Model());

// The scattering factor of atom type t (1-based) at the last point of CALC_FORM_FACTORS.
double Type_Scattering_Factor(int t);

}  // namespace bremtok::stacking
