#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the peeling, rolling or swarm-splitting boss: every boss id it gives has a
// bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(PeelingRollingBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {1, 0, {346}, {60, 61}},
        {2, 0, {346}, {60}},
        {5, 0, {346}, {58}},
    });
}

} // namespace
