// The atoms of a phase's super-cell in P1, from its asymmetric unit and space group, for the
// pair-distribution calculation.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "halvane/base/vector3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

// Rebuilds cell_atoms: every image of every asymmetric-unit atom as the operators give it (not
// reduced into the cell), its tensor R U R^T, occupancy Occ M / Mult, copied into each cell of
// the super-cell in super-cell fractions, named label_NNN_iijjkk; Ind(1) of each holds its
// parent's number. Writes the phase's column of Supercell_Op and its entry of Supercells (when
// the job holds the phase). False, with cell_atoms empty and the structure-file error pair
// set, when an orbit cannot be made or the atoms cannot be allocated.
bool Generate_Supercell_Atoms(int k, const halvane::atoms::Atom_List_Type& asym,
                              const halvane::symmetry::Space_Group_Type& spg, const PDF_Phase& phase,
                              halvane::atoms::Atom_List_Type& cell_atoms);

// The n given cell atoms repeated over the phase's block of Supercell cells into atoms, as the
// generator repeats its images: named label_iijjkk, in the block's fractions, Mult 1, the other
// fields fresh; column phase_number of Supercell_Op from codes, the other phases' columns kept.
// False, with atoms empty and the structure-file error pair set, for a label of more than 13
// characters or a block index above 99 (neither fits the label), a phase number outside 1 ..
// Max_Phases, an array shorter than n, or atoms that cannot be allocated.
bool Make_Cell_Block_Atoms(int phase_number, std::span<const std::string> labels,
                           std::span<const std::string> chem_symbols, std::span<const std::string> sfac_symbols,
                           std::span<const std::string> thermal_kinds, std::span<const float> occupancies,
                           std::span<const halvane::math3d::Vec3_SP> coordinates, std::span<const float> biso,
                           std::span<const halvane::atoms::Tensor6_SP> u, std::span<const std::int32_t> codes, int n,
                           const PDF_Phase& phase, halvane::atoms::Atom_List_Type& atoms);

// Supercells(k) from Cells(k) and the phase's multipliers (phase k from 1, when the job holds it).
void Set_Supercell_Cell(int k, const PDF_Phase& phase);

}  // namespace bremtok::pairdist
