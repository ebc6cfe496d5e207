// The colour and sphere radius an atom gets when its file gives none: one row per element,
// hydrogen to radon, matched by the mixed-case or the upper-case symbol.
#pragma once

#include <string_view>

#include "viewer/model.h"

namespace bremtok::vistrom {

// Mid grey for an unknown symbol.
Rgba Default_Element_Colour(std::string_view symbol);
// 1.0 for an unknown symbol.
float Default_Element_Radius(std::string_view symbol);

}  // namespace bremtok::vistrom
