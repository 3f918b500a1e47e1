#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// The ninth stage always gives the floor face: its bundled boss rooms load with the face and run
// 300 frames.
TEST(FloorFaceBossChoiceSweepTest, EveryBossOfTheNinthStageHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {9, 0, {}, {63}},
    });
}

} // namespace
