#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each look of the stage that can give the fading summoner: every boss id it gives has a
// bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(FadingSummonerBossChoiceSweepTest, EveryBossOfItsStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {5, 1, {}, {51}},
        {5, 2, {}, {51}},
    });
}

} // namespace
