#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// Stage 11 gives the swarm weaver in its first look and the laser twins in its second: each id
// has a bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(DeepFloorBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {11, 0, {}, {54}},
        {11, 1, {}, {40}},
    });
}

} // namespace
