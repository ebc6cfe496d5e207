// The listings of what a run refines: the coded fields of atom lists, molecular crystals,
// molecules, magnetic atoms and non-atomic lists with their parameters, the constraint
// relations found again from shared codes, the restraints, and the parameter vector itself.
//
// Every routine only reads (records, code tables, restraint lists) and writes to unit 6 when no
// unit is given. A line name is a code-name and a label cut at 20 characters.
#pragma once

#include <optional>

#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// Parameters (when Param_Count >= 1), constraint relations (when Constraint_Count >= 1: every
// field sharing a parameter with another but the one that named it) and the distance, angle
// and torsion restraints, their further atoms shown as "label: operator" from the symmetry
// codes and spg. A code naming no operator of spg shows the label alone; an atom number
// outside atoms shows "?".
void Write_Refinable_Parameters(const atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg,
                                std::optional<int> unit = std::nullopt);

// Parameters and constraint relations of the free atoms and the molecules; atoms inside
// molecules get no constraint lines, while the rows of centre, orientation and TLS list every
// field that shares a parameter within their molecule.
void Write_Molcrys_Refinable_Parameters(const molecules::Molecular_Crystal_Type& crystal,
                                        std::optional<int> unit = std::nullopt);

// The same for one molecule, its atoms' shared fields included.
void Write_Molecule_Refinable_Parameters(const molecules::Molecule_Type& molecule,
                                         std::optional<int> unit = std::nullopt);

// Coefficients of each atom's own vector Num_Kvec (spherical names under "Spherical_Frame"),
// then every atom's basis coefficients, then the domain populations; nothing at all when
// Param_Count < 1. An atom whose Num_Kvec is outside 1..12 shows "?" in place of its rows.
void Write_Magnetic_Refinable_Parameters(const atoms::Magnetic_Atom_List_Type& atoms,
                                         const magnetic::Magnetic_Domain_Type& domains,
                                         const magnetic::Magnetic_Symmetry_Type& symmetry,
                                         std::optional<int> unit = std::nullopt);

// The coded parameters of the list under a header counting the whole list; nothing when
// Param_Count < 1.
void Write_NonAtomic_Parameters(const NonAtomic_Parameter_List_Type& list, std::optional<int> unit = std::nullopt);

// Entries 1..Param_Count of the vectors, names untrimmed; nothing when Param_Count < 1.
void Write_Parameter_Vector(std::optional<int> unit = std::nullopt);

}  // namespace halvane::codes
