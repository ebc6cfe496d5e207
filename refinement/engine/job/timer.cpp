// The job's clock, date line and timer lines, shared by both builds' timers.
#include "refinement/engine/job/timer.h"

#include <ctime>

#include "halvane/annealing/search/state_vectors.h"
#include "halvane/base/format.h"
#include "halvane/base/random.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Minutes east of UTC: tm_gmtoff is in seconds and includes daylight saving, so an offset of 19800
// s gives 330, and zones west of UTC give negative values.
Integer Zone_Minutes()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<Integer>(local.tm_gmtoff / 60);
}

}  // namespace

long Day_Number(int y, int m, int d)
{
    // January and February count as the last months of the year before, so that a leap day falls
    // at the end of the shifted year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0
    // to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked through for 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080; 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

Integer Read_Clock()
{
    const halvane::sysutil::Date_Time t = halvane::sysutil::Clock_Date_Time();
    Job().Flags.Date_Values = {t.year, t.month, t.day, Zone_Minutes(), t.hour, t.minute, t.second, t.millisecond};
    // 01:02:03.004 gives 3723004; the largest value of a day, 86399999, fits in 32 bits.
    return ((t.hour * 60 + t.minute) * 60 + t.second) * Counts_Per_Second + t.millisecond;
}

void Write_CPU_Time(float seconds)
{
    Write_Message(" ");
    Write_Message(" ");
    Write_Message(io::Format("(a,f10.3,a)", {"              CPU Time:", seconds, " seconds"}));
    for (int unit : {7, 8}) {
        io::Write_Record(unit, "");
        io::Write_Record(unit, " ");
        io::Write_Formatted(unit, "(a,f10.3,a)", {"              CPU Time:", seconds, " seconds"});
    }
    // The 23 blanks are as wide as the "CPU Time:" label above, so both figures stand in the same
    // columns.
    const std::string minutes = io::Format("(23x,f10.3,a)", {seconds / 60.0f, " minutes"});
    Write_Message(minutes);
    io::Write_Record(7, minutes);
    io::Write_Record(8, minutes);
}

void Seed_Generator(std::span<const Integer> seed)
{
    // The run time's own seed: the library's clock seed would repeat within a millisecond.
    if (seed.empty() || seed[0] == 0) {
        halvane::random::Uniform_Random_Seed();
        return;
    }
    halvane::annealing::Set_SimAnn_Seed(seed);
}

void Date_Time_Line(std::string& date, std::string& time)
{
    // Called for its side effect: it fills Date_Values, which the lines below format; v[3], the
    // zone, is left out.
    Read_Clock();
    Job_Flags& f = Job().Flags;
    const auto& v = f.Date_Values;
    io::Write_Internal(date, "(i4.4,i2.2,i2.2)", {v[0], v[1], v[2]});
    io::Write_Internal(time, "(3i2.2,'.',i3.3)", {v[4], v[5], v[6], v[7]});
    f.Date_Line = io::Format("(a,i2.2,'/',i2.2,'/',i4.4,a,i2.2,':',i2.2,':',i2.2,'.',i3.3)",
                             {"    Date: ", v[2], v[1], v[0], "  Time: ", v[4], v[5], v[6], v[7]});
}

}  // namespace bremtok::engine
