// Error pair of the pair-distribution program's text module.
#pragma once

#include "halvane/base/error_pair.h"

namespace bremtok::pairdist {

inline bool Text_Error = false;
inline halvane::Error_Message Text_Error_Message;

inline void Clear_Text_Error() { halvane::Clear_Error(Text_Error, Text_Error_Message); }
inline void Set_Text_Error(std::string_view text) { halvane::Set_Error(Text_Error, Text_Error_Message, text); }

}  // namespace bremtok::pairdist
