// Shared state of the space-group symmetry module: its error pair, the hexagonal flag and the
// tolerances its routines compare with.
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::symmetry {

inline bool Symmetry_Error = false;
inline Error_Message Symmetry_Error_Message;

// Copy of Hexagonal_Ops of the last group built; the operator-symbol routines read it to pick
// the hexagonal standard rotations instead of the cubic ones.
inline bool Hexagonal_Flag = false;

inline void Clear_Symmetry_Error() { Clear_Error(Symmetry_Error, Symmetry_Error_Message); }
inline void Set_Symmetry_Error(std::string_view text) { Set_Error(Symmetry_Error, Symmetry_Error_Message, text); }

// Translation components, coordinates and coefficients.
inline constexpr float Eps_Symm = 2.0e-4f;
// The summed absolute translation of the identity; the summed coefficients of a row that has
// no rotation part.
inline constexpr float Eps_Sum = 6.0e-4f;

}  // namespace halvane::symmetry
