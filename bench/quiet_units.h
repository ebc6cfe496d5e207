// The console, listing and summary of a job run inside a benchmark go nowhere.
#pragma once

#include <cstdio>

#include "halvane/base/units.h"

namespace bench {

inline void Quiet_Units()
{
    for (int unit : {halvane::io::Console_Out, 7, 8}) {
        halvane::io::Close_Unit(unit);
        halvane::io::Attach_Unit(unit, std::fopen("/dev/null", "w"), true);
    }
}

}  // namespace bench
