/*
 * Checks the routine of type 66 by calling AI_Type66 directly on NPCs placed in a small seeded
 * world. Each test writes the state, frame counter, health or position that a behaviour depends
 * on, makes one or a few calls, and reads the result from the NPC, the player or the world's list
 * of living entities. The same routine serves the whole boss (variant 0), its minions (10), the
 * dashing part (20) and the body left after the split (30), so the variant picks the branch under
 * test. Minions and the part also read their parent, which a test has to link with SetParent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Velocity is cleared so that a test starts from a boss at rest. A null result is handed back
// because the ASSERT macros work only in functions returning void; each caller asserts on it.
Entity_NPC* Summoner(RoutineWorld& world, int32_t variant = 0, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(66, variant, at, subtype);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

TEST(SlowingSummonerTest, BelowHalfItSplitsIntoABodyAndAPartThatDashesAway)
{
    // Both sides are run because the facing chosen at the start of the split must carry over to
    // the part's sprite and to the side on which it appears.
    for (const bool facingLeft : {false, true})
    {
        RoutineWorld world(61);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(facingLeft ? -150.0f : 150.0f, 0.0f);
        // 0.49 sits just under the limit, and the next test takes exactly 0.5, so together they
        // show that half health itself does not split.
        boss->HitPoints = boss->MaxHitPoints * 0.49f;
        AI_Type66(*boss);
        EXPECT_EQ(boss->State, 6);
        EXPECT_EQ(boss->GetSprite().FlipX, facingLeft);
        // The sprite is advanced by hand because no world step runs in this loop. The cap of 90
        // stops a split that never comes from hanging the test, and the Variant check below then
        // fails.
        for (int frame = 0; frame < 90 && boss->Variant == 0; ++frame)
        {
            AI_Type66(*boss);
            boss->GetSprite().Update();
        }
        EXPECT_EQ(boss->Variant, 30);
        EXPECT_EQ(boss->State, 0);
        const auto parts = world.Living(66, 20);
        ASSERT_EQ(parts.size(), 1u);
        const auto* part = static_cast<const Entity_NPC*>(parts[0]);
        EXPECT_EQ(part->GetParent(), boss);
        EXPECT_EQ(part->GetSprite().FlipX, facingLeft);
        // The part appears 15 units out on the side the boss faces and 8 units up, so with the
        // player on the left it stands at X - 15.
        EXPECT_FLOAT_EQ(part->Position.X, boss->Position.X + (facingLeft ? -15.0f : 15.0f));
        EXPECT_FLOAT_EQ(part->Position.Y, boss->Position.Y - 8.0f);
        EXPECT_FALSE(part->HasEntityFlags(EntityFlag::Appearing));
    }
}

TEST(SlowingSummonerTest, AtHalfHealthItKeepsItsShape)
{
    RoutineWorld world(62);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    boss->HitPoints = boss->MaxHitPoints * 0.5f;
    AI_Type66(*boss);
    EXPECT_EQ(boss->State, 4);
}

// A minion thrown from a wall waits longer the nearer its target; one summoned flies at once.
TEST(SlowingSummonerTest, AThrownMinionWaitsByItsDistanceFromTheTarget)
{
    // The waits fit 80 * (1 - Distance / 820), cut to a whole number and never below 1: 205 gives
    // 60, 800 gives 1.95 and so 1, and 900 would be negative and gives 1. The last row has
    // distance 0 but is not thrown, so it does not wait 80.
    const struct
    {
        int32_t Thrown;
        float Distance;
        int Waits;
    } cases[] = {{1, 0.0f, 80}, {1, 205.0f, 60}, {1, 800.0f, 1}, {1, 900.0f, 1}, {0, 0.0f, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(63);
        Entity_NPC* boss = Summoner(world, 0, 0, CellCentre(1, 1));
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(7, 4);
        Entity_NPC* minion = world.SpawnNpc(66, 10, world.Player().Position + Vector2(c.Distance, 0.0f), 0, boss);
        ASSERT_NE(minion, nullptr);
        minion->ClearEntityFlags(EntityFlag::Appearing);
        minion->SetParent(boss);
        minion->I1 = c.Thrown;
        minion->State = 0;
        // This call only moves the minion from state 0 to 3 and sets its health; it is not counted
        // as waiting.
        AI_Type66(*minion);
        ASSERT_EQ(minion->State, 3);
        EXPECT_FLOAT_EQ(minion->HitPoints, 15.0f);
        int waited = 0;
        // The call that leaves state 3 is counted too, so 1 is the smallest possible result and
        // means no real wait. The limit of 200 ends the loop if the minion never leaves.
        while (minion->State == 3 && waited < 200)
        {
            AI_Type66(*minion);
            ++waited;
        }
        EXPECT_EQ(waited, c.Waits) << c.Thrown << " at " << c.Distance;
    }
}

TEST(SlowingSummonerTest, AMinionWithoutItsParentDies)
{
    RoutineWorld world(64);
    Entity_NPC* minion = world.SpawnNpc(66, 10, CellCentre(4, 4));
    ASSERT_NE(minion, nullptr);
    minion->ClearEntityFlags(EntityFlag::Appearing);
    // SetParent was never called, so a single call has to kill the minion.
    AI_Type66(*minion);
    EXPECT_TRUE(minion->IsDead());
}

TEST(SlowingSummonerTest, TheWallThrowSkipsTheWallPointTheTargetStandsAt)
{
    // The two offsets stand on either side of the limit: a target 80 units from the left edge of
    // the grid suppresses one of the four minions, one at 81 suppresses none.
    const struct
    {
        float Offset;
        size_t Minions;
    } cases[] = {{80.0f, 3}, {81.0f, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(65);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        // The target shares the boss's height, so only its distance along X decides the case.
        world.Player().Position = Vector2(world.Grid().GetTopLeftPos().X + c.Offset, boss->Position.Y);
        boss->State = 14;
        boss->StateFrame = 17;
        AI_Type66(*boss);
        const auto minions = world.Living(66, 10);
        EXPECT_EQ(minions.size(), c.Minions) << c.Offset;
        for (Entity* minion : minions)
        {
            EXPECT_EQ(minion->GetParent(), boss);
            // I1 set to 1 is the mark of a thrown minion, the same value the waiting test writes
            // by hand.
            EXPECT_EQ(static_cast<Entity_NPC*>(minion)->I1, 1);
        }
    }
}

TEST(SlowingSummonerTest, TheSlowingCryReachesEveryPlayerAndTheRoom)
{
    RoutineWorld world(66);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->StateFrame = 20;
    AI_Type66(*boss);
    // The first call from frame 20 must still leave the player alone and the second must slow both
    // player and room, which pins the cry to one exact frame.
    EXPECT_FALSE(world.Player().HasEntityFlags(EntityFlag::Slowed));
    AI_Type66(*boss);
    EXPECT_TRUE(world.Player().HasEntityFlags(EntityFlag::Slowed));
    EXPECT_TRUE(world.GetRoom().RoomHasSlowDown());
}

TEST(SlowingSummonerTest, TheSlowingCryNeverStartsOnASlowedPlayerNorForSubtypeOne)
{
    // Each row has just one of the two obstacles, so each must be enough alone to prevent state 8.
    const struct
    {
        int32_t SubType;
        bool Slowed;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(67);
        Entity_NPC* boss = Summoner(world, 0, c.SubType);
        ASSERT_NE(boss, nullptr);
        if (c.Slowed)
            world.Player().AddEntityFlags(EntityFlag::Slowed);
        // State is put back to 4 before each call so that the next move is chosen afresh; many
        // repeats are needed to rule out a choice that would turn up only now and then.
        for (int call = 0; call < 5000; ++call)
        {
            boss->State = 4;
            AI_Type66(*boss);
            ASSERT_NE(boss->State, 8) << "subtype " << c.SubType;
        }
    }
}

TEST(SlowingSummonerTest, TheDashingPartBleedsOnlyWhileHealthierThanItsParentAllows)
{
    // With the part at 100, the limit lies between a parent health of 139 and 140. In the last row
    // the body spawns the part but is not linked as its parent, so its zero health must not count.
    const struct
    {
        bool Parent;
        float ParentHealth;
        float Lost;
    } cases[] = {{true, 139.0f, 1.0f}, {true, 140.0f, 0.0f}, {false, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(68);
        Entity_NPC* body = Summoner(world, 30, 0, CellCentre(2, 2));
        ASSERT_NE(body, nullptr);
        Entity_NPC* part = world.SpawnNpc(66, 20, CellCentre(7, 4), 0, body);
        ASSERT_NE(part, nullptr);
        part->ClearEntityFlags(EntityFlag::Appearing);
        if (c.Parent)
            part->SetParent(body);
        body->HitPoints = c.ParentHealth;
        part->HitPoints = 100.0f;
        AI_Type66(*part);
        EXPECT_FLOAT_EQ(part->HitPoints, 100.0f - c.Lost) << c.Parent << " " << c.ParentHealth;
        EXPECT_EQ(part->Velocity.X, 18.0f);
    }
}

TEST(SlowingSummonerTest, TheBodySummonsAPairOnItsSixteenthFrame)
{
    // The body's subtype decides what it calls: subtype 0 gives a pair of 41.0, subtype 1 a pair
    // of 26.1.
    const struct
    {
        int32_t SubType;
        int32_t Type;
        int32_t Variant;
    } cases[] = {{0, 41, 0}, {1, 26, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(69);
        Entity_NPC* body = Summoner(world, 30, c.SubType);
        ASSERT_NE(body, nullptr);
        body->State = 13;
        body->StateFrame = 15;
        AI_Type66(*body);
        const auto pair = world.Living(c.Type, c.Variant);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_NEAR((pair[0]->Position - pair[1]->Position).Length(), 20.0f, 1e-3f);
        // Jumping the counter to 40 skips the rest of the animation; one more call stays in state
        // 13 and the one after returns to 4.
        body->StateFrame = 40;
        AI_Type66(*body);
        EXPECT_EQ(body->State, 13);
        AI_Type66(*body);
        EXPECT_EQ(body->State, 4);
    }
}

} // namespace
