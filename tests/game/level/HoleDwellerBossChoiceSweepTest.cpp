#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// Stage 10 gives the hole dweller in its second look and the leaping laser beast in its first:
// every boss id either look gives has a bundled boss room, and each of those rooms loads with its
// boss and runs 300 frames.
TEST(HoleDwellerBossChoiceSweepTest, EveryBossOfBothLooksOfStageTenHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {10, 1, {}, {39}},
        {10, 0, {}, {24}},
    });
}

} // namespace
