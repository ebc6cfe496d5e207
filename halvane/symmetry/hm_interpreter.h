// The Hermann-Mauguin symbol reader: symbols such as "P 21/c", "I 41/a m d" or "F d -3 m" read
// into crystal system, lattice, centring kind and the reduced operators (coset representatives
// modulo the lattice centring and, for a centric group, the inversion at the origin).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// The words of the last symbol read: Symbol_Directions[d][p] is position p+1 of direction d+1
// (the first, second and third word after the lattice letter), blank where nothing was written.
inline std::array<std::array<char, 4>, 3> Symbol_Directions{};

// Reads the first 20 characters of symbol (left-adjusted, upper-cased): a lattice letter of
// PABCFIR and up to three blank-separated direction words, in short or full notation; no
// origin-choice suffix. On success n_ops operators (at most 24) stand in rotations[0..] and
// translations[0..] (reduced into [0,1)), the identity first; centring_kind is 1 (acentric) or
// 2 (inversion at the origin). system (1 triclinic .. 7 cubic) and lattice_symbol ("mP", "hR",
// "cF" ...) are set once known; lattice is the Lattice_Number (1 P .. 7 F), 0 for a wrong letter.
// Current_Lattice is set from the lattice letter before the operators are built. Both arrays
// must hold 24 operators. Full symbols give the group of their short form in every system
// ("P 4/m -3 2/m" is cubic and reads as "P m -3 m", "R -3 2/c" as "R -3 c").
// Clears the error pair once the arrays are initialised. Errors (the routine returns at once):
// " Wrong space-group symbol: <symbol>", " The symbol: <c> is not allowed",
// " The fivefold axis is not allowed", " The symbol: <c> has been repeated within the same
// symmetry direction", the two plane and axis messages (with a carriage return inside),
// " There is more than one plane within the same symmetry direction",
// " Screw axis: <c1> <c2> not allowed", and operator arrays of fewer than 24 operators.
void Interpret_HM_Symbol(int& system, int& centring_kind, int& lattice, int& n_ops,
                         std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                         text::Fixed_Text<2>& lattice_symbol, std::string_view symbol);

// Reduces translations[0..n-1] into [0,1); *centring_kind (when given) receives 2 - centric.
// An n beyond the translations given sets the error pair and changes nothing.
void Reduce_Op_Translations(int n, int centric, std::span<math3d::Vec3_SP> translations,
                            int* centring_kind = nullptr);

}  // namespace halvane::symmetry
