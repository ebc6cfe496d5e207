// Writer of SHX instruction files from a cell, a space group and an atom list.
#pragma once

#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// Title, cell with its deviations, lattice number, the operators 2 to Num_Reduced_Ops, SFAC and
// UNIT, the lines of job 0 (PATT), 1 (TREF) or 2 (least squares with the atoms, occupancies
// fixed by adding 10; any other job writes none), HKLF 4 and END. A unit already open on the file
// is closed first; the file is replaced only when complete. A centrosymmetric group with its
// centre off the origin ends the file after ZERR with " ERROR: Origin not at -1 ". Reports nothing
// to the caller; a file that cannot be opened or written is left as it was.
void Write_Shx_Input(std::string_view file_name, int job, std::string_view title, float wavelength, int z,
                     const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                     const atoms::Atom_List_Type& atoms);

}  // namespace halvane::structure_files
