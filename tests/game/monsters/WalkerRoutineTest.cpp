/*
 * Tests walkers through their whole update, with Update or world steps, instead of calling a
 * routine directly, because death, damage and the room's state all take part. It covers walkers
 * that come back from death as another type, hits cancelled by their source, the invulnerable type
 * 302 and the linked pair of type 35. Types change in place, so a pointer taken before a death is
 * still used to look at what came back. Type 302 walks in state 4, pants in state 16 and is quiet
 * in state 18.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Kills the walker with that many hit points left and runs its death frame.
Entity_NPC* KillWith(RoutineWorld& world, int32_t type, int32_t variant, float hitPoints)
{
    Entity_NPC* npc = world.SpawnAwake(type, variant, Vector2(200, 200));
    if (npc == nullptr)
        return nullptr;
    npc->Die();
    // Set after Die and before the update, so that the death frame sees exactly this much
    // overkill.
    npc->HitPoints = hitPoints;
    npc->Update();
    return npc;
}

TEST(WalkerRoutineTest, HalfOfTheDeathsAboveTheOverkillLimitComeBack)
{
    // The limit lies at 25 below zero: -24.9 can still come back, -25.0 cannot. Type 208 revives
    // in variant 1 but not in variant 0. A RevivedType of 0 goes with cases that never revive.
    const struct
    {
        int32_t Type, Variant;
        float HitPoints;
        int32_t RevivedType;
        bool CanRevive;
    } cases[] = {
        {10, 0, -1.0f, 11, true},     {10, 0, -24.9f, 11, true},  {10, 0, -25.0f, 0, false},
        {208, 1, -3.0f, 210, true},   {208, 0, -3.0f, 0, false},  {257, 0, -3.0f, 208, true},
        {210, 0, -3.0f, 211, true},   {210, 0, -30.0f, 0, false},
    };
    for (const auto& c : cases)
    {
        // One room per case: building a world is what costs, and the dead stay out of the way.
        RoutineWorld world;
        int revived = 0;
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            // Seeded anew for each kill, so the 24 outcomes are the same on every run.
            SeedRandom(seed);
            Entity_NPC* npc = KillWith(world, c.Type, c.Variant, c.HitPoints);
            ASSERT_NE(npc, nullptr);
            if (npc->IsDead())
                continue;
            ++revived;
            EXPECT_EQ(npc->Type, c.RevivedType);
            EXPECT_FLOAT_EQ(npc->HitPoints, npc->MaxHitPoints) << "back at full health";
        }
        if (c.CanRevive)
        {
            // Half of 24 is 12; 6 to 18 passes, which leaves room for chance while ruling out
            // never and always.
            EXPECT_GT(revived, 5) << c.Type << " at " << c.HitPoints;
            EXPECT_LT(revived, 19) << c.Type << " at " << c.HitPoints;
        }
        else
        {
            EXPECT_EQ(revived, 0) << c.Type << " at " << c.HitPoints;
        }
    }
}

TEST(WalkerRoutineTest, HitsFromWhatItsOwnKindSentAreCancelled)
{
    RoutineWorld world(6);
    Entity_NPC* walker = world.SpawnAwake(10, 0, Vector2(200, 200));
    ASSERT_NE(walker, nullptr);
    const float full = walker->HitPoints;
    EntityRef fromKin;
    fromKin.Type = 9;
    // The source is a shot of type 9, but its spawner has the walker's own type 10, and that is
    // what cancels the hit.
    fromKin.SpawnerType = 10;
    EntityRef fromPlayer;
    fromPlayer.Type = 2;
    fromPlayer.SpawnerType = 1;
    walker->TakeDamage(3.0f, 0, fromKin, 0);
    // Health is compared only after a step, so that the hit has been dealt with.
    world.Step();
    EXPECT_FLOAT_EQ(walker->HitPoints, full) << "a shot of its own kind";
    walker->TakeDamage(3.0f, 0, fromPlayer, 0);
    world.Step();
    EXPECT_FLOAT_EQ(walker->HitPoints, full - 3.0f) << "a tear of the player";
}

TEST(WalkerRoutineTest, TheInvulnerableWalkerGoesQuietWithTheLastEnemy)
{
    RoutineWorld world(7);
    Entity_NPC* walker = world.SpawnAwake(302, 0, Vector2(200, 200));
    Entity_NPC* other = world.SpawnAwake(77, 0, Vector2(400, 300));
    ASSERT_TRUE(walker != nullptr && other != nullptr);
    // The same five steps are run before and after the kill, so the other enemy's death is what
    // makes the difference.
    world.Step(5);
    EXPECT_NE(walker->State, 18);
    other->Kill();
    world.Step(5);
    EXPECT_EQ(walker->State, 18);
    EXPECT_EQ(walker->GetEntityCollisionClass(), EntityCollisionClass::None);
}

TEST(WalkerRoutineTest, TheInvulnerableWalkerPantsOnceItsWalkCountsBelowZeroAndWalksOnAfterThePant)
{
    RoutineWorld world(7);
    Entity_NPC* walker = world.SpawnAwake(302, 0, Vector2(200, 200));
    // Has to stay alive, or the walker would go quiet in state 18 instead of panting.
    Entity_NPC* other = world.SpawnAwake(77, 0, Vector2(400, 300));
    ASSERT_TRUE(walker != nullptr && other != nullptr);
    world.Step();
    ASSERT_EQ(walker->State, 4);
    walker->I1 = 3;
    int frames = 0;
    while (frames < 10 && walker->State == 4)
    {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "3, 2, 1, 0 and -1 walked";
    ASSERT_EQ(walker->State, 16);
    // Depends on every random draw made so far, so another spawn or draw before this point can
    // change the number.
    EXPECT_EQ(walker->I1, 105) << "seed 7 draws the longest pant, five lots of 21";
    // Cut down from 105 to keep the wait short. The pant ends after the frame at 0, while the walk
    // also used up one at -1.
    walker->I1 = 2;
    frames = 0;
    while (frames < 10 && walker->State == 16)
    {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 3) << "2, 1 and 0 panted";
    EXPECT_EQ(walker->State, 4);
}

TEST(WalkerRoutineTest, KillingOneHalfOfTheLungingPairLeavesTheOther)
{
    for (const bool bodyFirst : {true, false})
    {
        RoutineWorld world(8);
        Entity_NPC* body = world.SpawnAwake(35, 0, Vector2(200, 200));
        ASSERT_NE(body, nullptr);
        // Spawning the body brings the head along as its parent.
        Entity_NPC* head = body->GetParentNPC();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(world.Living(35, 10).size(), 8u) << "eight neck pieces";
        world.Step(2);
        Entity_NPC* victim = bodyFirst ? body : head;
        // The survivor turns into a walker of its own: type 26 if the head is left, type 11 if the
        // body is.
        Entity_NPC* survivor = bodyFirst ? head : body;
        victim->Kill();
        world.Step(40);
        EXPECT_EQ(survivor->Type, bodyFirst ? 26 : 11);
        EXPECT_EQ(survivor->Variant, 0);
        EXPECT_FLOAT_EQ(survivor->HitPoints, survivor->MaxHitPoints);
        EXPECT_TRUE(world.Living(35, 10).empty()) << "the neck pieces go with the pair";
    }
}

TEST(WalkerRoutineTest, UnpressedTriggerPlatesKeepTheInvulnerableWalkerGoing)
{
    RoutineWorld world(9);
    // Column 1 in row 1, as rows are 15 cells long.
    const int plateCell = 1 + 15;
    ASSERT_TRUE(world.GetRoom().SpawnGridEntity(plateCell, GridEntityType::PressurePlate, 0, 1, 0));
    Entity_NPC* walker = world.SpawnAwake(302, 0, Vector2(300, 280));
    Entity_NPC* other = world.SpawnAwake(77, 0, Vector2(400, 300));
    ASSERT_TRUE(walker != nullptr && other != nullptr);
    world.Step(5);
    other->Kill();
    // Six times the five steps that are enough to quiet it in a room without plates.
    world.Step(30);
    EXPECT_NE(walker->State, 18) << "the plates still hold the doors";
    // The player steps onto the plate: the doors are let go and the walker goes quiet.
    int frames = 0;
    // The player is put back on the plate before every step, so that it stays pressed; 60 steps
    // are the limit for the walker to react.
    while (frames < 60 && walker->State != 18)
    {
        world.Player().Position = world.GetRoom().GetGridPosition(plateCell);
        world.Step();
        ++frames;
    }
    EXPECT_EQ(walker->State, 18);
}

} // namespace
