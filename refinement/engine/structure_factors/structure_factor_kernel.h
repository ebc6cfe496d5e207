// The engine's name for the library's operator-by-atom kernel (one kernel for both).
#pragma once

#include "halvane/crystal/structure_factor_kernel.h"

namespace bremtok::engine {
namespace sf_kernel = halvane::sf_kernel;
}  // namespace bremtok::engine
