// The moment part of a symmetry operator in u,v,w ("-u,v,-w"), as the magnetic files write it after MSYM.
#pragma once

#include <string>

#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::engine {

// The rotation of op times the time reversal t (+1 or -1), and times -1 more when the rotation's
// determinant is negative (a moment is an axial vector), written in u, v, w with no
// translation into text (its declared length kept, cut or padded); returns the length of the
// text without trailing blanks. The operator's own translation is never written.
int Magnetic_Operator_Text(const halvane::symmetry::Symmetry_Operator_Type& op, int t, std::string& text);

}  // namespace bremtok::engine
