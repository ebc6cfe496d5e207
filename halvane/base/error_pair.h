// The flag-and-message error pair that each Halvane module owns.
#pragma once

#include <string_view>

#include "halvane/base/fixed_text.h"

namespace halvane {

inline constexpr std::size_t Error_Message_Length = 150;
using Error_Message = text::Fixed_Text<Error_Message_Length>;

// Sets a module's pair: the flag true, the message cut or padded to 150 characters.
inline void Set_Error(bool& flag, Error_Message& message, std::string_view text)
{
    flag = true;
    message = text;
}

inline void Clear_Error(bool& flag, Error_Message& message)
{
    flag = false;
    message = "";
}

}  // namespace halvane
