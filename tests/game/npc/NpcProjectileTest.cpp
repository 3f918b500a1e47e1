/*
 * Fires volleys from one NPC and reads the shots back from the room list. Fire removes the earlier
 * shots first, so each result holds a single volley whose count, velocities and falling values can
 * be compared by mode. The aimed tests set the frame number by hand and call
 * FireProjectilesAtTarget once a frame, since a shot is decided on one frame and leaves on a later
 * one. The world itself is never stepped, so shots are read just as they were fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

class NpcProjectileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(11, 0, Vector2(200, 200)));
        ASSERT_NE(m_npc, nullptr);
    }

    std::vector<Entity_Projectile*> Shots()
    {
        std::vector<Entity_Projectile*> shots;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            // A removed shot may still be in the list, so Exists() keeps the last volley out of
            // the next count.
            if (entity->Type == 9 && entity->Exists())
                shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
        }
        return shots;
    }

    std::vector<Entity_Projectile*> Fire(const Vector2& velocity, int32_t mode, const Entity_NPC::ProjectileParams& params)
    {
        // Shots() returns a separate vector, so removing here doesn't disturb the list being
        // walked. Read a returned volley before the next Fire, which removes it.
        for (Entity_Projectile* shot : Shots())
            shot->Remove();
        m_npc->FireProjectiles(m_npc->Position, velocity, mode, params);
        return Shots();
    }

    EntityWorld m_world;
    Entity_NPC* m_npc = nullptr;
};

TEST_F(NpcProjectileTest, EveryModeFiresItsCount)
{
    // Mode 9 takes the velocity as speed in X and shot count in Y, rounded to the nearest whole:
    // 7.5 gives 8 shots and 0.4 gives none.
    const struct
    {
        int32_t Mode;
        Vector2 Velocity;
        size_t Count;
    } cases[] = {
        {0, {5, 0}, 1}, {1, {5, 0}, 2}, {2, {5, 0}, 3}, {3, {5, 0}, 3},   {4, {5, 0}, 4},     {5, {5, 0}, 5},
        {6, {5, 0}, 4}, {7, {5, 0}, 4}, {8, {5, 0}, 8}, {9, {5, 7.5f}, 8}, {9, {5, 0.4f}, 0}, {10, {5, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fire(c.Velocity, c.Mode, Entity_NPC::ProjectileParams()).size(), c.Count) << "mode " << c.Mode;
}

TEST_F(NpcProjectileTest, FansTurnBySpreadAndFallFaster)
{
    Entity_NPC::ProjectileParams params;
    const std::vector<Entity_Projectile*> fan = Fire(Vector2(10, 0), 3, params);
    ASSERT_EQ(fan.size(), 3u);
    // The indices rely on the list keeping the firing order: the middle shot first, then the one
    // turned to positive Y, then its mirror.
    EXPECT_EQ(fan[0]->Velocity, Vector2(10, 0));
    EXPECT_NEAR(fan[1]->Velocity.X, 9.14f, 1e-4f);
    EXPECT_NEAR(fan[1]->Velocity.Y, 4.07f, 1e-4f);
    EXPECT_NEAR(fan[2]->Velocity.Y, -4.07f, 1e-4f);
    EXPECT_FLOAT_EQ(fan[0]->FallingSpeed, -3.0f);
    EXPECT_FLOAT_EQ(fan[0]->FallingAccel, 0.1f);

    params.Spread = 0.0f;
    const std::vector<Entity_Projectile*> flat = Fire(Vector2(10, 0), 1, params);
    ASSERT_EQ(flat.size(), 2u);
    // The forward part stays at 0.961 of the speed even without spread, so Spread governs only the
    // sideways part and a flat pair is still slower than the given velocity.
    EXPECT_NEAR(flat[0]->Velocity.X, 9.61f, 1e-4f);
    EXPECT_NEAR(flat[0]->Velocity.Y, 0.0f, 1e-6f) << "no spread puts the side shots on the line";

    // Fresh parameters, because params still carries the zero spread.
    const std::vector<Entity_Projectile*> quick = Fire(Vector2(10, 0), 2, Entity_NPC::ProjectileParams());
    EXPECT_FLOAT_EQ(quick[0]->FallingSpeed, -4.0f);
    EXPECT_NEAR(quick[0]->Velocity.X, 12.0f, 1e-4f) << "1.2 times, plus the NPC's still velocity";
    const struct
    {
        int32_t Mode;
        float FallingSpeed;
    } falls[] = {{1, -3.0f}, {4, -4.0f}, {5, -4.0f}};
    for (const auto& f : falls)
    {
        for (const Entity_Projectile* shot : Fire(Vector2(10, 0), f.Mode, Entity_NPC::ProjectileParams()))
            EXPECT_FLOAT_EQ(shot->FallingSpeed, f.FallingSpeed) << "mode " << f.Mode;
    }
}

TEST_F(NpcProjectileTest, RingsStartOneStepPastTheirAngleAndKeepToTheLimit)
{
    Entity_NPC::ProjectileParams params;
    // Four shots at speed 4 stand 90 degrees apart. Counting starts one step past angle 0, so they
    // leave at 90, 180, 270 and 360 degrees, and the last one points along X.
    params.CircleAngle = 0.0f;
    const std::vector<Entity_Projectile*> ring = Fire(Vector2(4, 4), 9, params);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(ring[0]->Velocity.X, 0.0f, 1e-4f);
    EXPECT_NEAR(ring[0]->Velocity.Y, 4.0f, 1e-4f) << "the first shot is a quarter turn on";
    EXPECT_NEAR(ring[3]->Velocity.X, 4.0f, 1e-4f);

    params.FireDirectionLimit = Vector2(1, 0);
    EXPECT_EQ(Fire(Vector2(4, 4), 9, params).size(), 4u) << "the default limit lets every shot through";
    // Against the direction (1, 0) the four shots have dot products of zero, negative, zero and
    // positive, so only the last passes a limit of 0.5.
    params.DotProductLimit = 0.5f;
    const std::vector<Entity_Projectile*> limited = Fire(Vector2(4, 4), 9, params);
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_NEAR(limited[0]->Velocity.X, 4.0f, 1e-4f);
}

TEST_F(NpcProjectileTest, ScriptedRingsAreBounded)
{
    EXPECT_EQ(Fire(Vector2(3, 5000), 9, Entity_NPC::ProjectileParams()).size(), 64u);
    // This count fits no integer, and converting such a float is undefined in C++, so the bound
    // has to apply before the conversion. The same goes for the NaN below, which must end as no
    // shots.
    EXPECT_EQ(Fire(Vector2(3, 1e30f), 9, Entity_NPC::ProjectileParams()).size(), 64u);
    EXPECT_EQ(Fire(Vector2(3, std::nanf("")), 9, Entity_NPC::ProjectileParams()).size(), 0u);
    EXPECT_EQ(Fire(Vector2(3, -6), 9, Entity_NPC::ProjectileParams()).size(), 0u);
}

TEST_F(NpcProjectileTest, AimedShotsWaitForTheirFrameAndDelay)
{
    Entity* target = m_world.Spawn(3, 0, Vector2(300, 200));
    m_npc->SetTarget(target);
    Entity_NPC::ShotSettings settings;
    settings.Cooldown = 2;
    settings.Delay = 3;
    // Minus one means not yet; the loop ends as soon as a shot is seen.
    int decidedAt = -1;
    int firedAt = -1;
    for (int frame = 1; frame <= 40 && firedAt < 0; ++frame)
    {
        m_world.GetGame().SetFrameCount(frame);
        // True on the frame that decides the shot, not on the frame it leaves.
        const bool decided = m_npc->FireProjectilesAtTarget(settings, 500.0f);
        if (decided)
        {
            EXPECT_EQ((frame + m_npc->Index) % 7, 0) << "only on the NPC's seventh frames";
            decidedAt = frame;
        }
        if (!Shots().empty())
            firedAt = frame;
    }
    ASSERT_GE(decidedAt, 0);
    // The deciding call already takes one off the delay: 3 becomes 2, then 1 on the next frame and
    // 0 on the one after, which fires.
    EXPECT_EQ(firedAt, decidedAt + 2) << "the delay counts down from the deciding frame";
    const Vector2 aim = Shots()[0]->Velocity;
    EXPECT_NEAR(aim.X, 7.0f, 1e-4f);
    EXPECT_EQ(m_npc->ProjectileCooldown, 2);

    // With the cooldown cleared and the frame moved on by seven, the NPC may decide again. The two
    // refusals then come from distance (100 away, 50 allowed) and confusion alone, as the last
    // call on the same frame shows by deciding.
    m_npc->ProjectileCooldown = 0;
    m_world.GetGame().SetFrameCount(decidedAt + 7);
    EXPECT_FALSE(m_npc->FireProjectilesAtTarget(settings, 50.0f)) << "beyond the distance nothing is decided";
    m_npc->AddEntityFlags(EntityFlag::Confused);
    EXPECT_FALSE(m_npc->FireProjectilesAtTarget(settings, 500.0f)) << "a confused NPC does not aim";
    m_npc->ClearEntityFlags(EntityFlag::Confused);
    EXPECT_TRUE(m_npc->FireProjectilesAtTarget(settings, 500.0f));
}

// Any path mark on the cells between blocks the aim, even the lowest one; a free line lets it decide.
TEST_F(NpcProjectileTest, AnAimedShotIsDecidedOnlyOverUnmarkedCells)
{
    for (const int32_t mark : {0, 1})
    {
        Room& room = *m_world.GetGame().GetRoom();
        // Steps of 20 are shorter than a grid cell, so no cell between the NPC and the target is
        // skipped.
        for (float x = 220.0f; x <= 300.0f; x += 20.0f)
            room.SetGridPath(room.GetGridIndex(Vector2(x, 200.0f)), mark);
        m_npc->SetTarget(m_world.Spawn(3, 0, Vector2(300, 200)));
        m_npc->ProjectileCooldown = 0;
        bool decided = false;
        // Seven frames in a row include one deciding frame whatever the NPC's index is.
        for (int frame = 1; frame <= 7; ++frame)
        {
            m_world.GetGame().SetFrameCount(frame);
            // The call stands before the || so that it runs on every frame, even after a decision.
            decided = m_npc->FireProjectilesAtTarget(Entity_NPC::ShotSettings(), 500.0f) || decided;
        }
        EXPECT_EQ(decided, mark == 0) << "cells marked " << mark;
    }
}

} // namespace
