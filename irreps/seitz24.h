// Seitz matrices of the representation analysis: 4 x 4 integers [row][col], the rotation in the
// leading 3 x 3 block, 24 times the translation in column 3, row 3 (0, 0, 0, 1). Products are
// plain integer products: translations are never reduced, so that the lattice part of a
// product stays visible to the phases k.t.
#pragma once

#include <array>

#include "halvane/base/math3d.h"

namespace bremtok::irreps {

using Seitz24 = std::array<std::array<int, 4>, 4>;

inline constexpr Seitz24 Seitz24_Identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Positions 1 .. 48 of a table (element 0 unused), with room for the cosets of one step.
inline constexpr int Max_Table_Positions = 48;
using Seitz24_Table = std::array<Seitz24, Max_Table_Positions + 2>;

// a b (b applied first).
Seitz24 Seitz24_Product(const Seitz24& a, const Seitz24& b);

// The inverse: the adjugate of the rotation over its determinant, the translation -R^-1 t.
Seitz24 Invert_Operator(const Seitz24& a);

// The leading n x n blocks agree (true for n <= 0).
bool Same_Leading_Block(int n, const Seitz24& a, const Seitz24& b);

// From a rotation and a translation in lattice fractions (each component NINT(24 t)).
Seitz24 Seitz24_From(const halvane::math3d::Mat3_I& rot, const halvane::math3d::Vec3_SP& tr);
halvane::math3d::Mat3_I Seitz24_Rotation(const Seitz24& a);
// The translation in lattice fractions (the column over 24).
halvane::math3d::Vec3_SP Seitz24_Translation(const Seitz24& a);

// Closes the group in positions 1 .. first_new - 1 under the generator at gen_position: its
// powers, each followed by its coset of the earlier elements, are appended from next on, until
// a power's rotation is already present (translations not compared); next is left one past the
// last element. Positions wrap at 48, where a complete group's last power is the identity.
// False (table as reached) when a coset would run past position 48: the generator does not
// normalise the group before it.
bool Extend_By_Generator(Seitz24_Table& table, int gen_position, int& next, int first_new);

}  // namespace bremtok::irreps
