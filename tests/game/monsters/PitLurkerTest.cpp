/*
 * Drives the pit lurker, type 311, first through its pit choice alone and then through whole
 * lives: waiting without a pit, surfacing, lunging and dying. The pit's VarData is the state
 * shared between the two halves, since a lurker that surfaces writes 15 there and the choice
 * passes over pits so marked. Most cases call AI_Type311 directly to count frames exactly, while
 * the lunge steps the whole world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Returns the grid index, the form in which AI_Type311_ChoosePit names pits. A failed spawn is
// reported but does not stop the test, and the index is returned either way.
int32_t PitAt(RoutineWorld& world, int column, int row)
{
    const int32_t cell = world.Grid().GetGridIndex(CellCentre(column, row));
    EXPECT_TRUE(world.GetRoom().SpawnGridEntityAt(cell, GridEntityType::Pit, 0, 7, 0));
    return cell;
}

TEST(PitLurkerTest, WithoutAPitToAvoidItTakesTheNearestFreePit)
{
    RoutineWorld world(131);
    const int32_t near = PitAt(world, 3, 3);
    PitAt(world, 10, 3);
    // The arguments are the lurker's place, the target's place and the pit to avoid, -1 for none.
    // The far pit lies right under the target, yet the near one, a single cell away, is still
    // expected.
    EXPECT_EQ(AI_Type311_ChoosePit(CellCentre(4, 3), CellCentre(10, 3), -1), near)
        << "the target does not count without a pit to avoid";
    world.GetRoom().GetGridEntity(near)->SetVarData(15);
    EXPECT_NE(AI_Type311_ChoosePit(CellCentre(4, 3), CellCentre(10, 3), -1), near) << "a held pit is not free";
}

TEST(PitLurkerTest, AMovingLurkerAvoidsItsLastPitAndPitsBesideTheTarget)
{
    RoutineWorld world(132);
    const int32_t last = PitAt(world, 3, 3);
    const int32_t byTarget = PitAt(world, 8, 3);
    const int32_t other = PitAt(world, 12, 6);
    for (int i = 0; i < 20; ++i)
    {
        // The last pit is at distance 0 but costs 2000 extra. The other is 360 across and 120
        // down, about 379, so it wins; it is also about 179 from the target, well outside the 60.
        const int32_t chosen = AI_Type311_ChoosePit(CellCentre(3, 3), CellCentre(8, 4), last);
        EXPECT_NE(chosen, byTarget) << "40 from the target is within 60";
        EXPECT_EQ(chosen, other) << "the last pit pays 2000";
    }
    world.GetRoom().GetGridEntity(other)->SetVarData(15);
    EXPECT_EQ(AI_Type311_ChoosePit(CellCentre(3, 3), CellCentre(8, 4), last), last) << "when it is the only one left";
}

TEST(PitLurkerTest, WithoutAFreePitAHostileLurkerLeavesAfter31FramesAndAFriendlyOneWaits)
{
    for (bool friendly : {false, true})
    {
        RoutineWorld world(133);
        Entity_NPC* npc = world.SpawnAwake(311, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        if (friendly)
            npc->AddEntityFlags(EntityFlag::Friendly);
        // The room has no pit at all. Thirty calls must leave both lurkers in place, and the next
        // one removes the hostile one.
        for (int i = 0; i < 30; ++i)
            AI_Type311(*npc);
        EXPECT_TRUE(npc->Exists());
        AI_Type311(*npc);
        EXPECT_EQ(npc->Exists(), friendly) << (friendly ? "friendly" : "hostile");
    }
}

TEST(PitLurkerTest, ItSurfacesInAPitHoldsItAndBridgingThePitKillsIt)
{
    RoutineWorld world(134);
    world.Player().Position = CellCentre(1, 1);
    const int32_t pit = PitAt(world, 9, 5);
    Entity_NPC* npc = world.SpawnAwake(311, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(world.Living(311, 10).size(), 8u);
    AI_Type311(*npc);
    ASSERT_EQ(npc->State, 6);
    EXPECT_EQ(npc->Position, CellCentre(9, 5));
    EXPECT_EQ(npc->TargetPosition, CellCentre(9, 5));
    EXPECT_EQ(world.GetRoom().GetGridEntity(pit)->GetVarData(), 15);
    // The world is not stepped here, so the sprite has to be advanced by hand before each call.
    // The lurker cannot be touched until its collision class leaves None, and the loop gives it 20
    // frames for that.
    for (int i = 0; i < 20 && npc->GetEntityCollisionClass() == EntityCollisionClass::None; ++i)
    {
        npc->GetSprite().Update();
        AI_Type311(*npc);
    }
    ASSERT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All);
    ASSERT_TRUE(world.GetRoom().MakeBridgeAt(pit));
    AI_Type311(*npc);
    EXPECT_TRUE(npc->IsDead()) << "its pit is gone";
}

TEST(PitLurkerTest, DeathFiresARingOfSixAtSpeedEightEvenUnderGround)
{
    RoutineWorld world(135);
    Entity_NPC* npc = world.SpawnAwake(311, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // No pit was made, so the lurker has never surfaced when it dies. One routine call after Die
    // must be enough to throw the ring.
    npc->Die();
    AI_Type311(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 6u);
    for (Entity* shot : shots)
        EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 0.3f);
    EXPECT_EQ(world.CountSounds(146), 1u);
}

TEST(PitLurkerTest, ItLungesAtAPlayerWithin130)
{
    const struct
    {
        float Distance;
        bool Lunges;
    } cases[] = {{120.0f, true}, {140.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(136);
        // The only pit is under the lurker's own cell, which fixes where it can surface and so the
        // distance measured from there.
        PitAt(world, 5, 4);
        Entity_NPC* npc = world.SpawnAwake(311, 0, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = CellCentre(5, 4) + Vector2(c.Distance, 0.0f);
        bool lunged = false;
        for (int i = 0; i < 60 && !lunged; ++i)
        {
            world.Step();
            // Stepping may move the player, so the offset is restored after each step; otherwise
            // 120 or 140 could drift across the limit of 130.
            world.Player().Position = CellCentre(5, 4) + Vector2(c.Distance, 0.0f);
            world.Player().Velocity = Vector2();
            lunged = npc->State == 8;
        }
        EXPECT_EQ(lunged, c.Lunges) << c.Distance;
        if (lunged)
        {
            EXPECT_EQ(world.CountSounds(226), 1u);
        }
    }
}

} // namespace
