// The error pair of the simulated-annealing module: only the checks before a run clear the flag,
// and nothing clears the message.
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::annealing {

inline bool SimAnn_Error = false;
inline Path_Error_Message SimAnn_Error_Message;  // a refusal names the file, the line and the word

inline void Set_SimAnn_Error(std::string_view text) { Set_Error(SimAnn_Error, SimAnn_Error_Message, text); }

}  // namespace halvane::annealing
