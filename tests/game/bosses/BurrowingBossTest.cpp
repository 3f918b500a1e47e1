/*
 * Drives AI_Type269 by hand for boss types 269 and 401 and checks what it leaves behind: state,
 * scale, sounds, shots and minions. The tests build a seeded RoutineWorld, write State and the
 * sub-step I1 straight into the boss to enter a phase, then step it and read the result. State 4
 * is the time underground, with I1 going from 0 to 2 through the dig, while 8, 9, 10 and 13 are
 * the attacks it can surface with. Loops that wait for a change have a frame cap, so a stuck boss
 * fails an expectation instead of hanging the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// A failed spawn comes back as null for the caller to assert on, because ASSERT_NE cannot be used
// in a function that returns a value. The velocity is cleared so that no drift from the spawn
// enters the test.
Entity_NPC* BurrowerAt(RoutineWorld& world, int32_t type, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(type, 0, at, subtype);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// One frame is the routine followed by the sprite, which has to advance for the phases that wait
// on an animation. Nothing else in the world is updated here, so shots and minions can be read as
// the routine made them.
void StepBurrower(Entity_NPC& boss)
{
    AI_Type269(boss);
    boss.GetSprite().Update();
}

// Puts the boss underground, far from its target unless told otherwise.
void PutUnderground(RoutineWorld& world, Entity_NPC& boss, float distance = 400.0f)
{
    world.Player().Position = boss.Position + Vector2(distance, 0.0f);
    // With I1 at 2 the dig is already over, so sinking starts on the next step, and clearing
    // StateFrame makes the scale depend on the number of steps alone.
    boss.State = 4;
    boss.I1 = 2;
    boss.I2 = 0;
    boss.StateFrame = 0;
}

TEST(BurrowingBossTest, ItSinksOverFiftyFramesAndIsIntangibleUnderground)
{
    // The scale falls by 0.02 a frame: after 25 frames it is 1 - 25 * 0.02 = 0.5, after 50 it is
    // 0. The row of 80 checks that it stays at 0 and does not go negative.
    const struct
    {
        int Frames;
        float Scale;
    } cases[] = {{1, 0.98f}, {25, 0.5f}, {49, 0.02f}, {50, 0.0f}, {80, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(1);
        Entity_NPC* boss = BurrowerAt(world, 269);
        ASSERT_NE(boss, nullptr);
        PutUnderground(world, *boss, 1000.0f);
        for (int frame = 0; frame < c.Frames; ++frame)
            StepBurrower(*boss);
        // The distance of 1000 should keep the boss down for all 80 frames. If it surfaced anyway,
        // the checks below would be about another state.
        ASSERT_EQ(boss->State, 4);
        EXPECT_NEAR(boss->GetScale(), c.Scale, 1e-4f) << c.Frames;
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Dirt");
    }
}

TEST(BurrowingBossTest, GoingUnderPlaysTheDigThenTravels)
{
    RoutineWorld world(2);
    Entity_NPC* boss = BurrowerAt(world, 269);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(400.0f, 0.0f);
    boss->State = 4;
    // I1 = 0 is the start of the dig. The first step must start the sound and the animation and
    // move on to 1, and the later steps wait there.
    boss->I1 = 0;
    StepBurrower(*boss);
    EXPECT_EQ(boss->I1, 1);
    EXPECT_EQ(world.CountSounds(66), 1u);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "GoUnder");
    // The loop ends either when the dig is over or after 60 frames; the check after it tells the
    // two apart.
    for (int frame = 0; frame < 60 && boss->I1 == 1; ++frame)
        StepBurrower(*boss);
    EXPECT_EQ(boss->I1, 2);
}

// A confused or frightened boss comes up as its status is about to end, wherever it is.
TEST(BurrowingBossTest, AnEndingStatusBringsItUpWherever)
{
    // The rows stand on both sides of the limit for each status: with 4 frames left the boss comes
    // up, with 6 it stays down.
    const struct
    {
        EntityFlag Flag;
        int Left;
        bool Up;
    } cases[] = {{EntityFlag::Confused, 4, true}, {EntityFlag::Confused, 6, false},
                 {EntityFlag::Feared, 4, true},   {EntityFlag::Feared, 6, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* boss = BurrowerAt(world, 269);
        ASSERT_NE(boss, nullptr);
        PutUnderground(world, *boss, 1000.0f);
        if (c.Flag == EntityFlag::Confused)
            boss->AddConfusion(EntityRef::FromEntity(&world.Player()), c.Left, true);
        else
            boss->AddFear(EntityRef::FromEntity(&world.Player()), c.Left);
        // The status must really be on the boss with this countdown before the step. Without these
        // two checks the rows that expect no surfacing would also pass if the status had never
        // been applied.
        ASSERT_TRUE(boss->HasEntityFlags(c.Flag));
        ASSERT_EQ(boss->GetStatusCountdown(c.Flag), c.Left);
        StepBurrower(*boss);
        EXPECT_EQ(boss->State != 4, c.Up) << static_cast<uint64_t>(c.Flag) << " with " << c.Left;
        if (!c.Up)
            continue;
        // Surfacing has to undo everything the burrow changed: the sub-step returns to 0 for the
        // new state, and size and collisions come back in the same frame.
        EXPECT_EQ(boss->I1, 0);
        EXPECT_FLOAT_EQ(boss->GetScale(), 1.0f);
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(BurrowingBossTest, FarFromItsTargetItNeverComesUp)
{
    for (uint32_t seed = 1; seed <= 5; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = BurrowerAt(world, 269);
        ASSERT_NE(boss, nullptr);
        PutUnderground(world, *boss, 1000.0f);
        for (int frame = 0; frame < 60; ++frame)
        {
            // The boss is put back each frame so that its travel cannot close the gap. The player
            // stands at x = 1320 and the boss at x = 80, so they stay more than 1200 units apart.
            boss->Position = CellCentre(1, 1);
            StepBurrower(*boss);
        }
        EXPECT_EQ(boss->State, 4) << seed;
    }
}

// The attacks it may come up with, over many seeds: the minion calls never with 3 enemies alive.
TEST(BurrowingBossTest, TheAttackOnSurfacingFollowsTypeSubtypeAndEnemies)
{
    // Others counts the enemies besides the boss, so 2 makes three alive. That takes 10 away from
    // type 269 and 13 from type 401; subtype 1 of type 401, whose single choice was 13, then falls
    // back to 8.
    const struct
    {
        int32_t Type;
        int32_t SubType;
        int Others;
        std::vector<int32_t> States;
    } cases[] = {
        {269, 0, 0, {8, 9, 10}}, {269, 0, 2, {8, 9}}, {269, 1, 0, {8, 10}}, {269, 2, 0, {8, 9}},
        {401, 0, 0, {8, 9, 13}}, {401, 0, 2, {8, 9}}, {401, 1, 0, {13}}, {401, 1, 2, {8}},
    };
    for (const auto& c : cases)
    {
        std::vector<int32_t> seen;
        // The choice depends on the seed. Thirty seeds must bring up every listed state at least
        // once and no other, because the whole set is compared.
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = BurrowerAt(world, c.Type, c.SubType);
            ASSERT_NE(boss, nullptr);
            // Subtype 2 comes as a pair, and a twin left in the room would count as one more enemy
            // and change the choice.
            for (Entity* twin : world.Living(269))
                if (twin != boss)
                    twin->Remove();
            for (int i = 0; i < c.Others; ++i)
                world.SpawnAwake(10, 0, CellCentre(1 + i, 1));
            PutUnderground(world, *boss, 1000.0f);
            // A confusion with 2 frames left forces the boss up on the next step although its
            // target is 1000 units away, so a single step shows the attack it picked.
            boss->AddConfusion(EntityRef::FromEntity(&world.Player()), 2, true);
            StepBurrower(*boss);
            ASSERT_NE(boss->State, 4);
            if (std::find(seen.begin(), seen.end(), boss->State) == seen.end())
                seen.push_back(boss->State);
        }
        // The states were gathered in the order the seeds gave them; sorting lines them up with
        // the ascending lists in the table.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.States) << c.Type << "." << c.SubType << " with " << c.Others;
    }
}

TEST(BurrowingBossTest, TheTwinSubtypeComesAsAPair)
{
    RoutineWorld world(4);
    Entity_NPC* boss = world.SpawnNpc(269, 0, CellCentre(7, 4), 2);
    ASSERT_NE(boss, nullptr);
    // State 0 runs the set-up, which is what brings the twin. It is set by hand here and again on
    // the twin below, to show that the second set-up adds nobody.
    boss->State = 0;
    AI_Type269(*boss);
    const auto pair = world.Living(269);
    ASSERT_EQ(pair.size(), 2u);
    // The order in which Living returns the two is not relied on, so the twin is whichever one is
    // not the boss.
    Entity_NPC* twin = static_cast<Entity_NPC*>(pair[0] == boss ? pair[1] : pair[0]);
    EXPECT_EQ(twin->SubType, 2);
    EXPECT_LE((twin->Position - boss->Position).Length(), 40.01f);
    twin->State = 0;
    AI_Type269(*twin);
    EXPECT_EQ(world.Living(269).size(), 2u) << "a twin brings no twin of its own";
}

TEST(BurrowingBossTest, TheVolleyFollowsTheSubtype)
{
    // Counts holds every volley size seen over the seeds: subtype 1 fires 6 each time, while
    // subtype 0 fires either 3 or 8, and both must turn up within the twelve seeds.
    const struct
    {
        int32_t SubType;
        std::vector<size_t> Counts;
    } cases[] = {{1, {6}}, {0, {3, 8}}};
    for (const auto& c : cases)
    {
        std::vector<size_t> seen;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = BurrowerAt(world, 269, c.SubType);
            ASSERT_NE(boss, nullptr);
            world.Player().Position = boss->Position + Vector2(200.0f, 0.0f);
            boss->State = 8;
            // I1 = 1 skips the surfacing at the start of state 8 and goes straight to the attack.
            boss->I1 = 1;
            for (int frame = 0; frame < 60 && boss->State == 8; ++frame)
                StepBurrower(*boss);
            EXPECT_EQ(boss->State, 3);
            const auto shots = world.Living(9);
            // The shots have not moved or slowed since the routine made them, so this is their
            // launch speed.
            for (Entity* shot : shots)
                EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.5f);
            if (std::find(seen.begin(), seen.end(), shots.size()) == seen.end())
                seen.push_back(shots.size());
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.Counts) << c.SubType;
    }
}

TEST(BurrowingBossTest, TheBurrowerCallIsAShooterOrForTheSpecialAWalker)
{
    const struct
    {
        int32_t SubType;
        int32_t Type;
    } cases[] = {{0, 244}, {1, 58}};
    for (const auto& c : cases)
    {
        RoutineWorld world(5);
        Entity_NPC* boss = BurrowerAt(world, 269, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 10;
        boss->I1 = 1;
        for (int frame = 0; frame < 60 && boss->State == 10; ++frame)
            StepBurrower(*boss);
        const auto minions = world.Living(c.Type);
        ASSERT_EQ(minions.size(), 1u) << c.SubType;
        // The minion appears about a cell and a half away; anything from 45 to 75 units passes.
        EXPECT_NEAR((minions[0]->Position - boss->Position).Length(), 60.0f, 15.0f);
    }
}

// The kin's row of 17 eruptions, largest in the middle: each takes its size from its scale.
TEST(BurrowingBossTest, TheKinRaisesARowOfEruptions)
{
    RoutineWorld world(6);
    Entity_NPC* boss = BurrowerAt(world, 401);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->I1 = 1;
    for (int frame = 0; frame < 60 && boss->State == 8; ++frame)
        StepBurrower(*boss);
    EXPECT_EQ(boss->State, 3);
    const auto eruptions = world.Living(1000, 22);
    ASSERT_EQ(eruptions.size(), 17u);
    // Five of the 17 are sampled: both ends, the middle, its neighbour and one halfway out. With
    // 15 units between them, eight on each side reach 8 * 15 = 120.
    const struct
    {
        float Offset;
        float Scale;
    } expected[] = {{-120.0f, 0.86f}, {-60.0f, 0.58f}, {0.0f, 1.84f}, {15.0f, 0.37f}, {120.0f, 0.86f}};
    for (const auto& e : expected)
    {
        // The flag makes a missing eruption fail; without it the size check would just be skipped.
        bool found = false;
        for (Entity* eruption : eruptions)
        {
            if (std::fabs(eruption->Position.X - boss->Position.X - e.Offset) > 0.01f)
                continue;
            found = true;
            // The middle one, for example, has a size of 20 * 1.84 = 36.8.
            EXPECT_NEAR(eruption->Size, 20.0f * e.Scale, 1e-3f) << e.Offset;
        }
        EXPECT_TRUE(found) << e.Offset;
    }
}

// Two series of rings: 3 shots at speed 6 that slow down, then 4 at 3.2 that speed up, then
// straight back underground.
TEST(BurrowingBossTest, TheKinsRingsSlowThenSpeedUpThenItBurrowsAgain)
{
    RoutineWorld world(7);
    Entity_NPC* boss = BurrowerAt(world, 401);
    ASSERT_NE(boss, nullptr);
    boss->State = 9;
    boss->I1 = 1;
    int slow = 0;
    int fast = 0;
    for (int frame = 0; frame < 400 && boss->State == 9; ++frame)
    {
        StepBurrower(*boss);
        for (Entity* shot : world.Living(9))
        {
            auto* projectile = static_cast<Entity_Projectile*>(shot);
            // The factor tells the two series apart: below 1 slows a shot, above 1 speeds it up.
            // The comparison is exact, so the routine has to store these very literals.
            if (projectile->Acceleration == 0.985f)
                ++slow;
            else if (projectile->Acceleration == 1.025f)
                ++fast;
            EXPECT_NE(projectile->ProjectileFlags & 0x8000000u, 0u);
            // Each shot is removed once counted, or the next frame would count it again.
            projectile->Remove();
        }
    }
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(boss->I1, 1) << "straight back to the end of the dig";
    StepBurrower(*boss);
    EXPECT_EQ(boss->I1, 2) << "the dig is over at once";
    EXPECT_GT(slow, 0);
    EXPECT_GT(fast, 0);
    // Whole rings leave no remainder, and dividing by the ring size gives the number of rings: 6
    // slow and 8 fast shots would be two rings in each series.
    EXPECT_EQ(slow % 3, 0);
    EXPECT_EQ(fast % 4, 0);
    EXPECT_EQ(slow / 3, fast / 4) << "as many rings in each series";
}

TEST(BurrowingBossTest, TheKinSummonsTwoOfItsKind)
{
    const struct
    {
        int32_t SubType;
        int32_t Type;
    } cases[] = {{0, 23}, {1, 244}};
    for (const auto& c : cases)
    {
        RoutineWorld world(8);
        Entity_NPC* boss = BurrowerAt(world, 401, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 13;
        boss->I1 = 1;
        for (int frame = 0; frame < 60 && boss->State == 13; ++frame)
            StepBurrower(*boss);
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(world.Living(c.Type).size(), 2u) << c.SubType;
        // Two minions come, but the sound is played once for both.
        EXPECT_EQ(world.CountSounds(265), 1u);
    }
}

TEST(BurrowingBossTest, TheKinSurfacesWithItsTwoSoundsOnItsFirstFrame)
{
    RoutineWorld world(9);
    Entity_NPC* boss = BurrowerAt(world, 401);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    // Unlike the attack tests this one starts at I1 = 0, where the surfacing begins. Five frames
    // are run so that a sound repeated on a later frame would show in the count.
    boss->I1 = 0;
    boss->I2 = 0;
    for (int frame = 0; frame < 5; ++frame)
        StepBurrower(*boss);
    EXPECT_EQ(world.CountSounds(64), 1u);
    EXPECT_EQ(world.CountSounds(419), 1u);
}

TEST(BurrowingBossTest, ACorpseShowsAtFullSize)
{
    RoutineWorld world(10);
    Entity_NPC* boss = BurrowerAt(world, 269);
    ASSERT_NE(boss, nullptr);
    PutUnderground(world, *boss, 1000.0f);
    // Twenty frames bring the scale down to 1 - 20 * 0.02 = 0.6, so the return to 1 after the kill
    // is a real change.
    for (int frame = 0; frame < 20; ++frame)
        StepBurrower(*boss);
    ASSERT_LT(boss->GetScale(), 1.0f);
    boss->Kill();
    AI_Type269(*boss);
    EXPECT_FLOAT_EQ(boss->GetScale(), 1.0f);
}

} // namespace
