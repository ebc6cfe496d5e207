// Error pair of the string utilities.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::strings {

inline bool String_Error = false;
inline Error_Message String_Error_Message;

// The pair is written only through these two, so a clear flag has a blank message already: the
// number readers clear it for every word they read.
inline void Clear_String_Error()
{
    if (String_Error) Clear_Error(String_Error, String_Error_Message);
}
inline void Set_String_Error(std::string_view text) { Set_Error(String_Error, String_Error_Message, text); }

}  // namespace halvane::strings
