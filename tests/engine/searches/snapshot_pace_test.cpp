// The pace of a search's snapshot file: the first configuration written, then at most one a
// second, and the last one written at the end only when it was held back.
#include "refinement/engine/searches/snapshot_pace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace bremtok::engine;
using namespace std::chrono_literals;

TEST(SnapshotPace, WritesTheFirstThenOneASecondAndTheHeldBackLast)
{
    Snapshot_Pace pace;
    const auto t0 = Snapshot_Pace::Clock::time_point{} + 100s;
    EXPECT_TRUE(pace.Due(t0));
    // 999 cycles within a second: none written.
    for (int k = 1; k < 1000; ++k) EXPECT_FALSE(pace.Due(t0 + k * 1ms)) << k;
    EXPECT_TRUE(pace.Due(t0 + 1s));
    EXPECT_FALSE(pace.Due(t0 + 1500ms));
    EXPECT_TRUE(pace.Due(t0 + 2200ms));  // a second after the last write, not after the slot
    EXPECT_FALSE(pace.Due(t0 + 3100ms));
    EXPECT_TRUE(pace.Finish());        // the last configuration was held back
    EXPECT_FALSE(pace.Finish());
}

TEST(SnapshotPace, NothingAtTheEndWhenTheLastWasWritten)
{
    Snapshot_Pace pace;
    EXPECT_FALSE(pace.Finish());  // a search without cycles
    const auto t0 = Snapshot_Pace::Clock::now();
    EXPECT_TRUE(pace.Due(t0));
    EXPECT_FALSE(pace.Finish());
    EXPECT_FALSE(pace.Due(t0 + 10ms));
    EXPECT_TRUE(pace.Due(t0 + 1s));
    EXPECT_FALSE(pace.Finish());
}

}  // namespace
