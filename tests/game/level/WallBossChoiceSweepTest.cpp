#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// Every look of the last stage gives the two-form wall boss: its bundled boss rooms load with the
// boss and its hands and run 300 frames.
TEST(WallBossChoiceSweepTest, EveryBossOfTheLastStageHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {12, 0, {}, {70}},
        {12, 1, {}, {70}},
    });
}

} // namespace
