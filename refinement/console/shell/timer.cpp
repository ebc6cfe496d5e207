// The console bodies of the job's timer and of the seed of the random generator.
#include "refinement/engine/job/timer.h"

namespace bremtok::engine {

void CPU_Timer(Integer mode)
{
    Job_Flags& f = Job().Flags;
    if (mode == 1) {
        f.Clock_Start = Read_Clock();
        f.Clock_Rate = Counts_Per_Second;
        return;
    }
    if (mode != 2) return;
    const auto& v = f.Date_Values;
    const long previous_day = Day_Number(v[0], v[1], v[2]);
    const Integer count = Read_Clock();
    const long days = Day_Number(v[0], v[1], v[2]) - previous_day;
    const Integer rate = f.Clock_Rate < 1 ? 1 : f.Clock_Rate;
    const float t = static_cast<float>(86400.0 * static_cast<double>(days) +
                                       static_cast<double>(count - f.Clock_Start) / rate);

    Write_CPU_Time(t);
}

void Set_Random_Seed(std::span<const Integer> seed) { Seed_Generator(seed); }

}  // namespace bremtok::engine
