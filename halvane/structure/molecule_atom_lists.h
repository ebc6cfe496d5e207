// Molecules and molecular crystals as ordinary atom lists, through the molecule conversions.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// The atoms of a copy of the molecule brought to the kind (first non-blank letter of kind, "F"
// when absent; exact upper-case letters, anything else converts nothing). A conversion that
// needs a cell without one fails with "You need the Cell_Type on this routine"; any failure,
// or an error pair already set, leaves the list empty. The molecule is never changed. Atom
// numbers are not held by molecules: Atomic_Number stays 0.
void Molecule_To_Atom_List(const Molecule_Type& molecule, atoms::Atom_List_Type& list,
                           std::optional<std::string_view> kind = std::nullopt, const cells::Cell_Type* cell = nullptr);

// The free atoms, then the fractional atoms of every molecule placed in the crystal. The list
// holds as many entries as all free and molecule atoms together; those of molecules not placed
// keep new-atom values. Stops at the first failing molecule, keeping what was copied.
void Molecular_Crystal_To_Atom_List(const Molecular_Crystal_Type& crystal, atoms::Atom_List_Type& list);

}  // namespace halvane::molecules
