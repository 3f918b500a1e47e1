#include <gtest/gtest.h>

#include "FamiliarWorld.h"

// The player's room, floor and hit hooks reach every familiar of the room.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kCoinPayer = 21;
constexpr int32_t kSeededShooter = 119;
constexpr int32_t kEgg = 124;
constexpr int32_t kWallWalker = 85;

class FamiliarPlayerHooksTest : public ::testing::Test
{
protected:
    FamiliarPlayerHooksTest() { m_world.Player.StartingStateDone = true; }

    FamiliarWorld m_world;
};

TEST_F(FamiliarPlayerHooksTest, RoomClearCountsOneRoomForEveryFamiliarOfTheRoom)
{
    Entity_Familiar* payer = m_world.Spawn(kCoinPayer);
    Entity_Familiar* egg = m_world.Spawn(kEgg);
    ASSERT_NE(egg, nullptr);
    m_world.Player.TriggerRoomClear();
    m_world.Player.TriggerRoomClear();
    EXPECT_EQ(payer->RoomClearCount, 2);
    EXPECT_EQ(egg->RoomClearCount, 2);
}

TEST_F(FamiliarPlayerHooksTest, NewFloorResetsTheSeededShootersLookAndPlacesTheFamiliarsAtThePlayer)
{
    Entity_Familiar* shooter = m_world.Spawn(kSeededShooter, Vector2(100.0f, 150.0f));
    ASSERT_NE(shooter, nullptr);
    shooter->SubType = 1;
    m_world.Player.TriggerNewStage();
    EXPECT_EQ(shooter->SubType, 0);
    EXPECT_EQ(shooter->Position, m_world.Player.Position);
}

TEST_F(FamiliarPlayerHooksTest, AHitCracksAWholeEggOnly)
{
    Entity_Familiar* whole = m_world.Spawn(kEgg);
    Entity_Familiar* cracked = m_world.Spawn(kEgg);
    ASSERT_NE(cracked, nullptr);
    cracked->State = 2;
    Entity_Familiar::RunForRoom(&Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(whole->State, 1);
    EXPECT_EQ(cracked->State, 2);
}

TEST_F(FamiliarPlayerHooksTest, ThePlayersHitReachesTheFamiliars)
{
    Entity_Familiar* egg = m_world.Spawn(kEgg);
    ASSERT_NE(egg, nullptr);
    m_world.Player.Health.Hearts = 6;
    Entity::EntityRef source;
    ASSERT_TRUE(m_world.Player.TakeDamage(1.0f, 0, source, 30));
    EXPECT_EQ(egg->State, 1);
}

TEST_F(FamiliarPlayerHooksTest, EnteringARoomResetsTheFamiliarsByVariant)
{
    struct Row
    {
        bool EggVisible;
        int32_t RoomsBefore;
        int32_t RoomsAfter;
    };
    // An egg that hatched (invisible) starts counting anew; a whole one keeps its count.
    const Row rows[] = {{false, 5, 0}, {true, 5, 5}};
    for (const Row& row : rows)
    {
        Entity_Familiar* egg = m_world.Spawn(kEgg);
        Entity_Familiar* walker = m_world.Spawn(kWallWalker);
        ASSERT_NE(walker, nullptr);
        egg->State = 1;
        egg->Visible = row.EggVisible;
        egg->RoomClearCount = row.RoomsBefore;
        walker->MoveDirection = 0;
        walker->TargetPosition = Vector2(50.0f, 50.0f);
        m_world.Player.TriggerRoomLoad();
        EXPECT_EQ(egg->State, 0);
        EXPECT_TRUE(egg->Visible);
        EXPECT_EQ(egg->RoomClearCount, row.RoomsAfter) << row.EggVisible;
        EXPECT_EQ(walker->MoveDirection, 3);
        EXPECT_EQ(walker->TargetPosition, Vector2());
        egg->Remove();
        walker->Remove();
    }
}

} // namespace
