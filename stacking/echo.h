// The program's framed banner and the account of the model that the listing opens with.
#pragma once

#include <optional>
#include <string_view>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// To the unit, or to the screen when none is given.
void WRITE_BANNER(std::optional<int> unit = std::nullopt);

// The crystal, layers, atoms and their scattering data, stacking, transitions and calculation
// settings as the set-up leaves them (coordinates in fractions, angles in radians). A few lines
// go to the screen. flag is not used.
void ECHO_INPUT(std::string_view input_name, int unit, bool flag, const Stacking_Model& m = Model());

}  // namespace bremtok::stacking
