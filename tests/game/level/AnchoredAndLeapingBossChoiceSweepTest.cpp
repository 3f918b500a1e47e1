#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the anchored boss, the stomping or the leaping spawner boss, or the
// pair of bosses of types 52 and 36: every boss id it gives has a bundled boss room, and each of
// those rooms loads with its boss and runs 300 frames.
TEST(AnchoredAndLeapingBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {3, 1, {}, {26, 29}},
        {5, 1, {}, {15, 30, 35}},
        {7, 0, {}, {7, 16, 30, 53}},
    });
}

} // namespace
