// System utilities: whether a directory exists, and the date-and-time line of listings and file headers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvane::sysutil {

// True when the name (trailing blanks ignored, cut to 512 characters) is an existing directory.
// Trailing separators ("/" or "\") do not matter; a blank name gives false. Asks the file
// system only: nothing is created, opened or run.
bool Directory_Exists(std::string_view name);

// A local date and time as the writers show it.
struct Date_Time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The system's local clock.
Date_Time Local_Date_Time();

// The clock Write_Date_Time reads: a test can fix it so that listings compare with golden
// files. An empty function puts the system's local clock back.
using Clock_Function = std::function<Date_Time()>;
void Set_Clock(Clock_Function clock);

// The date and time of the clock set by Set_Clock (the system's local clock when none is set).
Date_Time Clock_Date_Time();

// With a unit: an empty record, then " => Date: dd/mm/yyyy  Time: hh:mm:ss.sss". With a text:
// "#   Date: dd/mm/yyyy  Time: hh:mm:ss.sss" (40 characters), cut or blank-padded to the text's
// length. The clock is read once for both.
void Write_Date_Time(std::optional<int> unit = std::nullopt, std::string* text = nullptr);

}  // namespace halvane::sysutil
