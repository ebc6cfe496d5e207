// System utilities over the file system and the local clock.
#include "halvane/base/sysutil.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::sysutil {

namespace {

// Answers whether a directory exists and supplies date and time, either from the system's local
// clock or from a replacement function set by the program. Write_Date_Time takes its time through
// Clock_Date_Time, so a replacement also governs the printed lines. Directory_Exists looks at no
// more than Name_Length characters of a name.
constexpr std::size_t Name_Length = 512;

Clock_Function& Clock()
{
    // Built on first use, so Set_Clock also works during the start-up of other static objects.
    static Clock_Function clock;
    return clock;
}

std::string Date_Time_Line(std::string_view lead, const Date_Time& t)
{
    // 5 March 2024 gives the lead followed by "05/03/2024  Time: 14:07:09.012"; the day comes
    // first.
    return io::Format("(a,i2.2,'/',i2.2,'/',i4.4,a,i2.2,':',i2.2,':',i2.2,'.',i3.3)",
                      {lead, t.day, t.month, t.year, "  Time: ", t.hour, t.minute, t.second, t.millisecond});
}

}  // namespace

bool Directory_Exists(std::string_view name)
{
    std::string path(text::Trimmed(name.substr(0, std::min(name.size(), Name_Length))));
    if (text::Is_Blank(path)) return false;
    // With or without trailing separators the answer is the same; the root stays "/".
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Date_Time Local_Date_Time()
{
    // Seconds and milliseconds come from this one reading, so they belong to the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

void Set_Clock(Clock_Function clock) { Clock() = std::move(clock); }

// An empty function passed to Set_Clock brings the local clock back.
Date_Time Clock_Date_Time() { return Clock() ? Clock()() : Local_Date_Time(); }

void Write_Date_Time(std::optional<int> unit, std::string* text)
{
    if (!unit && !text) return;
    // Read once, so the unit and the text show the same time.
    const Date_Time t = Clock_Date_Time();
    if (unit) {
        io::Write_Record(*unit, "");
        io::Write_Record(*unit, Date_Time_Line(" => Date: ", t));
    }
    if (text) text::Assign(*text, Date_Time_Line("#   Date: ", t));
}

}  // namespace halvane::sysutil
