// Atoms of a structure file whose operators are about another origin than their group's table
// setting: moved to that setting's origin, with the reader's note saying so (CIF and SHX readers).
#pragma once

#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// Adds shift to each atom's X (a coordinate inside [0,1) stays inside it) and sets the
// structure-file note; nothing for a zero shift.
void Move_To_Setting_Origin(atoms::Atom_List_Type& atoms, const math3d::Vec3_SP& shift,
                            const symmetry::Space_Group_Type& spg);

}  // namespace halvane::structure_files
