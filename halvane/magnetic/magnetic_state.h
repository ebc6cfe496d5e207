// Error pair of the magnetic-symmetry module, shared by every builder and reader of the area.
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::magnetic {

inline bool Mag_Error = false;
inline Path_Error_Message Mag_Error_Message;

inline void Clear_Magnetic_Error() { Clear_Error(Mag_Error, Mag_Error_Message); }
inline void Set_Magnetic_Error(std::string_view text) { Set_Error(Mag_Error, Mag_Error_Message, text); }

}  // namespace halvane::magnetic
