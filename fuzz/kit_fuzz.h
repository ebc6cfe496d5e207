// Fuzz helper of the kit's targets: the headless kit initialised once, and every input starting
// from no window, no answer and no error.
#pragma once

#include <string_view>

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

// The lines of a window target's input, each "<field or button id> <text>", at most lines of
// them: act(id, text) for each (a line without a leading number has id 0) until it gives false.
template <typename Act>
void For_Each_Field_Line(std::string_view input, int lines, Act act)
{
    std::size_t start = 0;
    int done = 0;
    while (start < input.size() && ++done <= lines) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        const std::size_t blank = line.find(' ');
        int id = 0;
        for (char c : line.substr(0, blank)) {
            if (c < '0' || c > '9' || id > 100000) break;
            id = id * 10 + (c - '0');
        }
        if (!act(id, blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1))) return;
    }
}

}  // namespace bremtok_fuzz
