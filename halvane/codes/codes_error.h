// The error pair of the refinement-code module.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::codes {

inline bool Codes_Error = false;
inline Path_Error_Message Codes_Error_Message;  // a refusal names the file, the line and the line as written

inline void Clear_Codes_Error() { Clear_Error(Codes_Error, Codes_Error_Message); }

}  // namespace halvane::codes
