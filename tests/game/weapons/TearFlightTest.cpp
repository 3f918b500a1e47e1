#include <gtest/gtest.h>

#include "TearWorld.h"
#include "grid/GridEntity.h"
#include "roomgrid/RoomGrid.h"

namespace {

using ZIRK::Math::Vector2;

class TearFlightTest : public ::testing::Test
{
protected:
    Entity_Tear* StillTear()
    {
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(300, 280));
        tear->FallingSpeed = 0.0f;
        return tear;
    }

    TearWorld m_world;
};

TEST_F(TearFlightTest, ADefaultTearFallsAndLandsOnItsTwentyEighthUpdate)
{
    Entity_Tear* tear = StillTear();
    for (int32_t age = 1; age <= 27; ++age)
    {
        m_world.UpdateAt(*tear, age);
        ASSERT_FALSE(tear->IsDead()) << "still in the air at age " << age;
    }
    EXPECT_NEAR(tear->FallingSpeed, 1.0f - 0.0581497f, 1e-4f) << "the fall speed nears 1 a frame";
    EXPECT_GT(tear->Height, -5.0f);
    m_world.UpdateAt(*tear, 28);
    EXPECT_TRUE(tear->IsDead());
    EXPECT_EQ(tear->DeathFlags, 4);
    EXPECT_TRUE(tear->Exists()) << "the end plays on the next update";

    m_world.UpdateAt(*tear, 29);
    EXPECT_FALSE(tear->Exists());
    EXPECT_EQ(m_world.Living(1000, 13).size(), 1u) << "a tear landing whole leaves a puddle splash";
}

TEST_F(TearFlightTest, AnAcceleratedTearIsDrawnAtItsHeight)
{
    Entity_Tear* tear = StillTear();
    tear->FallingAcceleration = 0.3f;
    m_world.UpdateAt(*tear, 1);
    EXPECT_FLOAT_EQ(tear->PositionOffset.Y, tear->Height);
}

TEST_F(TearFlightTest, AGuidedTearNeverLands)
{
    Entity_Tear* tear = StillTear();
    tear->SetParent(&m_world.World.Player);
    tear->SetTearFlags(1ull << 60);
    tear->SetHeight(-3.0f);
    for (int32_t age = 1; age <= 40; ++age)
        m_world.UpdateAt(*tear, age);
    EXPECT_FALSE(tear->IsDead());
    EXPECT_TRUE(tear->Exists());
    EXPECT_FLOAT_EQ(tear->Height, -3.0f) << "guided tears do not fall";
}

TEST_F(TearFlightTest, APausedTearBobsForNinetyFramesThenGoesOn)
{
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(300, 280), Vector2(4, 0));
    tear->SetTearFlags(1ull << 17);
    m_world.UpdateAt(*tear, 1);
    EXPECT_EQ(tear->WaitFrames, 90);
    EXPECT_EQ(tear->Velocity, Vector2());
    EXPECT_EQ(tear->ContinueVelocity, Vector2(4, 0));
    EXPECT_FALSE(tear->HasTearFlag(17));
    const float height = tear->Height;
    m_world.UpdateAt(*tear, 2);
    EXPECT_FLOAT_EQ(tear->Height, height - 0.5f) << "89 / 15 is odd: the tear sinks";
    for (int32_t age = 3; age <= 90; ++age)
        m_world.UpdateAt(*tear, age);
    EXPECT_EQ(tear->WaitFrames, 1);
    EXPECT_EQ(tear->Velocity, Vector2());
    m_world.UpdateAt(*tear, 91);
    EXPECT_EQ(tear->WaitFrames, 0);
    EXPECT_EQ(tear->Velocity, Vector2(4, 0)) << "its old velocity comes back";
}

TEST_F(TearFlightTest, APausedTearOfAPlayerWhoStopsFiringGoesOnAtOnce)
{
    for (int32_t direction : {2, -1})
    {
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(300, 280), Vector2(4, 0));
        tear->SetParent(&m_world.World.Player);
        m_world.World.Player.Weapons.FireDirection = 2;
        tear->SetTearFlags(1ull << 17);
        m_world.UpdateAt(*tear, 1);
        m_world.World.Player.Weapons.FireDirection = direction;
        m_world.UpdateAt(*tear, 2);
        EXPECT_EQ(tear->WaitFrames, direction == -1 ? 0 : 89) << "fire direction " << direction;
        tear->Remove();
    }
}

TEST_F(TearFlightTest, AnObstacleHitHurtsTheCellHarderForStrongTears)
{
    Room& room = m_world.World.GetRoom();
    // Away from the player, who would stand in the pile.
    const int32_t cell = room.GetGridIndexAt(3, 2);
    // The state each kind is left in by a tear of damage 12 and of damage 10, under one seed:
    // rocks give way to blasts only and keep their first state; poop and barrels take the
    // strength 2 or 1 (and a draw may add one).
    const struct
    {
        GridEntityType Kind;
        int32_t StrongState;
        int32_t WeakState;
    } cases[] = {{GridEntityType::Rock, 1, 1}, {GridEntityType::Poop, 2, 1}, {GridEntityType::TNT, 2, 1}};
    for (const auto& c : cases)
    {
        int32_t states[2] = {};
        const float damages[2] = {12.0f, 10.0f};
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(room.SpawnGridEntity(cell, c.Kind, 0, 1, 0));
            // One step of the cell settles its collision class.
            room.GetGridEntity(cell)->Update();
            const Vector2 centre = room.GetGrid().GetGridPosition(cell);
            Entity_Tear* tear = m_world.SpawnTear(0, centre - Vector2(8, 0), Vector2(6, 0));
            tear->SetCollisionDamage(damages[i]);
            tear->Position = centre;
            tear->UpdateGridCollision();
            ASSERT_TRUE(tear->CollidesWithGrid());
            SeedRandom(41);
            m_world.UpdateAt(*tear, 1);
            EXPECT_TRUE(tear->IsDead());
            EXPECT_EQ(tear->DeathFlags, 1) << "an obstacle, not a wall";
            states[i] = room.GetGridEntity(cell)->GetState();
            tear->Remove();
            room.RemoveGridEntity(cell, 0, false);
        }
        EXPECT_EQ(states[0], c.StrongState) << static_cast<int>(c.Kind);
        EXPECT_EQ(states[1], c.WeakState) << static_cast<int>(c.Kind);
    }
}

TEST_F(TearFlightTest, ARazorFlyingIntoTheTopWallSticksFlippedByItsDirection)
{
    const RoomGrid& grid = m_world.World.GetRoom().GetGrid();
    for (float vx : {3.0f, -3.0f})
    {
        Entity_Tear* razor = m_world.SpawnTear(9, Vector2(300, grid.GetTopLeftPos().Y - 6.0f), Vector2(vx, -5));
        razor->SetHeight(-20.0f);
        m_world.UpdateAt(*razor, 1);
        EXPECT_TRUE(razor->IsDead());
        EXPECT_EQ(razor->DeathFlags, 3);
        EXPECT_EQ(razor->Velocity, Vector2());
        EXPECT_EQ(razor->GetSprite().GetFlipX(), vx < 0.0f);
        EXPECT_TRUE(razor->GetSprite().IsPlaying("Stuck"));
        for (int32_t age = 2; age < 10; ++age)
            m_world.UpdateAt(*razor, age);
        EXPECT_TRUE(razor->Exists()) << "a stuck razor stays in the room";
        razor->Remove();
    }
}

} // namespace

TEST_F(TearFlightTest, DuringTheRoomsSlowDownATearFliesAndFallsAtThreeQuartersPace)
{
    const struct
    {
        int32_t SlowDown;
        float Step;
        float Drop;
        float Blue;
    } cases[] = {{0, 8.0f, 0.1f, 1.0f}, {1, 6.0f, 0.075f, 1.3f}, {30, 6.0f, 0.075f, 1.3f}};
    for (const auto& c : cases)
    {
        // The room keeps the longer of two requests, so the cases only lengthen it.
        m_world.World.GetRoom().SetSlowDown(c.SlowDown);
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 280), Vector2(8, 0));
        tear->FallingSpeed = 0.0f;
        tear->FallingAcceleration = 0.0f;
        tear->SetHeight(-20.0f);
        m_world.UpdateAt(*tear, 1);
        EXPECT_NEAR(tear->Position.X, 200.0f + c.Step, 1e-4f) << "slow-down " << c.SlowDown;
        EXPECT_NEAR(tear->Height, -20.0f + c.Drop, 1e-5f) << "slow-down " << c.SlowDown;
        EXPECT_NEAR(tear->Velocity.X, 8.0f, 1e-4f) << "the tear keeps its own speed";
        EXPECT_NEAR(tear->GetColor().Tint[2], c.Blue, 1e-4f) << "slow-down " << c.SlowDown;
        tear->Remove();
    }
}
