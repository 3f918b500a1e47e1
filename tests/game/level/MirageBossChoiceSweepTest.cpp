#include <gtest/gtest.h>

#include <set>

#include "BossChoiceSweep.h"

namespace {

// The last stage's final boss room is the wall boss's or the form-changing boss's lair: every
// look gives that boss id, some of its bundled rooms hold the form-changing boss, and each room
// loads with its boss and runs 300 frames.
TEST(MirageBossChoiceSweepTest, TheLastStageGivesTheLairsOfTheFormChanger)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns({
        {12, 0, {}, {70}},
        {12, 1, {}, {70}},
    });
    RoutineWorld loader(1);
    RoomConfig config;
    ASSERT_TRUE(config.LoadStages("stages.xml"));
    for (const int32_t boss : {70, 73})
    {
        int lairs = 0;
        for (const RoomConfig::Room* layout : config.GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, boss))
            lairs += PlacedTypes(*layout).count(412) != 0 ? 1 : 0;
        EXPECT_EQ(lairs, 2) << "boss " << boss;
    }
}

} // namespace
