// The flag-and-message error pair that each Halvane module owns.
#pragma once

#include <string_view>

#include "halvane/base/fixed_text.h"

namespace halvane {

inline constexpr std::size_t Error_Message_Length = 150;
using Error_Message = text::Fixed_Text<Error_Message_Length>;
// The message of a module whose errors name files and folders: a deep path is never cut.
using Path_Error_Message = text::Fixed_Text<512>;

// Sets a module's pair: the flag true, the message cut or padded to its length.
template <std::size_t N>
inline void Set_Error(bool& flag, text::Fixed_Text<N>& message, std::string_view text)
{
    flag = true;
    message = text;
}

template <std::size_t N>
inline void Clear_Error(bool& flag, text::Fixed_Text<N>& message)
{
    flag = false;
    message = "";
}

}  // namespace halvane
