// A Shubnikov group from its symbol (a space-group symbol with primes on the elements combined
// with time reversal): the space group without primes and the time reversal of each operator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::magnetic {

struct Shubnikov_Group_Type {
    text::Fixed_Text<30> Shubnikov_Symbol;       // the part after the lattice in lower case
    symmetry::Space_Group_Type Space_Group;
    std::vector<std::int32_t> Time_Reversal;     // +1 or -1 per operator of Space_Group
};

inline constexpr int Max_Primed_Elements = 10;

// Empties shub, builds its space group from the symbol without primes, marks each primed
// element on the first operator (from the second) whose element fits it and each unprimed
// element likewise with +1, then closes the signs over products, so that every operator
// that is a product of marked ones gets the product of their signs (P n' m a': four primed
// of eight). ms is reset to its defaults. A symbol the space-group builder refuses leaves its
// error raised (Symmetry_Error) and Time_Reversal empty; a symbol beyond the fixed sizes (more
// than 10 primed elements, an element of more than 4 characters, more than 20 characters
// without the primes) is refused the same way with the space-group module's error.
void Build_Shubnikov_Group(std::string_view symbol, Shubnikov_Group_Type& shub, Magnetic_Symmetry_Type& ms);

}  // namespace halvane::magnetic
