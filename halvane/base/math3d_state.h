// State of the 3D module: the tolerance Eps_3D and the error pair, shared by all 3D routines.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::math3d {

inline constexpr float Default_Eps_3D = 1.0e-5f;
inline float Eps_3D = Default_Eps_3D;

inline bool Error_3D = false;
inline Error_Message Error_3D_Message;

inline void Set_Eps_3D(float value) { Eps_3D = value; }
inline void Init_Eps_3D() { Eps_3D = Default_Eps_3D; }
inline void Clear_3D_Error() { Clear_Error(Error_3D, Error_3D_Message); }
inline void Set_3D_Error(std::string_view text) { Set_Error(Error_3D, Error_3D_Message, text); }

}  // namespace halvane::math3d
