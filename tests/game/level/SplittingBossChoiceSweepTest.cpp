#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the splitting leaper or the splitting jumper: every boss id it gives
// has a bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(SplittingBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {3, 1, {}, {50, 52}},
        {4, 2, {}, {50}},
        {3, 0, {346}, {57, 59}},
        {4, 1, {346}, {50, 57}},
    });
}

} // namespace
