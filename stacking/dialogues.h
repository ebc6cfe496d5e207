// Diagnostics of the engine kept beside the batch calculations: the sharp-rod test, and the
// console dialogues that report the intensity at a point or integrate it along a rod, reading
// their answers from control_unit. Both dialogues end at the end of their input.
#pragma once

#include "stacking/powder_spectrum.h"
#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Whether the first bright l of rod (h, k), searched by steps dl from 0, is a sharp spot: the
// intensity a hundredth of the way to the next angular step is below half. False on a failed
// intensity or when the rod stays dark up to 90 degrees.
bool SHARP_ROD_TEST(int h, int k, double dl, const Stacking_Model& m = Model());

// The intensity at typed points (h, k, l) with the layer form factors and, for recursive
// stacking, the average wavefunctions. False for a negative 1/d^2, a failed solve, or an input
// that ends before any point was computed.
bool POINT(const Stacking_Model& m = Model());

// Integrals along typed intervals of a rod; ok false when an integration failed or the input
// ended before a total.
void INTERVAL_DIALOGUE(bool& ok, const Stacking_Model& m = Model());
void INTEGRATE_INTERVAL(Integrator FN, bool& ok, const Stacking_Model& m = Model());

}  // namespace bremtok::stacking
