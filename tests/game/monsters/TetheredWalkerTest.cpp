/*
 * Tests a walker tied by a cord to a wall or a rock, run by AI_Type228 for types 228 and 251. On
 * spawning, the body picks its anchor, stores it in TargetPosition and gets cord pieces that share
 * that anchor and have the body as parent. It goes from state 3 to 4, pulling at the cord, and to
 * 8 once free. Anchoring is checked right after the spawn, breaking loose by stepping the world,
 * and fading and the cord's shape by direct calls.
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

// Cord pieces have the body's own type; the 10 tells them from the body.
std::vector<Entity*> CordOf(RoutineWorld& world, int32_t type)
{
    return world.Living(type, 10);
}

TEST(TetheredWalkerTest, ItAnchorsToTheNearestWallPoint)
{
    RoutineWorld world(121);
    const Vector2 tl = world.Grid().GetTopLeftPos();
    // 30 from the left wall's anchor line, 50 from the top wall.
    Entity_NPC* npc = world.SpawnAwake(228, 0, Vector2(tl.X + 10.0f, tl.Y + 50.0f));
    ASSERT_NE(npc, nullptr);
    // The anchor line runs 20 outside the wall, so the left one is 10 + 20 = 30 away and the top
    // one 50 + 20 = 70. The left wins and the height stays.
    EXPECT_EQ(npc->TargetPosition, Vector2(tl.X - 20.0f, tl.Y + 50.0f));
    // A rock anchor has its cell index here, a wall has -1.
    EXPECT_EQ(npc->I1, -1);
    EXPECT_EQ(npc->State, 3);
    const std::vector<Entity*> cord = CordOf(world, 228);
    ASSERT_EQ(cord.size(), 8u) << "a wall anchor has all eight pieces";
    for (Entity* piece : cord)
    {
        EXPECT_EQ(piece->TargetPosition, npc->TargetPosition);
        EXPECT_EQ(piece->GetParent(), npc);
        EXPECT_EQ(piece->GetEntityCollisionClass(), EntityCollisionClass::None);
    }
}

TEST(TetheredWalkerTest, AwayFromTheWallsItAnchorsToARockBesideIt)
{
    RoutineWorld world(122);
    const int32_t rockCell = world.Grid().GetGridIndex(CellCentre(7, 5));
    ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(rockCell, GridEntityType::Rock, 0, 3, 0));
    Entity_NPC* npc = world.SpawnAwake(228, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->TargetPosition, CellCentre(7, 5));
    EXPECT_EQ(npc->I1, rockCell);
    EXPECT_EQ(CordOf(world, 228).size(), 7u) << "the piece at the rock is left out";
}

TEST(TetheredWalkerTest, TheCordHoldsItWithin100AndBreakingTheRockFreesIt)
{
    RoutineWorld world(123);
    const int32_t rockCell = world.Grid().GetGridIndex(CellCentre(7, 5));
    ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(rockCell, GridEntityType::Rock, 0, 3, 0));
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(228, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    const Vector2 anchor = npc->TargetPosition;
    for (int i = 0; i < 150; ++i)
    {
        world.Step();
        ASSERT_NE(npc->State, 8) << "a rock anchor never snaps from stretching before frame 60, at " << i;
        // Held at 100 before it moves; the step it then takes is damped to a fifth.
        ASSERT_LE((npc->Position - anchor).Length(), 103.0f) << "frame " << i;
        // Leaves as soon as it has spent a frame in state 4; the 150 steps are only an upper
        // bound.
        if (npc->State == 4 && npc->StateFrame > 0)
            break;
    }
    ASSERT_EQ(npc->State, 4) << "awake and pulling at its cord";
    ASSERT_TRUE(world.GetRoom().DestroyGridAt(rockCell, false));
    // Taken before the step, since the new anchor is worked out from where the body was when the
    // rock broke.
    const Vector2 body = npc->Position;
    world.Step();
    ASSERT_EQ(npc->State, 8);
    // The anchor jumps 60 along the line to the body: with the body 100 away, that is 60% of the
    // way. The tolerance of 3 allows for movement during the step.
    const Vector2 expected = anchor + (body - anchor) * (60.0f / (body - anchor).Length());
    EXPECT_NEAR(npc->TargetPosition.X, expected.X, 3.0f);
    EXPECT_NEAR(npc->TargetPosition.Y, expected.Y, 3.0f);
    EXPECT_EQ(world.Living(9).size(), 6u) << "a ring of six from the moved anchor";
    world.Step();
    EXPECT_TRUE(CordOf(world, 228).empty()) << "the cord goes once its body is free";
}

TEST(TetheredWalkerTest, TheFaintWalkerFadesOutOnceFree)
{
    RoutineWorld world(124);
    Entity_NPC* npc = world.SpawnAwake(251, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 8;
    // Still visible after nine calls and hidden after eleven; the tenth is left open.
    for (int i = 0; i < 9; ++i)
        AI_Type228(*npc);
    EXPECT_TRUE(npc->Visible);
    AI_Type228(*npc);
    AI_Type228(*npc);
    EXPECT_FALSE(npc->Visible);
}

TEST(TetheredWalkerTest, CordPiecesHangInASaggingCurve)
{
    RoutineWorld world(125);
    const Vector2 tl = world.Grid().GetTopLeftPos();
    Entity_NPC* npc = world.SpawnAwake(228, 0, Vector2(tl.X + 10.0f, tl.Y + 150.0f));
    ASSERT_NE(npc, nullptr);
    for (Entity* entity : CordOf(world, 228))
    {
        auto* piece = dynamic_cast<Entity_NPC*>(entity);
        ASSERT_NE(piece, nullptr);
        AI_Type228(*piece);
        const float t = piece->V1.Y;
        const Vector2 a = piece->TargetPosition;
        // 0 in the middle of the cord and 1 at its ends, so the sag is 10 + 7 = 17 at t = 0.5, 7.5
        // + 7 = 14.5 at t = 0.25 and just 7 at the ends.
        const float bend = 2.0f * std::fabs(t - 0.5f);
        EXPECT_NEAR(piece->Position.X, a.X + t * (npc->Position.X - a.X), 1e-3f);
        EXPECT_NEAR(piece->Position.Y, a.Y + t * (npc->Position.Y - a.Y) + (1.0f - bend * bend) * 10.0f + 7.0f, 1e-3f);
    }
}

} // namespace
