// Analysis of a list of symmetry operators given as generators (user texts, or the generators of
// a tabulated group): the lattice and its centring vectors, the inversion centre, and the
// reduced operator list (one operator per rotation modulo the lattice) with crystal system and
// lattice symbol.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// count operators come in rotations[0..] and translations[0..], pure translations and the
// inversion included; they are replaced by the reduced list (count its length, the identity
// first, for a centric group the proper operator of each pair g, -g). Outputs: system 1..7;
// centring_kind 1 acentric, 2 inversion at the origin, 0 inversion at centre; lattice 1 P ..
// 7 F, 8 any other centring; lattice_symbol ("mC", "aZ" ...); n_generators, the operators
// left once translations, repeats and inversions are taken out; lattice_text (20 characters) the
// lattice letter. Translations are read to the nearest twelfth and compared modulo whole cells.
// When both are given, n_centring and centring_vectors receive the centring translations.
// Current_Lattice is set. Does not clear the error pair on entry. Errors: more operators than
// the arrays hold; more than 192 centring translations; " Lattice Type couldn't be determined"
// (explicit centring that does not close or is no multiple of 1/12); and those of the closure
// (see reduced_closure.h).
void Reduced_Operators_From_Generators(int& system, int& centring_kind, int& lattice, int& count,
                                       std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                                       text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre,
                                       int& n_generators, text::Fixed_Text<20>& lattice_text,
                                       int* n_centring = nullptr,
                                       std::vector<math3d::Vec3_SP>* centring_vectors = nullptr);

}  // namespace halvane::symmetry
