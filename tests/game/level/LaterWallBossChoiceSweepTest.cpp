#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the head thrower, the teleporting bomber, the wall face or the orbit
// bouncer: every boss id it gives has a bundled boss room, and each of those rooms loads with its
// boss and runs 300 frames.
TEST(LaterWallBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {7, 0, {347}, {72}},
        {7, 2, {347}, {72}},
        {7, 0, {}, {33}},
        {4, 1, {}, {36}},
        {5, 0, {347}, {68}},
    });
}

} // namespace
