#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the head thrower: every boss id it gives has a bundled boss room,
// and each of those rooms loads with its boss and runs 300 frames.
TEST(LaterWallBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {7, 0, {347}, {72}},
        {7, 2, {347}, {72}},
    });
}

} // namespace
