#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the pinned, gorging or transforming bosses: every boss id it gives has a
// bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(GorgingBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {1, 1, {}, {43}},
        {2, 2, {}, {43}},
        {5, 0, {}, {46, 48}},
        {7, 1, {}, {49}},
        {7, 2, {}, {49}},
    });
}

} // namespace
