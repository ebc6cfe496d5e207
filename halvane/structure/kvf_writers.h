// Writers of structures as general input (.kvf) text: heading lines and the atom block.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// Heading lines (TITLE only when a title is given, the comment lines, Cell with its standard
// deviations, the space-group number and Spgr), then the atom block of Write_KVF_Atoms with
// the converted comment lines. Writes to a unit the caller has opened; reports nothing.
void Write_KVF(int unit, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
               const atoms::Atom_List_Type& atoms, std::optional<std::string_view> title = std::nullopt);

// The atom block alone: the header shifted over the label column, one Atom line per atom, and
// for "aniso" atoms of U_Kind "beta" or "u_ij" their Beta or U_ij line. The comment line with
// the other form of the tensor needs the cell and is left out without one.
void Write_KVF_Atoms(const atoms::Atom_List_Type& atoms, int unit = 6, const cells::Cell_Type* cell = nullptr);

// The atom block of the crystal's free atoms, the comment lines converted with its cell.
void Write_KVF_Atoms(const molecules::Molecular_Crystal_Type& crystal, int unit = 6);

// Heading lines of the crystal's cell and group, then Write_KVF_Molecular_Crystal_Atoms.
void Write_KVF_Molecular_Crystal(int unit, const molecules::Molecular_Crystal_Type& crystal,
                                 std::optional<std::string_view> title = std::nullopt);

// The free-atom block (nothing without free atoms), then per molecule an empty line and its
// MOLEX block: name and count, centre and angles with their kinds, refinement codes, and one
// line per atom under the header of its coordinate kind.
void Write_KVF_Molecular_Crystal_Atoms(const molecules::Molecular_Crystal_Type& crystal, int unit = 6);

}  // namespace halvane::structure_files
