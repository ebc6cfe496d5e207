// The ionic charges a CIF gives its atoms: the oxidation numbers of its atom-type category and
// the charges written in type symbols such as "Ti4+" or "O2-".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"

namespace halvane::structure_files {

// The charge at the end of a type symbol, after its letters: digits and a sign ("Ti4+" 4,
// "O2-" -2), a sign and digits ("Fe+3" 3), or a sign alone ("Cl-" -1). 0 for anything else
// ("Ti", "O1", "Ca2").
float Type_Symbol_Charge(std::string_view symbol);

// Sets the Charge of every atom from lines first..last: the "_atom_type_oxidation_number" of
// the atom type whose "_atom_type_symbol" is the atom's Sfac_Symbol (case ignored, both cut to
// its four characters), in a loop or as single items; else the charge of the symbol itself.
// An atom with neither keeps its charge. Values are read as CIF values: bare, quoted or text
// fields, "#" comments passed over; "?" and "." give no number.
void Get_Cif_Charges(std::span<const std::string> lines, int first, int last, atoms::Atom_List_Type& atoms);

}  // namespace halvane::structure_files
