// The restraint lines of a general input file: DFIX distances, AFIX angles and TFIX torsion
// angles between an atom of the asymmetric unit and atoms that may carry a symmetry code.
#pragma once

#include <string_view>

#include "halvane/crystal/atom_list.h"

namespace halvane::codes {

// text: the line after its keyword: the observed value, an optional sigma (raised to the
// smallest one; default when absent), then pairs (DFIX), triples (AFIX) or quadruples (TFIX) of
// atom names; names after the first of a group may end in "_" and a symmetry code. Appends one
// restraint per group, all or none: any error (Codes_Error, not cleared on entry) stores
// nothing, and so does a line whose restraints would not fit the list sized for them. A blank
// text, or a list never allocated, changes nothing.
void Read_DFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms);
void Read_AFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms);
void Read_TFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms);

}  // namespace halvane::codes
