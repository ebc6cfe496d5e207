// The splash picture shown while the viewer starts: a cell of the CsCl type on the picture's grey.
#pragma once

#include <string>
#include <vector>

namespace bremtok::vistrom {

inline constexpr int Splash_Width = 480, Splash_Height = 424;
// The picture as the lines of an XPM file.
std::vector<std::string> Splash_Lines();

}  // namespace bremtok::vistrom
