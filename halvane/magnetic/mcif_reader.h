// Reader of magnetic CIF files: the magnetic cell, the magnetic space group and the magnetic
// atoms with their moments and form factors.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// Reads the file whole. Both item dialects are read, with the operator loop names the
// library's writer uses and the newer dotted names (operators with their time reversal and no
// moment part, whose moment matrix then follows from the rotation and the time reversal). The
// cell is written only when the file gives the a length. Failures set Mag_Error; the records
// then hold what was read up to the failure and must not be used. Incommensurate (superspace)
// files, which list no operators of these loops, are refused with the no-operator message;
// a file of more than 9216 operators (operations times centrings) is refused.
void Read_Magnetic_Cif(std::string_view file_name, cells::Cell_Type& cell, Magnetic_Space_Group_Type& g,
                       atoms::Magnetic_Atom_List_Type& atom_list);

// The same over lines already in memory; file_name only names them in messages.
void Read_Magnetic_Cif_Lines(std::span<const std::string> lines, std::string_view file_name, cells::Cell_Type& cell,
                             Magnetic_Space_Group_Type& g, atoms::Magnetic_Atom_List_Type& atom_list);

}  // namespace halvane::magnetic
