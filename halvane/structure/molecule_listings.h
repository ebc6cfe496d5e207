// Text listings of a molecule, of free atoms and of a molecular crystal.
#pragma once

#include <optional>
#include <span>

#include "halvane/crystal/atom_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// Name, kind, count, for a molecule in the crystal its centre, orientation and T, L, S tensors
// with their codes, the atom table, the geometrical centre (Cartesian and fractional kinds,
// not for a molecule without atoms) and the orientation matrix. Unit 6 when absent.
void Write_Molecule_Info(const Molecule_Type& molecule, std::optional<int> unit = std::nullopt);

// The first n atoms of the list (never more than it holds) with their header.
void Write_Free_Atoms(std::span<const atoms::Atom_Type> atoms, int n, std::optional<int> unit = std::nullopt);

// Title, cell and space-group listings, free atoms and every molecule.
void Write_Molecular_Crystal(const Molecular_Crystal_Type& crystal, std::optional<int> unit = std::nullopt);

}  // namespace halvane::molecules
