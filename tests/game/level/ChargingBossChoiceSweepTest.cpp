#include <gtest/gtest.h>

#include "BossChoiceSweep.h"

namespace {

// For each stage that can give the lane dashers, the slowing summoner, the lane chargers, the
// leaping laser beasts, the screaming flyer or the phased beam bosses: every boss id it gives has a
// bundled boss room, and each of those rooms loads with its boss and runs 300 frames.
TEST(ChargingBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {3, 0, {5}, {10, 22}},
        {5, 0, {5}, {11}},
        {7, 0, {5}, {12}},
        {7, 0, {5, 66}, {38}},
        {7, 0, {68}, {41, 42}},
        {8, 0, {}, {8}},
        {8, 0, {34}, {25}},
        {10, 0, {}, {24}},
    });
}

} // namespace
