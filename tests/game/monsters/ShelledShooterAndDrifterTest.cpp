/*
 * Checks two pairs of monsters: the head shooters 204 and 247, run by AI_Type204, and the drifters
 * 212 and 286, run by AI_Type212. For the shooters, state 4 is walking, 8 a pose that fires and 9
 * the same pose without a volley; the head's overlay animation times the shell and the shots.
 * Tests set these states by hand or step the world until the monster reaches them. For the
 * drifters the concern is who can be hurt, when the plain one leaves and what the bursting one
 * throws at death.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// The head plays as an overlay on top of the body's animation, so its name has to be read apart
// from the sprite's main one.
std::string OverlayName(const Entity_NPC& npc)
{
    return std::string(npc.GetSprite().OverlayAnimation.GetName());
}

// Every new enemy shot of the steps, counted as it appears.
size_t ShotsOverFrames(RoutineWorld& world, int frames)
{
    // A shot lives for several frames, and the set keeps it from being counted again in each.
    // Shots already in the room would count too, so callers begin before any volley is fired.
    std::set<Entity*> seen;
    for (int i = 0; i < frames; ++i)
    {
        world.Step();
        for (Entity* shot : world.Living(9))
            seen.insert(shot);
    }
    return seen.size();
}

TEST(ShelledShooterAndDrifterTest, OnlyTheShelledShooterIsInvincibleOnItsSetUpFrame)
{
    const struct
    {
        int Type;
        bool Invincible;
    } cases[] = {{204, true}, {247, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* npc = world.SpawnNpc(c.Type, 0, CellCentre(3, 3));
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        // State 0 together with the cleared flag makes the next call the set-up frame. The
        // protection of type 204 lasts for that one call, as the second call below shows.
        npc->State = 0;
        AI_Type204(*npc);
        EXPECT_EQ(npc->State, 4);
        EXPECT_EQ(npc->IsInvincible(), c.Invincible) << c.Type;
        AI_Type204(*npc);
        EXPECT_FALSE(npc->IsInvincible()) << c.Type << " the next frame";
        EXPECT_EQ(OverlayName(*npc), "Idle");
    }
}

TEST(ShelledShooterAndDrifterTest, TheShellSoaksHitsWhileWalkingAndHoldsOffTheNextVolley)
{
    // The hold-off grows by half the rounded pending amount, up to 10; a sum above 20 rattles.
    const struct
    {
        int Type;
        float Hit;
        uint32_t Flags;
        float Lost;
        int HoldOffLow;
        int HoldOffHigh;
        bool Rattles;
    } cases[] = {
        {204, 0.5f, 0, 0.0f, 0, 0, false},       {204, 5.0f, 0, 0.0f, 1, 2, false},
        {204, 20.0f, 0, 0.0f, 9, 10, false},     {204, 21.0f, 0, 0.0f, 9, 10, true},
        {204, 5.0f, 0x8000, 5.0f, 0, 0, false},  {247, 5.0f, 0, 5.0f, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(42);
        // Some 500 away, far beyond the 240 at which a volley is armed, so that no attack disturbs
        // the count in StateFrame.
        world.Player().Position = CellCentre(13, 8);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(2, 2));
        ASSERT_NE(npc, nullptr);
        npc->HitPoints = npc->MaxHitPoints = 100.0f;
        npc->StateFrame = 0;
        npc->TakeDamage(c.Hit, c.Flags, EntityRef(), 0);
        world.Step();
        const std::string label = std::to_string(c.Type) + " hit " + std::to_string(c.Hit);
        EXPECT_NEAR(npc->HitPoints, 100.0f - c.Lost, 1e-3f) << label;
        EXPECT_GE(npc->StateFrame, c.HoldOffLow) << label;
        EXPECT_LE(npc->StateFrame, c.HoldOffHigh) << label;
        EXPECT_EQ(OverlayName(*npc) == "Bombed", c.Rattles) << label;
    }
}

TEST(ShelledShooterAndDrifterTest, WhileAimingTheShellOpensBetweenItsMarks)
{
    // "Destructible" at tick 6 and "Invincible" at tick 24 of the head's aim.
    const struct
    {
        int Frames;
        bool Hurt;
    } cases[] = {{2, false}, {12, true}, {27, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        world.Player().Position = CellCentre(13, 8);
        Entity_NPC* npc = world.SpawnAwake(204, 0, CellCentre(2, 2));
        ASSERT_NE(npc, nullptr);
        npc->HitPoints = npc->MaxHitPoints = 100.0f;
        npc->State = 9;
        npc->StateFrame = 0;
        npc->GetSprite().PlayOverlay("Shoot", true);
        world.Step(c.Frames);
        ASSERT_EQ(npc->State, 9) << c.Frames;
        // The frames before are run in state 9, which poses without firing. The hit itself is
        // tried in the firing state, with the shell as the overlay has left it: closed after 2
        // frames, open after 12, closed again after 27.
        npc->State = 8;
        npc->TakeDamage(5.0f, 0, EntityRef(), 0);
        world.Step();
        EXPECT_EQ(npc->HitPoints < 100.0f, c.Hurt) << "hit after " << c.Frames << " frames";
    }
}

TEST(ShelledShooterAndDrifterTest, TheHeadArmsAVolleyOnlyAtAPlayerWithin240)
{
    const struct
    {
        float Distance;
        bool Arms;
    } cases[] = {{230.0f, true}, {250.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(44);
        Entity_NPC* npc = world.SpawnAwake(247, 0, CellCentre(2, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + Vector2(c.Distance, 0.0f);
        world.Player().Velocity = Vector2();
        bool armed = false;
        // Arming does not have to come on the first call, so up to 120 are allowed. For the player
        // at 250, all of them must pass without state 8.
        for (int i = 0; i < 120 && !armed; ++i)
        {
            AI_Type204(*npc);
            armed = npc->State == 8;
        }
        EXPECT_EQ(armed, c.Arms) << c.Distance;
    }
}

TEST(ShelledShooterAndDrifterTest, TheShelledHeadFiresThreeShotsAndTheFanningHeadFive)
{
    const struct
    {
        int Type;
        size_t Shots;
    } cases[] = {{204, 3u}, {247, 5u}};
    for (const auto& c : cases)
    {
        RoutineWorld world(45);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + Vector2(150.0f, 0.0f);
        int frames = 0;
        // The player is moved along with the walker before each step to stay 150 away, within
        // arming range. The frame count only keeps the loop from running on if no volley is armed.
        while (npc->State != 8 && frames++ < 200)
        {
            world.Player().Position = npc->Position + Vector2(150.0f, 0.0f);
            world.Step();
        }
        ASSERT_EQ(npc->State, 8) << c.Type;
        // Counting starts as state 8 is entered, and 40 frames are enough for the whole pose, so
        // the checks below can expect the sounds once and the walk resumed.
        EXPECT_EQ(ShotsOverFrames(world, 40), c.Shots) << c.Type;
        EXPECT_EQ(world.CountSounds(166), 1u) << c.Type << " on the pose's sixth frame";
        EXPECT_EQ(world.CountSounds(178), 1u) << c.Type << " puffs once";
        EXPECT_EQ(npc->State, 4) << c.Type << " walks again once the head's pose ends";
    }
}

TEST(ShelledShooterAndDrifterTest, ABluffingHeadPosesWithoutAVolley)
{
    RoutineWorld world(46);
    Entity_NPC* npc = world.SpawnAwake(204, 0, CellCentre(5, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = npc->Position + Vector2(150.0f, 0.0f);
    // The same overlay as a real volley but with state 9, so the state alone makes the difference
    // between shots and none.
    npc->State = 9;
    npc->StateFrame = 0;
    npc->GetSprite().PlayOverlay("Shoot", true);
    EXPECT_EQ(ShotsOverFrames(world, 40), 0u);
    EXPECT_EQ(npc->State, 4);
}

TEST(ShelledShooterAndDrifterTest, TheDrifterSetsUpDriftingAndThePlainOneCannotBeHurt)
{
    const struct
    {
        int Type;
        int Variant;
        bool Invincible;
    } cases[] = {{212, 0, true}, {212, 1, false}, {286, 0, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(47);
        Entity_NPC* npc = world.SpawnNpc(c.Type, c.Variant, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->State = 0;
        AI_Type212(*npc);
        EXPECT_EQ(npc->State, 4);
        EXPECT_EQ(npc->IsInvincible(), c.Invincible) << c.Type << "." << c.Variant;
        // Immunity to status effects goes hand in hand with being invincible: 212 variant 0 has
        // both, the other two neither.
        EXPECT_EQ(npc->HasEntityFlags(EntityFlag::StatusImmune), c.Invincible) << c.Type << "." << c.Variant;
        EXPECT_NEAR(npc->Velocity.Length(), 1.0f, 1e-4f);
        EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    }
}

TEST(ShelledShooterAndDrifterTest, ThePlainDrifterGoesOnceNoOtherEnemyIsAlive)
{
    const struct
    {
        int Variant;
        bool Other;
        bool Goes;
    } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(48);
        Entity_NPC* npc = world.SpawnAwake(212, c.Variant, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        if (c.Other)
            world.SpawnAwake(300, 0, CellCentre(10, 2));
        bool gone = false;
        for (int i = 0; i < 10 && !gone; ++i)
        {
            world.Step();
            // Leaving may show either as the entity being gone or as state 18, so both are
            // accepted within the ten steps.
            gone = !npc->Exists() || npc->State == 18;
        }
        EXPECT_EQ(gone, c.Goes) << "variant " << c.Variant << (c.Other ? " beside another" : " alone");
        // The sound has to agree with the outcome: played once when the drifter goes, and not once
        // when it stays. It is queued with a delay of 60.
        EXPECT_EQ(world.CountSounds(316) == 1u, c.Goes);
        for (const RoutineWorld::PlayedSound& sound : world.Sounds)
        {
            if (sound.Id == 316)
            {
                EXPECT_EQ(sound.Delay, 60);
            }
        }
    }
}

TEST(ShelledShooterAndDrifterTest, TheBurstingDrifterThrowsARingOfSixShotsWhenItDies)
{
    RoutineWorld world(49);
    Entity_NPC* npc = world.SpawnAwake(286, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.SpawnAwake(300, 0, CellCentre(1, 1));
    // All shots in the room are counted, so the second monster in the corner must not have fired
    // either. That keeps the six counted after the kill free of others.
    EXPECT_EQ(ShotsOverFrames(world, 5), 0u) << "nothing while it lives";
    npc->Kill();
    world.Step();
    const auto shots = world.Living(9);
    ASSERT_EQ(shots.size(), 6u);
    for (const Entity* shot : shots)
        EXPECT_NEAR(shot->Velocity.Length(), 7.0f, 0.5f);
}

} // namespace
