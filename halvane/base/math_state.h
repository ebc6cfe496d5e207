// State of the general mathematics module: the tolerance Math_Eps and the error pair.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::mathgen {

inline constexpr float Default_Math_Eps = 1.0e-5f;
inline float Math_Eps = Default_Math_Eps;

inline bool Math_Error = false;
inline Error_Message Math_Error_Message;

inline void Set_Eps(float value) { Math_Eps = value; }
inline void Init_Eps() { Math_Eps = Default_Math_Eps; }
inline void Clear_Math_Error() { Clear_Error(Math_Error, Math_Error_Message); }
inline void Set_Math_Error(std::string_view text) { Set_Error(Math_Error, Math_Error_Message, text); }

}  // namespace halvane::mathgen
