// The splash picture shown while the viewer starts: a cell of the CsCl type on the picture's grey.
#pragma once

#include <span>

namespace bremtok::vistrom {

inline constexpr int Splash_Width = 480, Splash_Height = 424;
// The picture as the lines of an XPM image, for the splash dialog's picture field.
std::span<const char* const> Splash_Picture();

}  // namespace bremtok::vistrom
