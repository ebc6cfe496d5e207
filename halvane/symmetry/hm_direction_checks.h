// Character checks of a Hermann-Mauguin symbol already split into its symmetry directions
// ("4/M", "21/C", "-3"), reporting the first fault in words.
#pragma once

#include <array>

#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// symbol[d][p]: direction d (0..2), character p (0..3), upper case, blank where empty. Clears
// the error pair; the first fault sets it (" The symbol: 7 is not allowed", " Screw axis: 2 4 not
// allowed", ...).
void Check_HM_Symbol_Characters(const std::array<std::array<char, 4>, 3>& symbol);

}  // namespace halvane::symmetry
