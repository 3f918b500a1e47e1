/*
 * Checks AI_Type38, which types 38 and 259 share: a chaser that builds up pressure, picks a
 * reappearance point, vanishes and comes back there, and shoots on the way. The pressure is kept
 * in V1.X and the chosen point in TargetPosition, where a zero vector means that none is chosen
 * yet. State 4 is moving, 6 the vanish and 8 the burst of shots. Some tests call the routine alone
 * to control these fields exactly, others run the whole update where damage or the world's own
 * stepping matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"

namespace {

using ZIRK::Math::Vector2;

// Routine first, then one sprite frame, without the rest of the entity's update.
void Tick(Entity_NPC& npc)
{
    AI_Type38(npc);
    npc.GetSprite().Update();
}

// Steps with a high pressure until a reappearance point is chosen; false when none came.
bool SeekPoint(Entity_NPC& npc, int frames)
{
    // Stops at the first point chosen, so the caller finds it still waiting in TargetPosition.
    for (int i = 0; i < frames && npc.TargetPosition == Vector2(); ++i)
    {
        // Reset on every pass: 30 is high enough to look for a point but below the 40 that would
        // start the vanish and use the point up.
        npc.V1.X = 30.0f;
        npc.State = 4;
        AI_Type38(npc);
    }
    return npc.TargetPosition != Vector2();
}

TEST(TeleportingChaserTest, AHurtChaserVanishesAndReappearsOnItsPointAfter25Frames)
{
    RoutineWorld world(81);
    // Lined up with the player, the pressure grows by 1 a frame besides the random part.
    world.Player().Position = CellCentre(1, 4);
    Entity_NPC* npc = world.SpawnAwake(38, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    const float shadow = npc->ShadowSize;
    // Must be above zero, or the later checks for a lost and a restored shadow would prove
    // nothing.
    ASSERT_GT(shadow, 0.0f);
    EntityRef source;
    source.Type = 1;
    npc->TakeDamage(1.0f, 0, source, 0);
    AI_Type38(*npc);
    EXPECT_GE(npc->V1.X, 20.0f) << "a hit sets the pressure to 20";
    int frames = 0;
    // The whole update, so that the hit is taken and its pressure builds from there.
    while (npc->State != 6 && frames++ < 60)
        npc->Update();
    ASSERT_EQ(npc->State, 6);
    // Copied now, because the field is cleared on arrival.
    const Vector2 point = npc->TargetPosition;
    EXPECT_NE(point, Vector2());
    EXPECT_FLOAT_EQ(npc->ShadowSize, 0.0f);
    // 25 frames in the vanish, counting the one it started on.
    for (int i = 0; i < 24; ++i)
    {
        Tick(*npc);
        ASSERT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
        ASSERT_EQ(npc->TargetPosition, point) << "frame " << i;
    }
    // Arrival happens within one call, so the position, the cleared point and pressure, the shadow
    // and the animation are all checked after this tick.
    Tick(*npc);
    EXPECT_EQ(npc->Position, point);
    EXPECT_EQ(npc->TargetPosition, Vector2());
    EXPECT_FLOAT_EQ(npc->V1.X, 0.0f);
    EXPECT_FLOAT_EQ(npc->ShadowSize, shadow) << "its configured shadow is back";
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Vanish2");
}

TEST(TeleportingChaserTest, ReappearancePointsKeepTheirDistanceByVariant)
{
    // Variant 1 reappears near the player, 50 to 120 away, the others at least 200 away. The 45 of
    // slack covers the move to the cell's centre: 20 on both axes is about 28.
    for (int32_t variant : {0, 1, 2})
    {
        for (uint32_t seed = 90; seed < 110; ++seed)
        {
            RoutineWorld world(seed);
            world.Player().Position = CellCentre(7, 4);
            Entity_NPC* npc = world.SpawnAwake(38, variant, CellCentre(3, 2));
            ASSERT_NE(npc, nullptr);
            // A seed may bring no point within 60 frames; only points that were found are
            // measured.
            if (!SeekPoint(*npc, 60))
                continue;
            const Vector2 q = world.Player().Position - npc->TargetPosition;
            // The point is its cell's centre: up to 20 off the drawn spot on each axis, 40 in
            // the first row and column.
            if (variant == 1)
            {
                EXPECT_GT(q.Length(), 50.0f - 45.0f) << seed;
                EXPECT_LT(q.Length(), 120.0f + 45.0f) << seed;
            }
            else
            {
                // The player also stands on a cell centre, so a difference above zero means
                // another column, and below another row.
                EXPECT_GT(std::fabs(q.X), 0.0f) << seed;
                EXPECT_GT(std::fabs(q.Y), 0.0f) << "never lined up, seed " << seed;
                EXPECT_GT(q.Length(), 200.0f - 45.0f) << seed;
            }
        }
    }
}

TEST(TeleportingChaserTest, MarkedCellsAreRefused)
{
    RoutineWorld world(83);
    world.Player().Position = CellCentre(7, 4);
    Entity_NPC* npc = world.SpawnAwake(38, 0, CellCentre(3, 2));
    ASSERT_NE(npc, nullptr);
    // A path value of 500 in all 135 cells leaves no cell to choose.
    for (int32_t cell = 0; cell < 15 * 9; ++cell)
        ActiveRoom().SetGridPathAt(cell, 500);
    EXPECT_FALSE(SeekPoint(*npc, 60));
    EXPECT_EQ(npc->State, 4) << "it keeps moving and tries again";
}

TEST(TeleportingChaserTest, ThePressureOnlyTeleportsPast40)
{
    RoutineWorld world(84);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(38, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // The point has to be there first, so that the pressure alone decides between waiting and
    // vanishing.
    ASSERT_TRUE(SeekPoint(*npc, 60));
    npc->V1.X = 30.0f;
    AI_Type38(*npc);
    EXPECT_EQ(npc->State, 4) << "below 40 the point only waits";
    npc->V1.X = 40.5f;
    AI_Type38(*npc);
    EXPECT_EQ(npc->State, 6);
}

TEST(TeleportingChaserTest, TheChaserShootsWithin200WithItsSound)
{
    const struct
    {
        float Distance;
        bool Shoots;
    } cases[] = {{150.0f, true}, {240.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(85);
        Entity_NPC* npc = world.SpawnAwake(38, 0, CellCentre(3, 4));
        ASSERT_NE(npc, nullptr);
        bool shot = false;
        // Shooting is given 40 steps to happen. The player is put back at the exact distance
        // before each, and the pressure is held at 0 so that no teleport gets in between.
        for (int i = 0; i < 40 && !shot; ++i)
        {
            world.Player().Position = npc->Position + Vector2(c.Distance, 0.0f);
            npc->V1.X = 0.0f;
            npc->Velocity = Vector2();
            world.Step();
            shot = !world.Living(9).empty();
        }
        EXPECT_EQ(shot, c.Shoots) << c.Distance;
        if (shot)
        {
            // The fatal check also guards the next line, since back() on an empty list is
            // undefined.
            ASSERT_EQ(world.CountSounds(44), 1u);
            EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 0.85f);
        }
    }
}

TEST(TeleportingChaserTest, TheDodgerFiresABurstOfAimedShotsEveryTenFramesThenRests)
{
    RoutineWorld world(86);
    world.Player().Position = CellCentre(12, 4);
    Entity_NPC* npc = world.SpawnAwake(259, 0, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 8;
    // Counts from 20 down to 0 with both ends included, which makes 21 calls, with shots at 20, 10
    // and 0.
    npc->ProjectileCooldown = 20;
    npc->V1.X = 0.0f;
    int frames = 0;
    // The state is tested first, so frames is not raised once the burst is over and equals the
    // number of calls made.
    while (npc->State == 8 && frames++ < 40)
    {
        npc->V1.X = 0.0f;
        AI_Type38(*npc);
    }
    EXPECT_EQ(frames, 21);
    // The world is not stepped here, so the shots still have the velocity they were fired with.
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 3u) << "at 20, 10 and 0";
    for (Entity* shot : shots)
    {
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.3f);
        EXPECT_GT(shot->Velocity.X, 0.0f);
    }
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->ProjectileDelay, 30);
}

TEST(TeleportingChaserTest, TheDodgerSidestepsATearFlyingAtIt)
{
    RoutineWorld world(87);
    world.Player().Position = CellCentre(1, 4);
    Entity_NPC* npc = world.SpawnAwake(259, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Y grows downwards: the body is 10 below the cell's centre and the tear flies along that
    // centre line, so the short way out is further down.
    npc->Position = CellCentre(7, 4) + Vector2(0.0f, 10.0f);
    Entity* tear = world.GetFloor().Spawn(2, 0, npc->Position - Vector2(60.0f, 10.0f), Vector2(10.0f, 0.0f), &world.Player(), 0, 7);
    ASSERT_NE(tear, nullptr);
    world.Step();
    // The step above has moved things, so the layout is set again: the tear 60 to the left, 10
    // higher and coming at 10 a frame.
    npc->Position = CellCentre(7, 4) + Vector2(0.0f, 10.0f);
    tear->Position = npc->Position - Vector2(60.0f, 10.0f);
    tear->Velocity = Vector2(10.0f, 0.0f);
    npc->Velocity = Vector2();
    npc->ProjectileCooldown = 0;
    npc->V1.X = 0.0f;
    npc->ProjectileDelay = 5;
    AI_Type38(*npc);
    EXPECT_GT(npc->Velocity.Y, 0.0f) << "it steps away below the tear's line";
}

} // namespace
