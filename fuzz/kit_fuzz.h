// Fuzz helper of the kit's targets: the headless kit initialised once, and every input starting
// from no window, no answer and no error.
#pragma once

#include "kit/kit.h"
#include "kit/script.h"

namespace bremtok_fuzz {

inline void Fresh_Kit()
{
    static const bool initialised = [] {
        kit::WInitialise();
        return true;
    }();
    (void)initialised;
    kit::script::Reset();
    kit::Clear_Error();
}

}  // namespace bremtok_fuzz
