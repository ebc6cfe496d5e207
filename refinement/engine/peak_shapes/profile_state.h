// Error pair of the peak-shape functions (the only failure they report: a Pearson VII exponent).
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace bremtok::engine {

inline bool Profile_Error = false;
inline halvane::Error_Message Profile_Error_Message;

inline void Clear_Profile_Error() { halvane::Clear_Error(Profile_Error, Profile_Error_Message); }
inline void Set_Profile_Error(std::string_view text)
{
    halvane::Set_Error(Profile_Error, Profile_Error_Message, text);
}

}  // namespace bremtok::engine
