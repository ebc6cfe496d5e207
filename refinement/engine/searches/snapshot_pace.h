// The pace of a file a viewer follows while a search runs: written at the first configuration,
// then at most once a second, and once more at the end when a configuration came after the last
// write, so the file ends as the search does without being replaced at every cycle.
#pragma once

#include <chrono>
#include <optional>

namespace bremtok::engine {

struct Snapshot_Pace {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> interval = std::chrono::seconds(1);
    std::optional<Clock::time_point> last_write;
    bool pending = false;  // a configuration not yet written

    // True when the configuration of time now is to be written (and counted as written);
    // otherwise it is pending.
    bool Due(Clock::time_point now);
    // True when the last configuration has not been written; it is then counted as written.
    bool Finish();
};

}  // namespace bremtok::engine
