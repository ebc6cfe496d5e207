// Giving a parameter number back: every field of a record list that carries it becomes fixed,
// every higher number moves down one, and the tables lose the entry.
#pragma once

#include <array>
#include <cstdint>

#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::codes {

// Number k leaves the eleven fields of every atom (x, y, z, Biso, Occ, the six anisotropic
// components): those carrying it get code and multiplier 0; higher codes drop by one whether
// or not k was found; Delete_Parameter(k) when it was. Only this list and the tables change.
// k below 1 is refused (Codes_Error): it would renumber every refined field.
void Delete_Atom_Code(int k, atoms::Atom_List_Type& atoms);

// The same over the magnetic fields of every atom (real and imaginary components, phase, the
// twelve basis coefficients) of its vectors 1..Num_Kvec.
void Delete_Magnetic_Atom_Code(int k, atoms::Magnetic_Atom_List_Type& atoms);

// One removal over magnetic atoms and domain populations together (either may be absent): a
// magnetic structure numbers both in one set of tables, so each must follow the other's
// removals.
void Delete_Magnetic_Code(int k, atoms::Magnetic_Atom_List_Type* atoms, magnetic::Magnetic_Domain_Type* domains);

// The same over the populations of the domains (the second of each only with chirality).
void Delete_Domain_Code(int k, magnetic::Magnetic_Domain_Type& domains);

// The same over every coded field of the molecule: centre, orientation, the T, L and S
// tensors, and per atom its coordinates, Biso and Occ.
void Delete_Molecule_Code(int k, molecules::Molecule_Type& molecule);

// The same over a molecular crystal: its free atoms and its molecules. A k that no field
// carries (0 included) is refused (Codes_Error): it would renumber every field above it.
void Delete_Molecular_Crystal_Code(int k, molecules::Molecular_Crystal_Type& crystal);

}  // namespace halvane::codes
