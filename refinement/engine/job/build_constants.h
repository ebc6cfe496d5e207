// Build constants of the refinement program: version, release and platform tag of its banner.
#pragma once

#include <string_view>

#include "halvane/base/program.h"

namespace bremtok::engine {

// The suite's version, which the build sets.
inline const std::string_view Program_Version = halvane::program::Suite_Version();
inline constexpr std::string_view Program_Release = "Dec2016";

// "WIN", "LIN", "MAC" or "SOL"; any other value is the generic platform.
std::string_view Build_OS_Tag();

}  // namespace bremtok::engine
