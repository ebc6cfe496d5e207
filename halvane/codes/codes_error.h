// The error pair of the refinement-code module.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::codes {

inline bool Codes_Error = false;
inline Error_Message Codes_Error_Message;

inline void Clear_Codes_Error() { Clear_Error(Codes_Error, Codes_Error_Message); }

}  // namespace halvane::codes
