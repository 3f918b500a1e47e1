#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the door-framed or the chained boss: every boss id it gives has a
// bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(MultiPartBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {4, 1, {}, {27}},
        {5, 0, {}, {5}},
        {5, 0, {18}, {5, 19}},
        {6, 0, {}, {6}},
    });
}

} // namespace
