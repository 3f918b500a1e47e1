#include <gtest/gtest.h>

#include <set>

#include "BossChoiceSweep.h"

namespace {

// The last stage's own boss room belongs to the form-changing boss: every look gives its boss id,
// each room of that id loads with it, takes that id from it and runs 300 frames, and no bundled
// boss room of another id holds it.
TEST(MirageBossChoiceSweepTest, TheLastStageGivesTheLairsOfTheFormChanger)
{
    ExpectEveryBossOfTheStagesLoadsAndRuns(
        {
            {12, 0, {}, {70}},
            {12, 1, {}, {70}},
        },
        {70});
    RoutineWorld loader(1);
    RoomConfig config;
    ASSERT_TRUE(config.LoadStages("stages.xml"));
    std::set<int32_t> idsHoldingIt;
    int lairs = 0;
    for (const RoomConfig::Room* layout : config.GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, -1))
    {
        if (PlacedTypes(*layout).count(412) == 0)
            continue;
        idsHoldingIt.insert(layout->Subtype);
        ++lairs;
    }
    EXPECT_EQ(idsHoldingIt, std::set<int32_t>{70});
    EXPECT_EQ(lairs, 2);
    int ofTheLastStage = 0;
    for (const RoomConfig::Room* layout : config.GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, 70))
        ofTheLastStage += PlacedTypes(*layout).count(412) != 0 ? 1 : 0;
    EXPECT_EQ(ofTheLastStage, 2) << "every room of the last stage's boss holds the form changer";
}

} // namespace
