// The atom-site loops of a CIF: labels, symbols, coordinates, occupancies and displacement
// parameters as written in the file.
#pragma once

#include <span>
#include <string>

#include "halvane/crystal/atom_list.h"
#include "halvane/structure/cif_values.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Reads the atom-site loop of lines i..n, the first loop (by the CIF grammar) whose names hold
// "_atom_site_fract_x" (label, type symbol, fract x, y, z, occupancy, U or B iso; occupancy 1
// without its column), then the first loop holding "_atom_site_aniso_label", whose six U values
// go to the atom of the same label. Values are kept as written (U_Kind "u_ij", Biso = 8 pi^2
// Uiso), each bare, quoted or a text field. An atom is one row of its loop: the values after
// the loop's names up to the next name, "loop_", "data_" or the end; an incomplete last row
// makes no atom, nor does any text outside the loop (items, comments, text fields). i ends on
// the line where the atom loop stopped. Without a loop holding x, y and z: " Error reading
// atoms", with an empty list (the only error; the pair is never cleared here).
void Get_Cif_Atoms(std::span<const std::string> lines, int& i, int n, int& n_atoms, atoms::Atom_List_Type& atoms);

// The same over tokens = Cif_Tokens(lines, i, n), which a reader of several items makes once.
void Get_Cif_Atoms(std::span<const Cif_Token> tokens, std::span<const std::string> lines, int& i, int n, int& n_atoms,
                   atoms::Atom_List_Type& atoms);

}  // namespace halvane::structure_files
