// Structure files whose operators are those of their group's table setting about another origin
// or on other axes: cell and atoms carried to that setting, with the reader's note saying how
// (CIF and SHX readers).
#pragma once

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// x' = Basis x + Shift for each atom (a coordinate inside [0,1) stays inside it), the cell on the
// new axes and anisotropic tensors with them, and the structure-file note; nothing for the
// identity.
void Carry_To_Setting(cells::Cell_Type& cell, atoms::Atom_List_Type& atoms, const symmetry::Listed_Carry& carry,
                      const symmetry::Space_Group_Type& spg);

}  // namespace halvane::structure_files
