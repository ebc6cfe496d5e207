// The process's CPU time, all its threads: a window program's time without the time it waits
// (for the display, for a click).
#pragma once

#include <time.h>

namespace bench {

inline double Cpu_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace bench
