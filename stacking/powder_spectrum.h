// The powder spectrum of a stacked crystal before instrumental broadening: every rod (h, k)
// inside the limiting sphere and the symmetry wedge integrated along l over each angular step,
// with the Lorentz-polarisation factor, the rod's multiplicity, the spreading of finite layer
// widths and the marks of reflections with integer l.
#pragma once

#include <string_view>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// An integral of the intensity along the rod (h, k) from l_lo to l_hi; ok false on failure.
using Integrator = double (*)(int h, int k, double l_lo, double l_hi, bool& ok, const Stacking_Model& m);

// Fills spectrum(1 .. n_spec_points) (AGLQ16 instead of integrator when sharp_features is
// set). A step too fine for MAX_SPEC points is coarsened, with its message, and n_spec_points
// follows it; n_spec_points never exceeds MAX_SPEC. False after its message when a stacking
// loop, the cell, the integrator or the radiation type fails. infile is not used.
bool GETSPC(Integrator integrator, std::string_view infile, Stacking_Model& m = Model());

// Adds the intensity x of the step l_lo .. l_hi of rod (h, k) around point idx, never beyond
// max_idx (broadened_spectrum serves as scratch).
void SPREAD_FINITE_WIDTH(int h, int k, double l_lo, double l_hi, double x, int idx, int max_idx,
                         Stacking_Model& m = Model());

// Records (h, k, nint(l)) and its 2 theta once, when l lies within 0.01 of a whole number.
void MARK_REFLECTION(int h, int k, double l, Stacking_Model& m = Model());

}  // namespace bremtok::stacking
