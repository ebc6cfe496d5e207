// Closure of a few generators into the reduced operator table of a space group (its operators
// modulo the lattice centring), in exact integer arithmetic with translations in twelfths.
//
// A Seitz matrix is [row][col], 4 x 4: rows 0-2 hold the rotation in columns 0-2 and the
// translation in twelfths in column 3; row 3 is (0, 0, 0, 1). M1 * M2 applies M2 first.
#pragma once

#include <array>
#include <span>

#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

using Seitz_Matrix = std::array<std::array<int, 4>, 4>;

inline constexpr int Max_Seitz_Entries = 24;
using Seitz_Table = std::array<Seitz_Matrix, Max_Seitz_Entries>;

inline constexpr Seitz_Matrix Seitz_Identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Product with the translation column taken into 0..11.
Seitz_Matrix Seitz_Product(const Seitz_Matrix& a, const Seitz_Matrix& b);

// Takes each component into 0..11 (whole cell edges dropped).
void Reduce_Twelfths(std::array<int, 3>& t);

// Subtracts a centring translation of the lattice (1 P, 2 A, 3 B, 4 C, 5 I, 6 R, 7 F) from a
// translation in 0..11 twelfths when every component it moves is large enough to stay in
// 0..11; the operator is unchanged modulo the lattice. True when a translation was subtracted.
bool Reduce_Lattice_Translation(int lattice, std::array<int, 3>& t);

// True when the twelfths x are (modulo whole edges, as given) a centring translation of the
// lattice: A, B, C look only at their two components, F at any of those pairs; P never holds.
bool Is_Lattice_Twelfths(int lattice, const std::array<int, 3>& x);

// table[0..count-1] receives the identity, the generators in their order, their powers and then
// the products of entries until no new operator appears; entries equal modulo the lattice are
// kept once, and a power that reduces to a pure lattice translation of its rotation's identity
// part is dropped. A single generator of order symbol '1' ("1" or "-1") gives the identity alone.
// Clears nothing. Errors: " Dimension of Table exceeded (I)" (generators or powers beyond 24
// entries), " Dimension of Table exceeded (II)" (products beyond 24), a lattice outside 1..7 or
// n_generators beyond the generators given; the table then holds what was reached.
void Close_Operator_Table(std::span<const Seitz_Matrix> generators, int n_generators, char first_order,
                          int lattice, int& count, Seitz_Table& table);

}  // namespace halvane::symmetry
