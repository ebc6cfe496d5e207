// The atom-site loops of a CIF: labels, symbols, coordinates, occupancies and displacement
// parameters as written in the file.
#pragma once

#include <span>
#include <string>

#include "halvane/crystal/atom_list.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Reads the "_atom_site_" loop of lines i..n (label, type symbol, fract x, y, z, occupancy,
// U or B iso; occupancy 1 without its column) and then the "_atom_site_aniso_" loop of the
// same range, wherever it stands, whose six U values go to the atom of the same label. Values
// are kept as written (U_Kind "u_ij", Biso = 8 pi^2 Uiso). A record is complete when it holds a
// value for every column of its loop, over as many lines as it takes; a loop ends at a blank
// line or at a line beginning with "_", "loop_" or "data_". Item names inside semicolon text
// fields are not taken, nor names that do not head a loop (alone on their line under "loop_"):
// values whose header was lost make no atoms. i ends where the atom loop stopped. A range without x, y and z
// columns: " Error reading atoms", with an empty list (the only error; the pair is never
// cleared here).
void Get_Cif_Atoms(std::span<const std::string> lines, int& i, int n, int& n_atoms, atoms::Atom_List_Type& atoms);

}  // namespace halvane::structure_files
