// Chemical formula and formula weight of an atom list, a molecular crystal or a molecule.
#pragma once

#include <string>

#include "halvane/crystal/atom_list.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// formula (kept at its length, blank-filled first) gets the elements in order of the element
// table with their counts (H12C6); weight, when given, the sum of count times atomic weight.
// Symbols that match no element are passed over. The atom list counts Chem_Symbol; the crystal
// its free atoms' Chem_Symbol and the first two characters of each molecule atom's symbol; the
// molecule the chemical symbol of each atom's symbol. A call that counts fills the element
// table and releases it at the end.
void Get_Formula(const atoms::Atom_List_Type& list, std::string& formula, float* weight = nullptr);
void Get_Formula(const Molecular_Crystal_Type& crystal, std::string& formula, float* weight = nullptr);
void Get_Formula(const Molecule_Type& molecule, std::string& formula, float* weight = nullptr);

}  // namespace halvane::molecules
