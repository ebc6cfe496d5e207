// The check of closed stacking loops before a powder spectrum: a loop of layer types whose
// stacking vectors add up to no height is not physical; loops whose heights are all whole
// multiples of the first make the spectrum integrate adaptively (sharp_features).
#pragma once

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Examines the loops of one to four layer types that can_stack allows; ok false, after its
// message, at the first loop of zero height (sharp_features then keeps its value).
void L_STEP(bool& ok, Stacking_Model& m = Model());

// The test of one loop height z against the reference z1: z = 0 clears ok and gives false; a
// z1 of 0 takes z; otherwise whether z / z1 lies within 0.001 of a whole number.
bool CHECK_Z_RATIO(double& z1, double z, bool& ok);

}  // namespace bremtok::stacking
