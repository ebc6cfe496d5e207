// The atoms of a site in the primitive cell (its sublattices): built from one position by the
// little group, or given and checked to be one orbit of it.
#pragma once

#include <string_view>

#include "irreps/modegen_state.h"

namespace bremtok::irreps {

// Fills site s from position x: the images of x under the operators of G_k that differ by no
// lattice vector from the atoms before them; keep_raw_images keeps R x + t as it is, otherwise
// the positions are held in the cell and the symmetry labels carry the lattice shift.
void Build_Site_Sublattices(bool keep_raw_images, std::string_view site_label, const Vec3_SP& x, int s);

// Site s with atoms given one by one: each atom must be an image of the first under G_k. Fills
// the symmetry labels and operator texts, or writes the fatal error lines and stops.
void Check_Given_Sublattices(int s);

}  // namespace bremtok::irreps
