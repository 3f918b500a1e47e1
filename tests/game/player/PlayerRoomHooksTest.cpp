/*
 * Calls the player's room and floor hooks directly and checks what they change: the place and
 * speed on entering by a door, the hearts on a new floor, and the hit marks on leaving. The cases
 * of a test share one player, so each sets the values it depends on before it calls the hook.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerRoomHooksTest : public ::testing::Test
{
protected:
    Entity_Player& Player() { return m_world.Player; }

    PlayWorld m_world;
};

TEST_F(PlayerRoomHooksTest, EnteringByADoorPlacesThePlayerOneCellInsideIt)
{
    Player().GiveStartingItems();
    // 15 by 9 cells of 40 from (40, 120); the slots are left, up, right, down, then the
    // second door of each side, one cell in from the door's cell.
    const Vector2 arrivals[] = {{80, 280}, {320, 160}, {560, 280}, {320, 400},
                                {80, 560}, {240, 200}, {560, 560}, {240, 440}};
    // Slot 0, the left door, sits in column 0 of row 4. One cell inside is column 1, so x is 40 +
    // 1 * 40 = 80 and y is 120 + 4 * 40 = 280.
    for (int slot = 0; slot < 8; ++slot)
    {
        SCOPED_TRACE(slot);
        m_world.GetLevel().SetEnterDoor(slot);
        // This place matches none of the arrivals and the speed is not zero, so a hook that did
        // nothing would fail.
        Player().Position = Vector2(200.0f, 200.0f);
        Player().Velocity = Vector2(3.0f, 1.0f);
        Player().Health.TemporaryHeartContainers = 2;
        Player().TriggerRoomLoad();
        EXPECT_EQ(Player().Position, arrivals[slot]);
        EXPECT_EQ(Player().Velocity, Vector2());
        EXPECT_EQ(Player().Health.TemporaryHeartContainers, 0) << "lent containers last one room";
    }
}

TEST_F(PlayerRoomHooksTest, ANewFloorTurnsTheEternalHalfIntoAFilledContainer)
{
    struct Case
    {
        const char* Name;
        int32_t Eternal;
        bool StartingState;
        int32_t MaxAfter, HeartsAfter, EternalAfter;
    };
    // Hearts count in halves, so one filled container adds 2 to both numbers and 6 becomes 8.
    // Without the starting state the hook leaves the eternal half unspent.
    const Case cases[] = {
        {"an eternal half", 1, true, 8, 8, 0},
        {"none", 0, true, 6, 6, 0},
        {"before the starting state", 1, false, 6, 6, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Player().Init(EntPlayer, PlayerMain, 0, 1);
        if (c.StartingState)
            Player().GiveStartingItems();
        PlayerHealth& health = Player().Health;
        health.Clear();
        health.MaxHearts = 6;
        health.Hearts = 6;
        health.EternalHearts = c.Eternal;
        Player().TriggerNewStage();
        EXPECT_EQ(health.MaxHearts, c.MaxAfter);
        EXPECT_EQ(health.Hearts, c.HeartsAfter);
        EXPECT_EQ(health.EternalHearts, c.EternalAfter);
    }
}

TEST_F(PlayerRoomHooksTest, LeavingARoomForgetsItsHitsUnlessTheRunIsStored)
{
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "stored" : "left");
        Player().ShieldStoppedHit = true;
        Player().DamagedInRoom = true;
        Player().TriggerRoomExit(keep);
        // ShieldStoppedHit follows the argument, while DamagedInRoom is cleared either way.
        EXPECT_EQ(Player().ShieldStoppedHit, keep);
        EXPECT_FALSE(Player().DamagedInRoom);
    }
}

} // namespace
