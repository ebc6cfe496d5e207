// The listing of a magnetic structure in the propagation-vector description: its symmetry,
// its atoms with their Fourier coefficients (or field-induced moments) in the asymmetric unit
// and in the primitive cell, and its S-domains.
#pragma once

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"

namespace halvane::magnetic {

// Onto an open unit. For coefficient ik under operator k the primitive-cell listing applies
// the magnetic operator (k, Matrix_Index(ik)), the set the asymmetric unit names; an index
// outside 1..Num_MOps_Per_Op leaves the coefficient untransformed. Atoms with more than 48
// distinct images list the first 48.
void Write_Magnetic_Model_Info(int unit, const Magnetic_Symmetry_Type& ms, const atoms::Magnetic_Atom_List_Type& atom_list,
                               const Magnetic_Domain_Type* domains = nullptr, const cells::Cell_Type* cell = nullptr);

}  // namespace halvane::magnetic
