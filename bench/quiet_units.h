// The console, listing and summary of a job run inside a benchmark go nowhere the user sees:
// the listing and summary to /dev/null, the console to a scratch file whose last lines give the
// reason of a job that stopped (Console_Tail), for the benchmark's error.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

#include "halvane/base/units.h"

namespace bench {

inline std::FILE*& Console_Capture()
{
    static std::FILE* f = nullptr;
    return f;
}

inline void Quiet_Units()
{
    for (int unit : {7, 8}) {
        halvane::io::Close_Unit(unit);
        halvane::io::Attach_Unit(unit, std::fopen("/dev/null", "w"), true);
    }
    // The unit owns the scratch file and closes it when it is closed again.
    halvane::io::Close_Unit(halvane::io::Console_Out);
    Console_Capture() = std::tmpfile();
    halvane::io::Attach_Unit(halvane::io::Console_Out,
                             Console_Capture() != nullptr ? Console_Capture() : std::fopen("/dev/null", "w"), true);
}

// The last lines (at most count, blank ones left out) the job wrote to its console since
// Quiet_Units, joined by " / ".
inline std::string Console_Tail(std::size_t count = 2)
{
    std::FILE* f = Console_Capture();
    if (f == nullptr) return {};
    halvane::io::Flush_Unit(halvane::io::Console_Out);
    std::fflush(f);
    std::rewind(f);
    std::deque<std::string> lines;
    std::string line;
    for (int c = std::fgetc(f);; c = std::fgetc(f)) {
        if (c == '\n' || c == EOF) {
            if (line.find_first_not_of(' ') != std::string::npos) {
                lines.push_back(line.substr(line.find_first_not_of(' ')));
                if (lines.size() > count) lines.pop_front();
            }
            line.clear();
            if (c == EOF) break;
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fseek(f, 0, SEEK_END);
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : " / ") + l;
    return out;
}

}  // namespace bench
