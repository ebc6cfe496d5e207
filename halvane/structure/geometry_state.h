// Error pair of the geometry module, shared by its measures, rotations, neighbour tables and
// listings.
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::geometry {

// Keeps the last failure until a routine that clears it on entry runs, or Clear_Geometry_Error.
inline bool Geometry_Error = false;
inline Error_Message Geometry_Error_Text;

inline void Clear_Geometry_Error() { Clear_Error(Geometry_Error, Geometry_Error_Text); }
inline void Set_Geometry_Error(std::string_view text) { Set_Error(Geometry_Error, Geometry_Error_Text, text); }

}  // namespace halvane::geometry
