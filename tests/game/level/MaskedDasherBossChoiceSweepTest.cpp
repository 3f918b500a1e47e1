#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For the stage that gives the masked dasher: every boss id it gives has a bundled boss room, and
// each of those rooms loads with its boss and runs 300 frames.
TEST(MaskedDasherBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {7, 1, {}, {31}},
    });
}

} // namespace
