// Seitz matrices of the representation analysis: 4 x 4 integers [row][col], the rotation in the
// leading 3 x 3 block, 24 times the translation in column 3, row 3 (0, 0, 0, 1). Products are
// plain integer products: translations are never reduced, so that the lattice part of a
// product stays visible to the phases k.t.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The group of the generators from the identity in position 1, each generator extending it in
// turn; orders[h] is the order reached after generator h + 1. The generators are parked at the
// end of the table (at most Max_Generators). False when a generator does not close the group.
inline constexpr int Max_Generators = 8;
bool Group_From_Generators(std::span<const Seitz24> generators, Seitz24_Table& table, std::vector<int>& orders);

// The operators with each translation component brought into 0 .. 23.
std::vector<Seitz24> Copy_Operators_Mod24(std::span<const Seitz24> ops);

// "{" rotation "|" translations "}" from an x,y,z text and its rotation symbol ("2z", "-3+"):
// the rotation in three characters (a leading blank without "-"), then per component " 0" for an
// integral shift or its sign ("-" or a blank) and the letter of the fraction (p 1/2, q 1/3,
// r 2/3, s 1/4, t 3/4, u 1/6, v 5/6, w 1/8, x 3/8, y 5/8, z 7/8); blanks removed on request.
std::string Simplified_Seitz_Symbol(std::string_view xyz, std::string_view rotation_symbol, bool remove_blanks);

}  // namespace bremtok::irreps
