// Random deviates: the module's error pair, then the uniform source, the continuous and the discrete deviates.
//
// Every deviate draws from Uniform_Random, in the order its routine documents, so a seed put
// with Uniform_Random_Seed reproduces a whole sequence of deviates (a simulated pattern with
// its noise, for instance). Routines with a first-call flag keep their set-up values in the
// module; a call with first false before any set-up of its method, or after a set-up that
// failed, sets itself up from its arguments instead of using stale values.
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::random {

inline bool Random_Error = false;
inline Error_Message Random_Error_Message;

inline void Clear_Random_Error() { Clear_Error(Random_Error, Random_Error_Message); }
inline void Set_Random_Error(std::string_view text) { Set_Error(Random_Error, Random_Error_Message, text); }

}  // namespace halvane::random

#include "halvane/base/random_uniform.h"
#include "halvane/base/random_continuous.h"
#include "halvane/base/random_discrete.h"
