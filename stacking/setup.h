// The calculation set-up: which layers can stack, the base-2 digits of a finite crystal's layer
// count, shared Debye-Waller factors, the checks and shared values of the uncertainty factors,
// the stacking check of an explicit sequence, the finite-width shape table and, last, the set-up
// of the symmetry tests and the integration wedge.
#pragma once

#include <string_view>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Runs the set-up steps in order. infile (the input name) is not used by them. ok is read and
// written: a failing step sets it false and returns; the digit step sets it to BINPOW's result;
// the finite-width table and the symmetry set-up run only when ok is still true. A layer that cannot stack after
// its predecessor in an explicit sequence ends the program through Stop_With_Prompt once every
// such pair has been reported.
void OPTIMZ(std::string_view infile, bool& ok, Stacking_Model& m = Model());

// pow_bits and max_pow from the exponent N = x rounded toward zero; false, after its three
// lines, for N outside 0..1023 (a crystal of at most 1022 layers).
bool BINPOW(float x, Stacking_Model& m = Model());

// The mean absolute value of a factor table over the pairs that can stack (common), and whether
// the signed values stay within 0.001 of it.
bool ALL_SAME_FACTOR(const Array<double, 2>& table, double& common, const Stacking_Model& m = Model());

}  // namespace bremtok::stacking
