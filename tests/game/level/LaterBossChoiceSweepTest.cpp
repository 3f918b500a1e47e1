#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the sliding summoner, a burrower or the moody blob: every boss id
// it gives has a bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(LaterBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        // The even floors give the first floor's pick of a pair only after it: a fresh draw of
        // them runs their other bosses' rooms.
        {1, 0, {346}, {65}},
        {2, 0, {346}, {}},
        {3, 0, {346, 347}, {66, 69}},
        {4, 0, {346, 347}, {67}},
    });
}

} // namespace
