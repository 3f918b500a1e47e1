/*
 * Takes a key bearer through its routine beside a door that waits for it. PlaceWaitingDoor()
 * prepares the door, SetClear() decides between following and flying to the lock, and the rotation
 * of sprite layer 0 holds how far the key has turned. Since Run() calls the routine without
 * stepping the world, the tests set the bearer's position themselves.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "animation/AnmLayerState.h"
#include "familiars/FamiliarVariantTable.h"
#include "grid/GridEntity_Door.h"
#include "roomgrid/RoomGrid.h"

// The key bearer follows until the room is clear, then turns into the waiting door's lock.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kKeyBearer = 28;
constexpr uint32_t kKeyFamiliarTarget = 5;

class FamiliarKeyBearerTest : public ::testing::Test
{
protected:
    // Returns null if the door cannot be spawned, so callers assert on it first. The variant and
    // both room types are set after the spawn, as they are written to the finished door.
    GridEntity_Door* PlaceWaitingDoor()
    {
        Room& room = m_world.GetRoom();
        const int cell = RoomGrid::GetDoorGridIndex(0, room.GetGridWidth(), room.GetGridHeight(), 0);
        if (!room.SpawnDoor(0, cell))
            return nullptr;
        GridEntity_Door* door = room.GetDoor(0);
        if (door != nullptr)
        {
            door->SetVariant(kKeyFamiliarTarget);
            // A door between two ordinary rooms.
            door->CurrentRoomType = 1;
            door->TargetRoomType = 1;
        }
        return door;
    }
    static void Run(Entity_Familiar& familiar) { FamiliarVariantTable::Find(kKeyBearer)(familiar); }

    FamiliarWorld m_world;
};

TEST_F(FamiliarKeyBearerTest, InAClearedRoomItTurnsNinetyDegreesOverFortyFiveStepsThenOpensTheDoor)
{
    GridEntity_Door* door = PlaceWaitingDoor();
    ASSERT_NE(door, nullptr);
    m_world.GetRoom().SetClear(true);
    // The lock lies up and to the left of the door cell's position, and the bearer is measured
    // against this point, not against the cell.
    const Vector2 lock = m_world.GetRoom().GetGridPosition(door->GetGridIndex()) - Vector2(13.846154f, 7.692308f);
    Entity_Familiar* bearer = m_world.Spawn(kKeyBearer, lock);
    ASSERT_NE(bearer, nullptr);
    const AnmLayerState* layer = bearer->GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    // Two degrees a call make 88 after 44 calls, so the bearer still exists and the door is
    // closed. The 45th call below reaches 90, which opens the door and removes the bearer.
    for (int32_t step = 1; step <= 44; ++step)
    {
        bearer->Position = lock;
        Run(*bearer);
        ASSERT_FLOAT_EQ(layer->Rotation, 2.0f * static_cast<float>(step));
        ASSERT_TRUE(bearer->Exists()) << step;
    }
    EXPECT_FALSE(door->IsOpen());
    bearer->Position = lock;
    Run(*bearer);
    EXPECT_FALSE(bearer->Exists());
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(FamiliarKeyBearerTest, ItFliesATenthOfTheWayToTheLockAndWaitsThereUntilTurned)
{
    GridEntity_Door* door = PlaceWaitingDoor();
    ASSERT_NE(door, nullptr);
    m_world.GetRoom().SetClear(true);
    const Vector2 lock = m_world.GetRoom().GetGridPosition(door->GetGridIndex()) - Vector2(13.846154f, 7.692308f);
    Entity_Familiar* bearer = m_world.Spawn(kKeyBearer, lock + Vector2(0.0f, 100.0f));
    ASSERT_NE(bearer, nullptr);
    bearer->Position = lock + Vector2(0.0f, 100.0f);
    AnmLayerState* layer = bearer->GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    // Already fully turned, so only the distance of 100 to the lock keeps the bearer from opening
    // the door.
    layer->Rotation = 90.0f;
    Run(*bearer);
    // A tenth of the 100 units up to the lock, negative because the lock has the smaller Y.
    EXPECT_NEAR(bearer->Velocity.Y, -10.0f, 1e-3f);
    EXPECT_TRUE(bearer->Exists());
    EXPECT_TRUE(bearer->GetSprite().IsPlaying("Idle"));
}

TEST_F(FamiliarKeyBearerTest, UntilTheRoomIsClearItFollowsUnturned)
{
    GridEntity_Door* door = PlaceWaitingDoor();
    ASSERT_NE(door, nullptr);
    m_world.GetRoom().SetClear(false);
    Entity_Familiar* bearer = m_world.Spawn(kKeyBearer, m_world.Player.Position + Vector2(0.0f, 60.0f));
    ASSERT_NE(bearer, nullptr);
    AnmLayerState* layer = bearer->GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    // A leftover turn must be dropped in a single call, not wound back in steps; otherwise the key
    // would start its next turn partly done.
    layer->Rotation = 40.0f;
    Run(*bearer);
    EXPECT_EQ(layer->Rotation, 0.0f);
    EXPECT_TRUE(bearer->GetSprite().IsPlaying("Float"));
    EXPECT_TRUE(bearer->Exists());
}

} // namespace
