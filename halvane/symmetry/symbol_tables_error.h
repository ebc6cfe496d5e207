// Error pair of the space-group symbol tables (set only by the generator look-up).
#pragma once

#include "halvane/base/error_pair.h"

namespace halvane::symtab {

inline bool Symbol_Tables_Error = false;
inline Error_Message Symbol_Tables_Message;

}  // namespace halvane::symtab
