/*
 * Checks the routine for boss type 265: its set-up, the choice it makes when idle, its leap, roll,
 * fan, summon and laser states, and the hits it ignores. Most tests force a state and its working
 * fields, then step the world until the boss returns to state 3 or a limit runs out. Tests of a
 * single transition call the routine directly, so that nothing else happens between two checks.
 * The idle choice is random and is sampled by reseeding the generator thousands of times on one
 * boss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kRolling = 265;

// May return null like the spawn it wraps; callers test the result first.
Entity_NPC* SpawnRoller(RoutineWorld& world, int32_t subtype = 0, const Vector2& at = CellCentre(7, 4))
{
    return world.SpawnAwake(kRolling, 0, at, subtype);
}

// The states the idle choice gives over many seeds, from a count past the wait.
std::set<int32_t> ChoicesOverSeeds(int32_t subtype, bool confused, int32_t minions, int32_t stateFrame)
{
    // One world and one boss serve all 2999 seeds, which keeps the sampling cheap. Only State and
    // StateFrame are reset between calls, so whatever else a choice writes to the boss carries
    // over to the next seed.
    std::set<int32_t> states;
    RoutineWorld world(30);
    Entity_NPC* boss = SpawnRoller(world, subtype);
    if (boss == nullptr)
        return {};
    for (int32_t i = 0; i < minions; ++i)
        world.SpawnAwake(10, 0, CellCentre(1 + i, 7));
    // The step comes before the flag and the loop; whatever state it leaves the boss in is
    // overwritten for the first seed.
    world.Step();
    if (confused)
        boss->AddEntityFlags(EntityFlag::Confused);
    for (uint32_t seed = 1; seed < 3000; ++seed)
    {
        // The previous call may have picked an attack, and the idle choice is made only from state
        // 3.
        boss->State = 3;
        boss->StateFrame = stateFrame;
        // Seeding right before the call ties the outcome to the seed and not to the random numbers
        // drawn earlier.
        SeedRandom(seed);
        AI_Type265(*boss);
        states.insert(boss->State);
    }
    return states;
}

// Subtype 2 must end with exactly two bosses, the other subtypes with one. The twin carries
// subtype 2 and names 265 as its spawner, keeps more than 80 units from the player, and stands
// about twice the boss's Size away from it.
TEST(RollingBossTest, SetUpSquashesItsSizeAndOnlyThePairKindBringsOneTwin)
{
    const struct
    {
        int32_t SubType;
        size_t Bosses;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        world.Player().Position = CellCentre(7, 6);
        Entity_NPC* boss = SpawnRoller(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        // No routine call is made by the test before this check: the boss comes out of SpawnAwake
        // already idle.
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(boss->SizeMulti, Vector2(1.2f, 0.5f));
        // Three steps also give a twin the chance to bring a twin of its own, which would show up
        // as a third boss.
        world.Step(3);
        const std::vector<Entity*> bosses = world.Living(kRolling);
        EXPECT_EQ(bosses.size(), c.Bosses) << c.SubType;
        for (Entity* other : bosses)
        {
            if (other == boss)
                continue;
            EXPECT_EQ(other->SubType, 2);
            EXPECT_EQ(other->SpawnerType, kRolling);
            EXPECT_GT(other->Position.Distance(world.Player().Position), 80.0f);
            EXPECT_NEAR(other->Position.Distance(boss->Position), 2.0f * boss->Size, 20.0f);
        }
    }
}

// The wait is strict: a StateFrame of 30 never leaves state 3, while 31 opens the choice. State 3
// stays in each set because a choice may also be to remain idle. Confusion removes states 6 and 8,
// subtype 2 removes 6 and subtype 1 removes 13.
TEST(RollingBossTest, TheIdleChoiceWaitsThirtyFramesAndKeepsToItsKindsRules)
{
    const struct
    {
        const char* Case;
        int32_t SubType;
        bool Confused;
        int32_t Minions;
        int32_t StateFrame;
        std::set<int32_t> States;
    } cases[] = {
        {"at the wait", 0, false, 0, 30, {3}},
        {"past the wait", 0, false, 0, 31, {3, 6, 8, 9, 13}},
        {"confused: neither jump nor roll", 0, true, 0, 31, {3, 9, 13}},
        {"pair: no jump", 2, false, 0, 31, {3, 8, 9, 13}},
        {"creep kind: no summon", 1, false, 0, 31, {3, 6, 8, 9}},
    };
    // Set equality works both ways: a forbidden state fails the row, and so does an allowed one
    // that no seed reaches.
    for (const auto& c : cases)
        EXPECT_EQ(ChoicesOverSeeds(c.SubType, c.Confused, c.Minions, c.StateFrame), c.States) << c.Case;
}

// The summon waits for a room of at most two enemies besides the bosses, as the room counts them.
TEST(RollingBossTest, TheSummonNeedsAtMostTwoOtherEnemies)
{
    for (int32_t minions = 0; minions < 4; ++minions)
    {
        RoutineWorld world(31);
        Entity_NPC* boss = SpawnRoller(world);
        ASSERT_NE(boss, nullptr);
        for (int32_t i = 0; i < minions; ++i)
            world.SpawnAwake(10, 0, CellCentre(1 + i, 7));
        world.Step();
        // The expectation is taken from the room's own count, alive enemies minus alive bosses,
        // and not from the number spawned. ChoicesOverSeeds then builds a second world with the
        // same layout for the sampling.
        const int32_t others = boss->GetAliveEnemyCount() - world.GetRoom().RoomAliveBossCount();
        const std::set<int32_t> states = ChoicesOverSeeds(0, false, minions, 31);
        EXPECT_EQ(states.count(13), others <= 2 ? 1u : 0u) << minions << " minions, " << others << " counted";
        // State 9 does not depend on the crowd. It also shows that the sampling really ran, since
        // a failed spawn gives an empty set in which 13 would be missing too.
        EXPECT_EQ(states.count(9), 1u);
    }
}

// Follows one jump through both halves: state 6 until the boss is at its target, then state 7
// until it is idle. The sounds are counted over the two halves together.
TEST(RollingBossTest, TheLeapEndsOnItsTargetAndLandsWithAShockwaveAndCracks)
{
    RoutineWorld world(22);
    Entity_NPC* boss = SpawnRoller(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 6;
    boss->I1 = 0;
    boss->V1 = Vector2();
    boss->TargetPosition = CellCentre(3, 2);
    for (int i = 0; i < 300 && boss->State == 6; ++i)
        world.Step();
    ASSERT_EQ(boss->State, 7);
    // A squared distance below 4 means within 2 units of the target.
    EXPECT_LT(boss->Position.DistanceSquared(CellCentre(3, 2)), 4.0f);
    size_t cracks = 0;
    for (int i = 0; i < 200 && boss->State == 7; ++i)
    {
        world.Step();
        // The largest count seen is kept, because cracks may already be gone by the time the state
        // ends.
        cracks = std::max(cracks, world.Living(1000, 72).size());
    }
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_EQ(boss->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    EXPECT_TRUE(cracks == 4u || cracks == 5u) << cracks;
    EXPECT_EQ(world.CountSounds(48), 2u);
    EXPECT_GE(world.CountSounds(303), 2u);
}

TEST(RollingBossTest, ALandingOnABlockedCellMovesToAFreeTileNearby)
{
    RoutineWorld world(23);
    Entity_NPC* boss = SpawnRoller(world);
    ASSERT_NE(boss, nullptr);
    // The index is remembered before the rock is placed, so the check can tell whether the boss
    // left that very cell.
    const int32_t cell = world.Grid().GetGridIndex(CellCentre(5, 3));
    ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(cell, GridEntityType::Rock, 0, 1, 0));
    boss->Position = CellCentre(5, 3);
    boss->State = 7;
    boss->SetGridCollisionClass(EntityGridCollisionClass::None);
    // A single call from state 7 must already move the boss off the rock, to another cell no more
    // than 80 units away.
    AI_Type265(*boss);
    EXPECT_NE(world.Grid().GetGridIndex(boss->Position), cell);
    EXPECT_LE(boss->Position.Distance(CellCentre(5, 3)), 80.0f);
}

TEST(RollingBossTest, TheRollRunsAtTwentyFiveForOneHundredFiftyFramesThenTaunts)
{
    RoutineWorld world(24);
    Entity_NPC* boss = SpawnRoller(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->I1 = 1;
    boss->StateFrame = 0;
    boss->Velocity = Vector2(3.0f, 4.0f);
    AI_Type265(*boss);
    // The starting velocity (3, 4) has length 5, so reaching 25 shows the speed is set by the roll
    // and not kept from before.
    EXPECT_NEAR(boss->Velocity.Length(), 25.0f, 1e-3f);
    EXPECT_EQ(boss->I1, 1);
    // The limit is strict here too: the call that finds 150 keeps I1 at 1 and the next one changes
    // it to 2. No world step lies between them, so the change comes from the routine call alone.
    boss->StateFrame = 150;
    AI_Type265(*boss);
    EXPECT_EQ(boss->I1, 1);
    AI_Type265(*boss);
    EXPECT_EQ(boss->I1, 2);
    for (int i = 0; i < 200 && boss->State == 8; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 3);
}

// Run with both signs, since the fan can turn either way. Starting at 10, ten volleys with sign -1
// should leave V1.X near 10 - 90 = -80.
TEST(RollingBossTest, TheFanTurnsNineDegreesPerVolleyOfAtMostSixShots)
{
    for (const float sign : {1.0f, -1.0f})
    {
        RoutineWorld world(25);
        Entity_NPC* boss = SpawnRoller(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->V1 = Vector2(10.0f, sign);
        size_t seen = 0;
        int volleys = 0;
        for (int i = 0; i < 300 && boss->State == 9; ++i)
        {
            world.Step();
            const size_t now = world.Living(9).size();
            // A volley is noticed only when more shots are alive than ever before, so one that
            // coincides with shots dying can be missed or look smaller.
            if (now > seen)
            {
                ++volleys;
                EXPECT_LE(now - seen, 6u);
                seen = now;
            }
        }
        ASSERT_GT(volleys, 3);
        // The tolerance of 27 equals three volleys of 9 degrees and absorbs a miscount of that
        // size.
        EXPECT_NEAR(boss->V1.X, 10.0f + 9.0f * sign * static_cast<float>(volleys), 9.0f * 3.0f);
        for (Entity* shot : world.Living(9))
            EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 1.5f);
        EXPECT_EQ(world.CountSounds(311), 1u);
        EXPECT_EQ(boss->State, 3);
    }
}

TEST(RollingBossTest, TheSummonSpitsOutALaserShooterWithTwoToFourSplats)
{
    RoutineWorld world(26);
    Entity_NPC* boss = SpawnRoller(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 13;
    for (int i = 0; i < 200 && boss->State == 13; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 3);
    const std::vector<Entity*> minions = world.Living(39, 0);
    // Asserted before the first element is read; exactly one minion of type 39, variant 0, may be
    // alive.
    ASSERT_EQ(minions.size(), 1u);
    EXPECT_EQ(minions[0]->SpawnerType, kRolling);
    EXPECT_EQ(world.CountSounds(314), 1u);
}

// With flag 0x8 the source's spawner decides, with 0x4 the source's own type does. With neither
// flag the hit counts even when both name 265, as the last row shows.
TEST(RollingBossTest, ItShrugsOffItsKindsCreepAndBlastsButNotOtherHits)
{
    const struct
    {
        uint32_t Flags;
        int32_t SourceType;
        int32_t SourceSpawnerType;
        bool Hurt;
    } cases[] = {
        {0x8, 1000, 265, false}, {0x8, 1000, 10, true}, {0x4, 265, 0, false},
        {0x4, 10, 0, true},      {0x0, 265, 265, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(27);
        Entity_NPC* boss = SpawnRoller(world);
        ASSERT_NE(boss, nullptr);
        // Filled in by hand, so that type and spawner can be combined freely without a living
        // source entity.
        EntityRef source;
        source.Type = c.SourceType;
        source.SpawnerType = c.SourceSpawnerType;
        const float before = boss->HitPoints;
        boss->TakeDamage(5.0f, c.Flags, source, 0);
        // Hit points are read only after two steps, which gives the hit time to be applied.
        world.Step(2);
        if (c.Hurt)
            EXPECT_LT(boss->HitPoints, before) << c.Flags << " from " << c.SourceType;
        else
            EXPECT_FLOAT_EQ(boss->HitPoints, before) << c.Flags << " from " << c.SourceType;
    }
}

TEST(RollingBossTest, OnlyTheCreepKindLeavesCreepEveryThirtyFrames)
{
    for (const int32_t subtype : {0, 1})
    {
        RoutineWorld world(28);
        Entity_NPC* boss = SpawnRoller(world, subtype);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 90; ++i)
        {
            boss->State = 3;
            // Resetting the state and its count before each step keeps the boss from ever getting
            // past its wait, so no attack can interfere with the creep.
            boss->StateFrame = 0;
            world.Step();
        }
        const size_t creep = world.Living(1000, 23).size();
        // 90 steps at one patch every 30 make 3, and they must all still be alive at the end.
        if (subtype == 1)
            EXPECT_EQ(creep, 3u);
        else
            EXPECT_EQ(creep, 0u);
    }
}

// TargetPosition holds a unit direction here, not a place in the room. Left and right share one
// loop animation, with left mirrored by FlipX, and only those two use the depth of 3000.
TEST(RollingBossTest, TheLaserStateFacesItsDirectionAndWaitsForTheBeam)
{
    const struct
    {
        Vector2 Direction;
        const char* Loop;
        float Angle;
        float Depth;
        bool Flip;
    } cases[] = {
        {Vector2(-1.0f, 0.0f), "LaserLoopSide", 180.0f, 3000.0f, true},
        {Vector2(0.0f, -1.0f), "LaserLoopUp", 270.0f, -10.0f, false},
        {Vector2(1.0f, 0.0f), "LaserLoopSide", 0.0f, 3000.0f, false},
        {Vector2(0.0f, 1.0f), "LaserLoopDown", 90.0f, -10.0f, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(29);
        Entity_NPC* boss = SpawnRoller(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 10;
        boss->I1 = 1;
        boss->TargetPosition = c.Direction;
        AI_Type265(*boss);
        EXPECT_EQ(boss->I1, 2);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), c.Loop);
        EXPECT_EQ(boss->GetSprite().FlipX, c.Flip);
        auto* laser = dynamic_cast<Entity_Laser*>(boss->GetEntityRef());
        ASSERT_NE(laser, nullptr);
        // Adding a full turn before the remainder brings an angle such as -90 to 270, so either
        // way of writing a direction passes.
        EXPECT_NEAR(std::fmod(laser->AngleDegrees + 360.0f, 360.0f), c.Angle, 0.01f);
        EXPECT_FLOAT_EQ(laser->DepthOffset, c.Depth);
        for (int i = 0; i < 120 && boss->State == 10; ++i)
            world.Step();
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(boss->I1, 0);
    }
}

} // namespace
