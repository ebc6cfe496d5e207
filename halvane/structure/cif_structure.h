// The structure of one data block of a CIF: cell, space group and atoms in the library's
// conventions; and the Hermann-Mauguin symbol of a block.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// The quoted value of "_symmetry_space_group_name_H-M", else "_space_group_name_H-M_alt" (on
// the item's line or the next), with its setting suffix written as the space-group table
// writes it: "R -3 m H" and "R -3 m :H" give R -3 m, "R -3 m R" gives R -3 m:R, "F d -3 m S"
// F d -3 m, "P n -3 n Z1" P n -3 n:1, "P n n n :2" P n n n. Unquoted, "?" or "#": blank.
void Get_Cif_HM(std::span<const std::string> lines, int& i, int n, std::string& symbol);

// Reads data block `block` (1 when absent; a leading data_global block is not counted) of the
// first n lines: the cell (frame "A" by default), the atoms, and the group. The group is the one
// the file means: that of the Hermann-Mauguin symbol (any common spelling), else of the Hall
// symbol, else of the operators (any CIF value form). A bare R symbol takes the rhombohedral
// axes when the cell has them (a = b = c within 1e-3 of a, alpha = beta = gamma within 0.05
// degrees and away from 90), the hexagonal ones otherwise. When the file lists operators that
// form a group the symbol's group does not hold (another origin or cell), the group is built
// from them (the table setting of that number whose operators they are, when there is one),
// and a list that does not form a group leaves the symbol's group. Either way
// Structure_File_Note says which source, or which axes, were taken. The atoms then get Mult, Occ = occupancy x Mult / Multiplicity (Mult /
// Multiplicity for none), Biso from Uiso, and beta values. The error pair is only set, never
// cleared: " => Too many phases in this file " (more than 249 blocks), " => Data block number
// below 1", " Error reading atoms", " => No Space Group/No Symmetry information in this file ",
// " => Too many symmetry operators in this file (more than 192)" (with no symbol that builds),
// " => The space group <symbol> of this file cannot be built" (neither symbol nor operators
// build), " => The symmetry operators of this file cannot be read" (no symbol, bad operators).
inline constexpr int Max_Cif_Blocks = 249;

void Read_Cif_Structure(std::span<const std::string> lines, int n, cells::Cell_Type& cell,
                        symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                        std::optional<std::string_view> frame = std::nullopt, std::optional<int> block = std::nullopt);

}  // namespace halvane::structure_files
