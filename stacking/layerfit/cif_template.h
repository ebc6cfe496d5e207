// A stacking model from an ordinary crystal structure: the atoms of the conventional cell of a
// CIF cut into slabs of equal thickness along c, one layer type per slab, each slab stacked on
// the one below it with probability 1, and fixed instrument and calculation settings.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

// The model from the CIF file: n slabs of thickness x (fractions of c). The atom positions are
// left in the engine's scale (x 2 pi), shifted so that the lowest atom of each slab is at the
// origin of its layer. False, with the message, for a CIF that cannot be read, n outside
// 1 to 20, a slab without atoms or with more than 200.
bool Build_Template_From_Cif(std::string_view file_name, int n, float x, std::string& message, Lfit_State& s = Lfit());

// The same from the lines of the file; file_name goes into the title only.
bool Build_Template_From_Lines(std::span<const std::string> lines, std::string_view file_name, int n, float x,
                               std::string& message, Lfit_State& s = Lfit());

}  // namespace bremtok::layerfit
