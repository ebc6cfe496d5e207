// Closure of the generators left by the generator analysis into the reduced operator list of a
// space group: one operator per rotation, translations modulo the lattice, the proper operator
// of each pair g, -g when the group is centric; then centring kind, crystal system and lattice
// symbol. Exact integer arithmetic on translations in twelfths of the cell edges.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

using Twelfths = std::array<int, 3>;

// The lattice the closure works modulo: Lattice_Number 1 P .. 7 F, or 8 with its explicit
// non-zero centring translations in twelfths (0..11), the set closed under addition.
struct Twelfths_Lattice {
    int number = 1;
    std::vector<Twelfths> translations;
};

// Each component into 0..11.
Twelfths Reduce_Into_Twelfths(const Twelfths& t);

// nint(12 t) componentwise, halves away from zero.
Twelfths To_Twelfths(const math3d::Vec3_SP& t);

// True when t (any integers) is, modulo whole cells, zero or a centring translation of the lattice.
bool Is_Lattice_Twelfths_Vector(const Twelfths_Lattice& lattice, const Twelfths& t);

// Second stage of Reduced_Operators_From_Generators: the n generators in rotations[0..n-1] and
// translations[0..n-1] (neither identities nor inversions) close into the reduced list, written
// back from element 0 (the identity) with count its length. centring_kind and centre come in
// from the first stage (kind 1 acentric, 2 inversion at the origin, 0 inversion at centre) and
// are updated when the closure holds the inversion. system, lattice_symbol ("mC", "oZ" ...) and
// n_generators (= n) are set. Errors (the pair set, count and the arrays as they came):
// " Dimension of Table exceeded (I)" (more than 47 generators, or a power beyond the 48 entries
// of a point group), " Dimension of Table exceeded (II):    49" (products beyond 48), an acentric
// result of more than 24 operators, generators that close into two
// operators of one rotation (a translation outside the lattice) or into an inversion whose
// centre contradicts the one given, " The generators do not close into a finite group" (a
// rotation entry, given or of a product, beyond 2^20 in magnitude), and the crystal-system error
// of a rotation that is no point operation.
void Close_Reduced_Operators(const Twelfths_Lattice& lattice, int n, std::span<math3d::Mat3_I> rotations,
                             std::span<math3d::Vec3_SP> translations, int& count, int& centring_kind,
                             math3d::Vec3_SP& centre, int& system, text::Fixed_Text<2>& lattice_symbol,
                             int& n_generators);

}  // namespace halvane::symmetry
