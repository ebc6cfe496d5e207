// The atoms of a phase's super-cell in P1, from its asymmetric unit and space group, for the
// pair-distribution calculation.
#pragma once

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

// Supercells(k) from Cells(k) and the phase's multipliers (phase k from 1, when the job holds it).
void Set_Supercell_Cell(int k, const PDF_Phase& phase);

}  // namespace bremtok::pairdist
