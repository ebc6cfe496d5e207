// The parameter vector written back into the records it was coded from: after an optimiser or
// a least-squares step, every coded quantity takes multiplier x value (mode "v") or adds
// multiplier x shift (mode "s", the default); any other first letter leaves the values. The
// standard deviations become multiplier x sigma in every mode, but for the Fourier parts of
// magnetic atoms, written only in the modes "v" and "s".
//
// Codes 0 and below are passed over. A code beyond Param_Count stops the walk with
// "Number of Refinable parameters is wrong": what came before keeps its new values.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::codes {

// Per atom: X, Biso, Occ, U, with their deviations.
void Vector_To_Atom_Parameters(atoms::Atom_List_Type& atoms, std::optional<std::string_view> mode = std::nullopt);

// Per magnetic atom only its set Num_Kvec (1..12; any other count is refused): SkR, SkI (into
// the spherical arrays when the Fourier_Frame is "Spherical_Frame"), Mphas, Coef_BasF; then the
// population of each domain, the second of each only with chirality. The domain record carries
// no population deviation.
void Vector_To_Magnetic_Parameters(atoms::Magnetic_Atom_List_Type& atoms, std::optional<std::string_view> mode,
                                   const magnetic::Magnetic_Symmetry_Type& symmetry,
                                   magnetic::Magnetic_Domain_Type& domains);

// The free atoms as Vector_To_Atom_Parameters but for the deviations, then each molecule.
void Vector_To_Molecular_Crystal_Parameters(molecules::Molecular_Crystal_Type& crystal,
                                            std::optional<std::string_view> mode = std::nullopt);

// Per atom its coordinates, Biso and Occ, then centre, orientation and the T, L and S tensors
// (S row by row). No deviations.
void Vector_To_Molecule_Parameters(molecules::Molecule_Type& molecule,
                                   std::optional<std::string_view> mode = std::nullopt);

// Value and Std of each parameter.
void Vector_To_NonAtomic_Parameters(NonAtomic_Parameter_List_Type& list,
                                    std::optional<std::string_view> mode = std::nullopt);

}  // namespace halvane::codes
