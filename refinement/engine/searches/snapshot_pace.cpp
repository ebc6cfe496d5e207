// The pace of a search's snapshot file.
#include "refinement/engine/searches/snapshot_pace.h"

namespace bremtok::engine {

bool Snapshot_Pace::Due(Clock::time_point now)
{
    if (last_write && now - *last_write < interval) {
        pending = true;
        return false;
    }
    last_write = now;
    pending = false;
    return true;
}

bool Snapshot_Pace::Finish()
{
    const bool due = pending;
    pending = false;
    return due;
}

}  // namespace bremtok::engine
