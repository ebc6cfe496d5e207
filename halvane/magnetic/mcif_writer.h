// Writer of magnetic CIF files: the magnetic space group, its cell and the magnetic atoms with
// their moments, in the items and loops the magnetic CIF reader reads back.
#pragma once

#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// The web address written on the fourth line of every file; its start value is the build
// setting BREMTOK_SOURCE_ADDRESS, and a program may set its own.
std::string& Mcif_Source_Address();

// Writes the file onto an open unit, which stays open. The cell is written from cell when the
// group has its own (Magnetic_Cell), else from other_cell when given, else not at all.
// Returns false when a record could not be written.
bool Write_Magnetic_Cif_File(int unit, const cells::Cell_Type& cell, const Magnetic_Space_Group_Type& g,
                             const atoms::Magnetic_Atom_List_Type& atom_list,
                             const cells::Cell_Type* other_cell = nullptr);

// The same into a named file, replaced only when written whole (through a temporary file
// beside it); a file that cannot be opened or written sets Mag_Error and leaves the former
// file as it was.
void Write_Magnetic_Cif(std::string_view file_name, const cells::Cell_Type& cell, const Magnetic_Space_Group_Type& g,
                        const atoms::Magnetic_Atom_List_Type& atom_list, const cells::Cell_Type* other_cell = nullptr);

}  // namespace halvane::magnetic
