// Every refinement code and multiplier of a model back to zero, so that it can be coded afresh.
#pragma once

#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::codes {

// Each record given: atoms (X, Occ, Biso, U), magnetic atoms (every set of SkR, SkI, Mphas,
// Coef_BasF), domains (both populations of 1..Num_Domains), a molecular crystal (its free
// atoms and molecules), a molecule (centre, orientation, tensors, per atom coordinates, Biso,
// Occ), non-atomic parameters. Values, deviations and Codes_Error are left alone.
void Clear_Refinement_Codes(atoms::Atom_List_Type* atoms = nullptr, atoms::Magnetic_Atom_List_Type* magnetic = nullptr,
                            magnetic::Magnetic_Domain_Type* domains = nullptr,
                            molecules::Molecular_Crystal_Type* crystal = nullptr,
                            molecules::Molecule_Type* molecule = nullptr,
                            NonAtomic_Parameter_List_Type* nonatomic = nullptr);

}  // namespace halvane::codes
