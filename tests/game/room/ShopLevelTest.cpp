/*
 * Checks the level a shop gets when its room is initialised. A helper sets difficulty, stage and
 * room type, runs Init and reads the level back; one test does this with a new world per row, the
 * other twice in one world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayWorld.h"
#include "room/RoomLayout.h"

namespace {

// A one-screen room of that type built on the given stage and difficulty.
int BuildAndReadShopLevel(PlayWorld& world, RoomLayout& layout, int difficulty, int stage, int roomType)
{
    layout.Type = roomType;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    world.GetGame().Difficulty = difficulty;
    world.GetLevel().SetStage(stage, 0);
    world.Descriptor.Data = &layout;
    EXPECT_TRUE(world.GetRoom().Init(&layout, &world.Descriptor));
    return world.GetRoom().Shop().GetShopLevel();
}

TEST(ShopLevelTest, UpgradesRaiseTheShopOutsideTheWaveModesWhereTheStageDecides)
{
    struct Case
    {
        int difficulty, stage, roomType;
        std::vector<int> unlocked;
        int level;
    };
    // At difficulty 0 and 1 the unlocked ids decide, and 154 alone gives 5. At 2 and 3 the stage
    // decides: stage 3 gives 3 even with 154 unlocked.
    const Case cases[] = {
        {0, 1, 2, {}, 1},
        {0, 3, 2, {151}, 2},
        {1, 1, 2, {151, 152, 153}, 4},
        {0, 1, 2, {154}, 5},
        {2, 3, 2, {154}, 3},
        {3, 5, 2, {}, 5},
        {2, 6, 1, {}, 5},
        {3, 6, 2, {154}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " stage " << c.stage << " type "
                                        << c.roomType);
        PlayWorld world;
        for (int id : c.unlocked)
            world.GetManager().GetPersistentGameData().UnlockAchievement(id);
        RoomLayout layout;
        EXPECT_EQ(BuildAndReadShopLevel(world, layout, c.difficulty, c.stage, c.roomType), c.level);
    }
}

TEST(ShopLevelTest, AWaveFloorWithoutAShopKeepsTheLevelOfTheRoomBefore)
{
    PlayWorld world;
    RoomLayout layout;
    EXPECT_EQ(BuildAndReadShopLevel(world, layout, 2, 4, 2), 4);
    // The world is kept from the call above, where stage 4 gave 4; stage 7 leaves that value
    // standing.
    EXPECT_EQ(BuildAndReadShopLevel(world, layout, 2, 7, 2), 4);
}

} // namespace
