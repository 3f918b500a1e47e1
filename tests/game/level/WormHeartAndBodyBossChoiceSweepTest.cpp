#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the burrowing worm, the beating heart or the necked brute: every
// boss id it gives has a bundled boss room, and each of those rooms loads with its boss and runs
// 300 frames.
TEST(WormHeartAndBodyBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {1, 1, {}, {34, 37}},
        {2, 1, {}, {18, 32, 37}},
    });
}

} // namespace
