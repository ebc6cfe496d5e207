// Per-site analysis: the vector and permutation representations of a site under G_k, their
// decomposition into the irreducible representations, and the listing's general text.
#pragma once

#include "irreps/modegen_state.h"

namespace bremtok::irreps {

// The first atom i of site s with x_i - y a lattice vector, and that vector; i = 0 (with the
// warnings on the console and the listing) when there is none, a left as x_N - y.
int Find_Returning_Vector(int s, const Vec3_SP& y, Vec3_SP& a);

// Fills site_rep for site s and writes the "CALCULATIONS FOR SITE" section.
void Site_Representations(int s);

// n_gamma and n_perm of the site just analysed, with the decomposition section of the listing.
void Decompose_Representations();

// The text relating the basis functions with the moments or displacements of site s.
void Write_General_Information(int s);

}  // namespace bremtok::irreps
