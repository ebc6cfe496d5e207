// Merging the peaks of a density map with a known atom list: peaks on an atom (under any
// operator of the group) mark it, the others become new atoms "Pk_n".
#pragma once

#include <array>
#include <span>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::atoms {

// One peak: fractional x, y, z and the density there.
using Density_Peak = std::array<float, 4>;

// The result holds first the atoms on which a peak falls (within 0.25 angstrom of an image of
// the peak reduced into the cell, no wrap around the cell), their Chem_Symbol replaced by the
// highest such peak number in two columns, then the other atoms unchanged, then every peak
// that marks no atom as "Pk_n" (n its place in the result) with symbol "**", its unreduced
// position, its density as occupancy and its site multiplicity. Errors (atom module's pair,
// result left empty): n_peaks beyond the peaks given, an atom list holding fewer atoms than
// Num_Atoms, a group holding fewer operators than its Multiplicity. A negative n_peaks is 0.
void Peaks_To_Atom_List(const cells::Cell_Type& cell, const Atom_List_Type& atoms, int n_peaks,
                        std::span<const Density_Peak> peaks, const symmetry::Space_Group_Type& spg,
                        Atom_List_Type& result);

}  // namespace halvane::atoms
