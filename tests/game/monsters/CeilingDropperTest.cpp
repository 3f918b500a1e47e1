/*
 * Checks the ceiling droppers, types 213 and 287, which share AI_Type213, and the blobs of type
 * 217. A dropper waits and falls in state 4, lands in 7, lies stunned in 3 and leaps back up in 6,
 * which leads to 4 again; state 16 is its grab. Most tests enter this cycle in the middle by
 * setting State, StateFrame and, where the state needs it, the animation by hand. Some call the
 * routine alone to see exactly one pass of it, others use Update or world.Step so that the rest of
 * the frame runs too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomTransition.h"

namespace {

using ZIRK::Math::Vector2;

// A dropper past its set-up whose fall starts now.
Entity_NPC* FallingDropper(RoutineWorld& world, int32_t type, const Vector2& at)
{
    // StateFrame counts up through the wait and the fall, and set-up leaves it at zero or below by
    // a random amount. Setting it to 0 removes that wait, so the next call of the routine is frame
    // 1 of the fall.
    Entity_NPC* npc = world.SpawnAwake(type, 0, at);
    if (npc != nullptr)
        npc->StateFrame = 0;
    return npc;
}

TEST(CeilingDropperTest, TheSetUpHidesItAboveAfterADelayOfUpTo149Frames)
{
    // The delay is drawn at random, so several seeds are tried and only its range is checked.
    for (const uint32_t seed : {111u, 112u, 113u})
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnNpc(213, 0, CellCentre(4, 4));
        ASSERT_NE(npc, nullptr);
        npc->Update();
        EXPECT_EQ(npc->State, 4);
        EXPECT_LE(npc->StateFrame, 0);
        EXPECT_GE(npc->StateFrame, -149);
        EXPECT_FALSE(npc->HasEntityFlags(EntityFlag::Appearing));
        EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::NoKillNotify));
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::None);
        // The shadow size follows StateFrame even while that is negative: at -90 it would be
        // -0.43333334, at -45 half of that.
        EXPECT_FLOAT_EQ(npc->ShadowSize, npc->StateFrame / 90.0f * 0.43333334f) << "below the ground until it comes";
        ASSERT_EQ(world.CountSounds(84), 1u);
        EXPECT_FALSE(npc->GetSprite().IsPlaying("JumpDown")) << "held on its first frame";
    }
}

TEST(CeilingDropperTest, AFallingDropperShadowsThePlayerUntilFrame78AndLandsOnFrame90)
{
    RoutineWorld world(114);
    Entity_NPC* npc = FallingDropper(world, 213, CellCentre(2, 2));
    ASSERT_NE(npc, nullptr);
    const Vector2 player = CellCentre(9, 5);
    for (int32_t frame = 1; frame <= 90; ++frame)
    {
        // The player moves one unit before each call, so a dropper that follows him must match the
        // new position, not the one of the frame before.
        world.Player().Position = player + Vector2(static_cast<float>(frame), 0.0f);
        AI_Type213(*npc);
        if (frame < 78)
        {
            EXPECT_EQ(npc->Position, world.Player().Position + Vector2(0.0f, 1.0f)) << frame;
        }
        if (frame >= 78 && frame < 90)
        {
            // Frame 77 is the last one that follows, so the dropper stays 77 units along the
            // player's path while he walks on. This leaves him the last frames of the fall to get
            // out from under it.
            EXPECT_EQ(npc->Position, player + Vector2(77.0f, 1.0f)) << "stays where it was at frame " << frame;
        }
        if (frame < 90)
        {
            // The shadow grows evenly with the frame: at 45 it is 45 / 90 * 0.43333334, about
            // 0.217. Frame 90 is left out because the state changes there.
            EXPECT_NEAR(npc->ShadowSize, std::min(frame / 90.0f * 0.43333334f, 0.43333334f), 1e-6f) << frame;
        }
        EXPECT_EQ(npc->State, frame < 90 ? 4 : 7) << frame;
    }
    EXPECT_EQ(world.CountSounds(2), 1u);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("JumpDown"));
}

TEST(CeilingDropperTest, AConfusedFrightenedOrShrunkDropperDriftsOneUnitAFrame)
{
    for (const EntityFlag flag : {EntityFlag::Confused, EntityFlag::Feared, EntityFlag::Shrunk})
    {
        RoutineWorld world(115);
        const Vector2 at = CellCentre(2, 4);
        Entity_NPC* npc = FallingDropper(world, 213, at);
        ASSERT_NE(npc, nullptr);
        npc->AddEntityFlags(flag);
        // The player stands eight columns away, so ten frames of drift at one unit each cannot
        // bring the dropper within 100 of him. A dropper that still followed him would be one unit
        // away after the first call.
        world.Player().Position = CellCentre(10, 4);
        for (int frame = 0; frame < 10; ++frame)
        {
            const Vector2 before = npc->Position;
            AI_Type213(*npc);
            EXPECT_LE((npc->Position - before).Length(), 1.0f + 1e-4f) << static_cast<uint64_t>(flag);
        }
        EXPECT_GT((npc->Position - world.Player().Position).Length(), 100.0f) << "it does not stick to the player";
        EXPECT_GT(npc->ShadowSize, 0.0f) << "its shadow still grows";
    }
}

TEST(CeilingDropperTest, StatusesHoldWhileItIsOutOfReachAndRunOutWhileStunned)
{
    // Confusion lasts two frames here and twelve are run, so the flag can survive only where the
    // state keeps it from running down. State 3 is the one listed state in which it has to expire.
    const struct
    {
        int32_t State;
        bool Holds;
    } cases[] = {{4, true}, {6, true}, {7, true}, {3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(116);
        Entity_NPC* npc = world.SpawnAwake(213, 0, CellCentre(4, 4));
        ASSERT_NE(npc, nullptr);
        npc->AddConfusion(EntityRef::FromEntity(&world.Player()), 2, true);
        npc->State = c.State;
        // Far enough below zero that a count going up by one a frame cannot reach the fall, or the
        // end of the stun, within the twelve updates; the state under test stays put.
        npc->StateFrame = -500;
        // Setting State by hand does not start its animation, so the two states that play one get
        // it here.
        if (c.State == 7)
            npc->GetSprite().Play("JumpDown", true);
        if (c.State == 6)
            npc->GetSprite().Play("JumpUp", true);
        // Unheld, two frames of confusion are gone long before the animations end.
        for (int frame = 0; frame < 12; ++frame)
            npc->Update();
        EXPECT_EQ(npc->HasEntityFlags(EntityFlag::Confused), c.Holds) << "state " << c.State;
    }
}

TEST(CeilingDropperTest, ALandingStrikesOnLandLiesStunned51FramesThenLeapsAwayAndFallsAgain)
{
    RoutineWorld world(117);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* npc = world.SpawnAwake(213, 0, CellCentre(4, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 7;
    npc->StateFrame = 0;
    npc->GetSprite().Play("JumpDown", true);
    bool struck = false;
    int frames = 0;
    // The limit of 100 turns a state that never ends into a failed check instead of an endless
    // loop.
    while (npc->State == 7 && frames < 100)
    {
        world.Step();
        // Remembers the strike once seen, because the collision class is expected to change again
        // before the cycle is over.
        struck = struck || npc->GetEntityCollisionClass() == EntityCollisionClass::All;
        ++frames;
    }
    EXPECT_TRUE(struck);
    EXPECT_EQ(world.CountSounds(48), 1u);
    ASSERT_EQ(npc->State, 3);
    int stunned = 0;
    while (npc->State == 3 && stunned < 100)
    {
        world.Step();
        ++stunned;
    }
    // The step that leaves the state is counted too: 50 steps end still stunned and the 51st ends
    // in state 6.
    EXPECT_EQ(stunned, 51);
    EXPECT_EQ(npc->State, 6);
    int leaping = 0;
    while (npc->State == 6 && leaping < 100)
    {
        world.Step();
        ++leaping;
    }
    EXPECT_EQ(npc->State, 4);
    // Exactly 0, so the next fall begins at once, without the random delay that set-up gives.
    EXPECT_EQ(npc->StateFrame, 0);
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "out of reach again";
}

TEST(CeilingDropperTest, OnlyTheBigDroppersBlastsAreIgnored)
{
    // Both conditions must hold for a hit to be ignored: flag 0x4 and a source of type 287. The
    // other rows break one of them at a time, and each row is tried on both droppers.
    const struct
    {
        uint32_t Flags;
        int32_t SourceType;
        bool Hurts;
    } cases[] = {{0x4, 287, false}, {0x4, 213, true}, {0x0, 287, true}, {0x4, 1, true}};
    for (const int32_t type : {213, 287})
    {
        for (const auto& c : cases)
        {
            RoutineWorld world(118);
            Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(4, 4));
            ASSERT_NE(npc, nullptr);
            // Stunned on the ground is the state in which the dropper can be hurt, so a missing
            // loss of health is due to the flags and the source alone.
            npc->State = 3;
            const float full = npc->HitPoints;
            EntityRef source;
            source.Type = c.SourceType;
            npc->TakeDamage(2.0f, c.Flags, source, 0);
            // Health is compared only after an update, so damage that is taken off during the
            // frame is counted.
            npc->Update();
            EXPECT_EQ(npc->HitPoints < full, c.Hurts) << type << " flags " << c.Flags << " from " << c.SourceType;
        }
    }
}

TEST(CeilingDropperTest, TheBigDropperSendsThreeOrFourEvenlySpreadShockWavesOnLanding)
{
    RoutineWorld world(119);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* npc = world.SpawnAwake(287, 0, CellCentre(6, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 7;
    npc->GetSprite().Play("JumpDown", true);
    size_t waves = 0;
    for (int frame = 0; frame < 60 && npc->State == 7; ++frame)
    {
        world.Step();
        // Keeps the largest number alive at one time, so waves that vanish before the landing ends
        // are still counted.
        waves = std::max(waves, world.Living(1000, 72).size());
    }
    EXPECT_GE(waves, 3u);
    EXPECT_LE(waves, 4u);
    for (Entity* wave : world.Living(1000, 72))
        EXPECT_EQ(wave->GetParent(), npc);
}

TEST(CeilingDropperTest, AKilledBigDropperThrowsTwoOrThreeSpiders)
{
    for (const uint32_t seed : {120u, 121u, 122u, 123u})
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnAwake(287, 0, CellCentre(6, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = 3;
        // The routine itself handles the death: the single call after Die() has to spawn the
        // spiders, with no further frame run.
        npc->Die();
        AI_Type213(*npc);
        const size_t spiders = world.Living(85).size();
        EXPECT_GE(spiders, 2u);
        EXPECT_LE(spiders, 3u);
    }
    // The same steps with type 213 show that the spiders belong to type 287 and not to the shared
    // routine as a whole.
    RoutineWorld world(124);
    Entity_NPC* small = world.SpawnAwake(213, 0, CellCentre(6, 4));
    ASSERT_NE(small, nullptr);
    small->Die();
    AI_Type213(*small);
    EXPECT_TRUE(world.Living(85).empty()) << "the small one throws none";
}

TEST(CeilingDropperTest, AGrabCarriesOnlyAPlayerOfTheMainKindToTheFirstRoom)
{
    const struct
    {
        int32_t CaughtType;
        int32_t CaughtVariant;
        bool LetGo;
    } cases[] = {{1, 0, true}, {1, 1, false}, {85, 0, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(125);
        Entity_NPC* npc = world.SpawnAwake(213, 0, CellCentre(6, 4));
        ASSERT_NE(npc, nullptr);
        // The timer and the collision class get values that the release has to change, to 0 and
        // All. In the rows without a release they must stay as set here.
        world.Player().TeleportTimer = 240;
        world.Player().SetEntityCollisionClass(EntityCollisionClass::None);
        npc->State = 16;
        npc->StateFrame = 0;
        npc->I1 = c.CaughtType;
        npc->I2 = c.CaughtVariant;
        // Lowered so that the check after the first call can tell a refill from health that was
        // full all along.
        npc->HitPoints = 1.0f;
        AI_Type213(*npc);
        EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints) << "whole while it holds";
        EXPECT_TRUE(npc->IsInvincible());
        // The comma makes both calls the loop body: one pass of the routine, then one step of the
        // sprite, whose animation would not advance otherwise.
        for (int frame = 0; frame < 120 && npc->State == 16; ++frame)
            AI_Type213(*npc), npc->GetSprite().Update();
        EXPECT_EQ(npc->State, 4);
        EXPECT_FALSE(npc->IsInvincible());
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "back up out of reach";
        EXPECT_EQ(world.Player().TeleportTimer, c.LetGo ? 0 : 240) << c.CaughtType << "." << c.CaughtVariant;
        EXPECT_EQ(world.Player().GetEntityCollisionClass() == EntityCollisionClass::All, c.LetGo);
        const RoomTransition& transition = world.GetFloor().GetRoomTransition();
        EXPECT_EQ(transition.State != RoomTransition::STATE_IDLE, c.LetGo) << "carried off to the first room";
        if (c.LetGo)
        {
            EXPECT_EQ(transition.Type, 1);
        }
    }
}

// Lets an idle blob dart once; the push it got.
Vector2 DartOnce(RoutineWorld& world, Entity_NPC& npc, const Vector2& at, bool feared)
{
    // A dart starts by chance, so idle frames are repeated until one does. State, position and
    // velocity are put back each time, so the velocity returned is that of a single push from
    // rest. If no dart comes in 200 tries the result is zero, which fails the caller's lower
    // bound.
    for (int frame = 0; frame < 200; ++frame)
    {
        npc.State = 3;
        npc.Position = at;
        npc.Velocity = Vector2();
        npc.Friction = 1.0f;
        if (feared)
            npc.AddEntityFlags(EntityFlag::Feared);
        // With the player 100 to the left, a blob that flees must go along positive X with no Y
        // part.
        world.Player().Position = at + Vector2(-100.0f, 0.0f);
        AI_Type217(npc);
        if (npc.State == 4)
            return npc.Velocity;
    }
    return Vector2();
}

TEST(CeilingDropperTest, ABlobDartsFiveToTenFastAndTwiceThatByKindAndFright)
{
    // Variant 1 darts at double speed either way, variant 2 only when feared, and variant 0 not
    // even then. The 1e-3 used below allows for rounding at the ends of each range.
    const struct
    {
        int32_t Variant;
        bool Feared;
        float Low;
        float High;
    } cases[] = {{0, false, 5.0f, 10.0f},  {1, false, 10.0f, 20.0f}, {2, false, 5.0f, 10.0f},
                 {0, true, 5.0f, 10.0f},   {1, true, 10.0f, 20.0f},  {2, true, 10.0f, 20.0f}};
    for (const auto& c : cases)
    {
        for (const uint32_t seed : {131u, 132u, 133u})
        {
            RoutineWorld world(seed);
            const Vector2 at = CellCentre(7, 4);
            Entity_NPC* npc = world.SpawnAwake(217, c.Variant, at);
            ASSERT_NE(npc, nullptr);
            const Vector2 push = DartOnce(world, *npc, at, c.Feared);
            EXPECT_GE(push.Length(), c.Low - 1e-3f) << c.Variant << (c.Feared ? " feared" : "");
            EXPECT_LE(push.Length(), c.High + 1e-3f) << c.Variant << (c.Feared ? " feared" : "");
            if (c.Feared)
            {
                EXPECT_NEAR(push.Y, 0.0f, 1e-3f) << "straight away from the player";
            }
            if (c.Feared)
            {
                EXPECT_GT(push.X, 0.0f);
            }
        }
    }
}

TEST(CeilingDropperTest, ABlobSquishesOnlyWhenHurt)
{
    for (const bool hurt : {false, true})
    {
        RoutineWorld world(135);
        Entity_NPC* npc = world.SpawnAwake(217, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        for (int frame = 0; frame < 40; ++frame)
        {
            // Refilled every frame, because 40 hits of 0.5 add up to 20 and could kill the blob
            // before the loop is done.
            npc->HitPoints = npc->MaxHitPoints;
            if (hurt)
                npc->TakeDamage(0.5f, 0, EntityRef::FromEntity(&world.Player()), 0);
            npc->Update();
        }
        EXPECT_EQ(world.CountSounds(60) > 0, hurt);
        for (const RoutineWorld::PlayedSound& sound : world.Sounds)
        {
            // Other sounds may be in the list; the volume and delay belong to sound 60 alone.
            if (sound.Id != 60)
                continue;
            EXPECT_FLOAT_EQ(sound.Volume, 0.8f);
            EXPECT_EQ(sound.Delay, 15);
        }
    }
}

TEST(CeilingDropperTest, ABlobLeavesSplatsOfItsKindsColour)
{
    const struct
    {
        int32_t Variant;
        float OffsetRed;
    } cases[] = {{0, 0.25490198f}, {2, 0.6f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(134);
        Entity_NPC* npc = world.SpawnAwake(217, c.Variant, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        EXPECT_FLOAT_EQ(npc->SplatColor.Offset[0], c.OffsetRed);
        EXPECT_EQ(npc->SplatColor.Tint[3], 1.0f);
        // At 1 in 10 a frame, 60 frames without a splat have a chance of 0.9 to the power of 60,
        // about 0.2 percent, and the fixed seed makes the outcome repeat.
        for (int frame = 0; frame < 60; ++frame)
            AI_Type217(*npc);
        EXPECT_FALSE(world.Living(1000, 7).empty()) << "splats at 1 in 10 a frame";
        // The sprite faces left only for a velocity below zero; a blob at rest is not flipped.
        EXPECT_EQ(npc->GetSprite().FlipX, npc->Velocity.X < 0.0f);
    }
}

} // namespace
