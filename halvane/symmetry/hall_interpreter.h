// The Hall-symbol interpreter: lattice, centrosymmetry with the inversion centre, and the
// reduced operators (no centring translations, no inverted half) of a symbol such as
// "-P 2ac 2n", "P 61 2 (0 0 -1)" or "F 4d 2 3 -1cd".
#pragma once

#include <span>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// Reads the first 16 characters of symbol, upper-cased and left-adjusted: the lattice letter,
// then tokens separated by single blanks (rotations with axis, translation letters and screw
// digits; an origin shift in parentheses ends the symbol). The generators close into the
// reduced table in the order identity, generators, powers, products; rotations[k] and
// translations[k] (k < n_ops) receive entry k + 1. centring_kind: 1 acentric, 2 inversion at the
// origin, 0 inversion at centre. system and the first character of lattice_symbol come from the
// crystal system of the rotations, the second is the lattice letter; Current_Lattice is set.
// Clears the error pair after the outputs are initialised. Errors: " IBRAVL is Equal Zero" (no
// lattice letter of PABCIRF); a blank message for an order outside 12346, a screw digit on a 1-
// or 2-fold axis and an order and axis without a matrix; the table overflows of the closure; a
// fifth rotation token, a screw on a diagonal axis, an origin shift of more than three
// components, and operator arrays too small for the group. The routine then returns before
// the crystal system and the lattice are set.
void Interpret_Hall_Symbol(int& system, int& centring_kind, int& ibravl, int& n_ops,
                           std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                           text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre, int& n_generators,
                           std::string_view symbol);

}  // namespace halvane::symmetry
