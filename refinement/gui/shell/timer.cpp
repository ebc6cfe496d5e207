// The window program's timer: the elapsed time of a job on a monotonic clock (a date difference
// goes wrong at a month's end), and the seed as the console's.
#include "refinement/engine/job/timer.h"

#include <chrono>

namespace bremtok::engine {

namespace {

std::chrono::steady_clock::time_point job_start = std::chrono::steady_clock::now();

}  // namespace

void CPU_Timer(Integer mode)
{
    if (mode == 1) {
        Job_Flags& f = Job().Flags;
        f.Clock_Start = Read_Clock();
        f.Clock_Rate = Counts_Per_Second;
        job_start = std::chrono::steady_clock::now();
        return;
    }
    if (mode != 2) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - job_start;
    Write_CPU_Time(static_cast<float>(elapsed.count()));
}

void Set_Random_Seed(std::span<const Integer> seed) { Seed_Generator(seed); }

}  // namespace bremtok::engine
