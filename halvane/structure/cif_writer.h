// Writer of CIF files holding a structure's cell, symmetry and atom sites.
#pragma once

#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// The structural-data CIF (form code 2 and above): banner, data block (data_? for a blank
// name), the H-M and Hall symbols, every operator of the full list, the cell with its
// deviations and the volume, the atom-site loop (occupancies of the site, scaled so the first
// site sums to 1) and, when some atom is anisotropic, the U loop. The file is replaced only
// when complete; a unit already open on it is closed first. A failed open or write is reported
// through the message routines and leaves the former file as it was. Forms 0 (single crystal)
// and 1 (powder), and any code below 2, are the submission templates around the same data: a
// global block of items for a person to fill in ("?"), the chemical, experimental, refinement
// and geometry sections, and the character-set test lines.
void Write_Cif_Submission_Form(std::string_view file_name, int form, std::string_view block_name,
                               const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                               const atoms::Atom_List_Type& atoms);

// The skeleton of a powder-profile block: data_profile, its identifier ("?" for block 0), the
// processed-profile loop with one row of "?" and the character-set test lines. Replaced whole,
// as above.
void Write_Cif_Powder_Profile(std::string_view file_name, int block_number);

}  // namespace halvane::structure_files
