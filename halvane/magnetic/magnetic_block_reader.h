// Reader of the mag_structure ... end_mag block of a general input file: a magnetic structure
// in the propagation-vector description, its atoms, and optionally its domains and Shubnikov
// group.
#pragma once

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/magnetic/shubnikov_group.h"
#include "halvane/structure/file_lines.h"

namespace halvane::magnetic {

// Reads the block between the last "mag_structure" line and the first "end_mag" line of lines
// n_ini..n_end (0 meaning the first and the last line of the file); on return n_ini and n_end
// are the line numbers of those two lines, 0 when not found. With shub the block must hold a
// "shubnikov" line; "magdom" lines are read only with domains; "spherical" coefficients need
// the cell. Failures set Mag_Error (magnetic_state.h) and end the read, but for "spherical"
// without a cell, which sets it and reads on. Beyond the record's fixed bounds (12 propagation
// vectors or coefficients, 24 domains, 4 representations of 12 basis functions, 8 magnetic
// operators per operator) a block is refused with a message; operator and atom lists are
// sized by the block.
void Read_Magnetic_Structure(const structure_files::File_Lines_Type& file, int& n_ini, int& n_end,
                             Magnetic_Symmetry_Type& ms, atoms::Magnetic_Atom_List_Type& atom_list,
                             Shubnikov_Group_Type* shub = nullptr, Magnetic_Domain_Type* domains = nullptr,
                             const cells::Cell_Type* cell = nullptr);

}  // namespace halvane::magnetic
