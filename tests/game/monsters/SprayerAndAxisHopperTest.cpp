/*
 * Checks AI_Type290, which charges and then sprays shots or sends out a line of bursts, and
 * AI_Type303, which waits, then hops along one axis or spits out a chaser. State 4 is the waiting
 * state of both; the first goes on to 16 and then 8 or 9, the second to 6 or 8. Tests call the
 * routine directly where a single decision or counter matters, and use world.Step where shots,
 * deaths or spawns have to be processed. Choices left to chance are covered by repeated calls or
 * by several seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Runs the routine with its sprite advancing, as the NPC's update does, without moving it.
void Drive(Entity_NPC& npc, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        AI_Type290(npc);
        npc.GetSprite().Update();
    }
}

TEST(SprayerAndAxisHopperTest, TheSprayerWindsUpOnlyAtAPlayerCloserThan300AndInSight)
{
    // The first two cases bracket the limit of 300. The third is well within range, so the rock
    // alone must hold the sprayer back.
    const struct
    {
        float Distance;
        bool Rock;
        bool WindsUp;
    } cases[] = {{299.0f, false, true}, {301.0f, false, false}, {200.0f, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(2, 4));
        ASSERT_NE(npc, nullptr);
        if (c.Rock)
        {
            // Grid indices are column + row * 15, so this is column 4, row 4: two cells to the
            // right of the sprayer, on its line to the player.
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(4 + 4 * 15, GridEntityType::Rock, 0, 1, 0));
        }
        world.Player().Position = npc->Position + Vector2(c.Distance, 0.0f);
        world.Player().Velocity = Vector2();
        bool wound = false;
        // The wind-up need not come on the first possible frame, so 300 calls are allowed; the
        // cases without one must last through all of them.
        for (int i = 0; i < 300 && !wound; ++i)
        {
            AI_Type290(*npc);
            wound = npc->State == 16;
        }
        EXPECT_EQ(wound, c.WindsUp) << c.Distance << (c.Rock ? " behind a rock" : "");
        if (wound)
        {
            EXPECT_EQ(npc->ProjectileCooldown, 90);
            EXPECT_FALSE(npc->GetSprite().FlipX) << "it faces the player on its right";
        }
    }
}

TEST(SprayerAndAxisHopperTest, TheSprayerWaitsOutItsCooldownBeforeWindingUpAgain)
{
    RoutineWorld world(22);
    Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(2, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = npc->Position - Vector2(100.0f, 0.0f);
    npc->ProjectileCooldown = 90;
    // Each call takes one off the cooldown, so 89 of them leave 1 and the sprayer must still be
    // waiting.
    for (int i = 0; i < 89; ++i)
        AI_Type290(*npc);
    EXPECT_EQ(npc->State, 4) << "one frame of the cooldown left";
    bool wound = false;
    for (int i = 0; i < 300 && !wound; ++i)
    {
        AI_Type290(*npc);
        wound = npc->State == 16;
    }
    EXPECT_TRUE(wound);
    EXPECT_TRUE(npc->GetSprite().FlipX) << "it faces the player on its left";
}

TEST(SprayerAndAxisHopperTest, TheWindUpEndsInASprayOrALineWithItsOwnSound)
{
    std::set<int> states;
    // One seed shows one outcome, so ten are run and the set must end up holding both 8 and 9.
    for (uint32_t seed = 30; seed < 40; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(3, 4));
        ASSERT_NE(npc, nullptr);
        // Straight along Y, so that the unit direction kept in TargetPosition is (0, 1).
        world.Player().Position = npc->Position + Vector2(0.0f, 120.0f);
        npc->State = 16;
        CharacterHelpers::StartAnimation(*npc, "Charge");
        int frames = 0;
        // The bound of 60 ends the loop if the charge does not finish; the ASSERT below then
        // reports it.
        while (npc->State == 16 && frames++ < 60)
            Drive(*npc, 1);
        ASSERT_TRUE(npc->State == 8 || npc->State == 9);
        states.insert(npc->State);
        EXPECT_EQ(npc->StateFrame, 0);
        EXPECT_NEAR(npc->TargetPosition.Y, 1.0f, 1e-4f) << "the unit direction to the player";
        EXPECT_EQ(world.CountSounds(npc->State == 8 ? 11 : 12), 1u);
    }
    EXPECT_EQ(states.size(), 2u) << "both attacks come up";
}

TEST(SprayerAndAxisHopperTest, TheLineOfBurstsStartsUnderfootAndSteps25UnitsAFrame)
{
    RoutineWorld world(23);
    Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(2, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 9;
    npc->StateFrame = 0;
    npc->TargetPosition = Vector2(1.0f, 0.0f);
    const Vector2 at = npc->Position;
    int frames = 0;
    while (npc->State == 9 && frames++ < 60)
        Drive(*npc, 1);
    const auto splashes = world.Living(1000, 22);
    ASSERT_FALSE(splashes.empty());
    // "Shoot" at tick 3 and "Stop" at tick 18 of the line's animation.
    EXPECT_EQ(npc->StateFrame, 15);
    std::set<long> steps;
    for (const Entity* splash : splashes)
    {
        EXPECT_NEAR(splash->Position.Y, at.Y, 1e-3f);
        // Turns the distance into a step number: a burst 50 to the right is step 2. The set is
        // sorted, so a first element of 0 also shows that no burst lies behind the sprayer.
        steps.insert(std::lround((splash->Position.X - at.X) / 25.0f));
        EXPECT_NEAR(std::fmod(splash->Position.X - at.X, 25.0f), 0.0f, 1e-2f);
    }
    EXPECT_EQ(*steps.begin(), 0) << "the first burst lies under the sprayer";
    EXPECT_GE(world.Living(1000, 7).size(), 15u) << "a stain with every burst";
}

TEST(SprayerAndAxisHopperTest, TheSprayFiresOneShotEverySecondFrameBetweenItsMarks)
{
    RoutineWorld world(24);
    Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(13, 8);
    npc->State = 8;
    int frames = 0;
    // The shots arc down and burst, so each is counted as it appears.
    std::set<Entity*> seen;
    std::vector<Entity*> shots;
    std::set<long> headings;
    while (npc->State == 8 && frames++ < 60)
    {
        world.Step();
        for (Entity* shot : world.Living(9))
        {
            // insert reports false for a shot met on an earlier frame, so a shot that lives for
            // many frames is counted once.
            if (!seen.insert(shot).second)
                continue;
            shots.push_back(shot);
            // Rounds the heading to tenths of a radian, so nearly equal directions fall together.
            // With ten shots at least six different values are needed below.
            headings.insert(std::lround(std::atan2(shot->Velocity.Y, shot->Velocity.X) * 10.0f));
        }
    }
    EXPECT_EQ(npc->State, 4);
    // "Shoot" at tick 3 and "Stop" at tick 24: 21 frames, one shot on every second one.
    EXPECT_GE(shots.size(), 10u);
    // The 21 frames hold 11 shots if the first of them fires and 10 if it does not, so both counts
    // are accepted.
    EXPECT_LE(shots.size(), 11u);
    EXPECT_GT(headings.size(), shots.size() / 2) << "each in a random direction";
}

TEST(SprayerAndAxisHopperTest, TheSprayerLeavesAHidingShooterWhenItDies)
{
    RoutineWorld world(25);
    Entity_NPC* npc = world.SpawnAwake(290, 0, CellCentre(5, 4));
    ASSERT_NE(npc, nullptr);
    npc->Kill();
    world.Step();
    const auto left = world.Living(27, 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR((left.front()->Position - CellCentre(5, 4)).Length(), 0.0f, 2.0f);
}

// The hopper at a decision, its target at the offset from it.
Entity_NPC* HopperDeciding(RoutineWorld& world, const Vector2& offset)
{
    Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(7, 4));
    // ASSERT needs a function that returns void, so a failed spawn is handed back as null for the
    // caller to check.
    if (npc == nullptr)
        return nullptr;
    world.Player().Position = npc->Position + offset;
    // A wait of -1 is already below zero, so the one call that follows decides at once.
    npc->StateFrame = -1;
    AI_Type303(*npc);
    return npc;
}

TEST(SprayerAndAxisHopperTest, TheHopperSetsUpWaitingUpToThirtyFrames)
{
    for (uint32_t seed = 40; seed < 46; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 4);
        EXPECT_GE(npc->StateFrame, 0);
        EXPECT_LT(npc->StateFrame, 30);
    }
}

TEST(SprayerAndAxisHopperTest, TheHopperHopsAlongTheLargerAxisAtMostEightUnitsAFrame)
{
    // The hop is a fifth of the larger offset, capped at 8: 100 / 5 = 20 becomes 8, while -39 / 5
    // = -7.8 stays. The sign follows the target, the other axis stays 0, and equal offsets, as in
    // (-30, 30), go to Y.
    const struct
    {
        Vector2 Offset;
        Vector2 Hop;
    } cases[] = {{{100.0f, 30.0f}, {8.0f, 0.0f}},   {{-39.0f, 5.0f}, {-7.8f, 0.0f}},
                 {{20.0f, -35.0f}, {0.0f, -7.0f}},  {{-30.0f, 30.0f}, {0.0f, 6.0f}},
                 {{0.0f, 200.0f}, {0.0f, 8.0f}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(26);
        Entity_NPC* npc = HopperDeciding(world, c.Offset);
        ASSERT_NE(npc, nullptr);
        EXPECT_NEAR(npc->TargetPosition.X, c.Hop.X, 1e-4f) << c.Offset.X << ", " << c.Offset.Y;
        EXPECT_NEAR(npc->TargetPosition.Y, c.Hop.Y, 1e-4f) << c.Offset.X << ", " << c.Offset.Y;
        // Chance picks a hop or a spit, and TargetPosition is set the same way for both.
        EXPECT_TRUE(npc->State == 6 || npc->State == 8);
    }
}

TEST(SprayerAndAxisHopperTest, TheHopperDecidesOnlyOnceItsWaitHasRunBelowZero)
{
    RoutineWorld world(27);
    Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // The first call turns the wait from 0 into -1 and stays in State 4; the second finds it
    // negative and decides.
    npc->StateFrame = 0;
    AI_Type303(*npc);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->StateFrame, -1);
    AI_Type303(*npc);
    EXPECT_NE(npc->State, 4);
}

TEST(SprayerAndAxisHopperTest, TheHopSlowsToAStopByTheEndOfItsAnimation)
{
    RoutineWorld world(28);
    Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 6;
    ASSERT_TRUE(CharacterHelpers::StartAnimation(*npc, "Hop"));
    npc->TargetPosition = Vector2(8.0f, 0.0f);
    AI_Type303(*npc);
    EXPECT_NEAR(npc->Velocity.X, 8.0f, 1e-4f) << "full speed on the first frame";
    const int32_t frames = npc->GetSprite().MainAnimation.GetFrameCount();
    // The speed is the hop times the share of the animation still to come: half way through, 8 *
    // (1 - 0.5) = 4.
    npc->GetSprite().SetFrame(static_cast<float>(frames) / 2.0f);
    AI_Type303(*npc);
    EXPECT_NEAR(npc->Velocity.X, 4.0f, 1e-4f) << "half speed half way";
    int guard = 0;
    while (npc->State == 6 && guard++ < 60)
    {
        npc->GetSprite().Update();
        AI_Type303(*npc);
    }
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(world.CountSounds(69), 1u) << "it lands with a thud on frame 17";
}

TEST(SprayerAndAxisHopperTest, TheHopperSpitsAChaserAndFollowsItWhileItLives)
{
    RoutineWorld world(29);
    world.Player().Position = CellCentre(7, 8);
    Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 8;
    npc->TargetPosition = Vector2(0.0f, 8.0f);
    ASSERT_TRUE(CharacterHelpers::StartAnimation(*npc, "Attack"));
    int frames = 0;
    while (world.Living(404, 1).empty() && frames++ < 60)
        world.Step();
    const auto chasers = world.Living(404, 1);
    ASSERT_EQ(chasers.size(), 1u);
    Entity* chaser = chasers.front();
    EXPECT_EQ(npc->GetChild(), chaser);
    EXPECT_EQ(chaser->GetSpawnerEntity(), npc);
    ASSERT_EQ(world.CountSounds(414), 1u);
    EXPECT_GE(world.Sounds.back().Pitch, 0.9f);
    EXPECT_LE(world.Sounds.back().Pitch, 1.1f);

    // With the chaser alive it never spits again and hops toward the chaser, not the player.
    chaser->Position = npc->Position + Vector2(-100.0f, 0.0f);
    for (int k = 0; k < 40; ++k)
    {
        // Forces a new decision. One hop would prove little, as chance might have picked it
        // anyway, but forty in a row show that spitting is ruled out. The chaser lies 100 to the
        // left, and -100 / 5 = -20 is capped at -8.
        npc->State = 4;
        npc->StateFrame = -1;
        AI_Type303(*npc);
        ASSERT_EQ(npc->State, 6);
        EXPECT_NEAR(npc->TargetPosition.X, -8.0f, 1e-4f);
    }
    chaser->Remove();
    world.Step();
    bool spat = false;
    // Spitting is left to chance, so up to 200 decisions are allowed for it to come up.
    for (int k = 0; k < 200 && !spat; ++k)
    {
        npc->State = 4;
        npc->StateFrame = -1;
        AI_Type303(*npc);
        spat = npc->State == 8;
    }
    EXPECT_TRUE(spat) << "once the chaser is gone it may spit again";
}

TEST(SprayerAndAxisHopperTest, TheHopperLeavesAThrowingAnchorAtHalfHealthOnlyOverOpenGround)
{
    const struct
    {
        bool Rock;
        size_t Left;
    } cases[] = {{false, 1u}, {true, 0u}};
    for (const auto& c : cases)
    {
        RoutineWorld world(30);
        Entity_NPC* npc = world.SpawnAwake(303, 0, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        if (c.Rock)
        {
            // Column 5, row 4 is the cell in which the hopper itself stands.
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(5 + 4 * 15, GridEntityType::Rock, 0, 1, 0));
        }
        // Set again once the rock is placed, so that the hopper dies on the same spot in both
        // cases.
        npc->Position = CellCentre(5, 4);
        npc->Kill();
        world.Step();
        const auto left = world.Living(30, 2);
        ASSERT_EQ(left.size(), c.Left) << (c.Rock ? "over a rock" : "over open ground");
        if (!left.empty())
        {
            // Compared with its own MaxHitPoints, so the check holds whatever health its record
            // gives it.
            EXPECT_FLOAT_EQ(left.front()->HitPoints, 0.5f * left.front()->MaxHitPoints);
        }
    }
}

} // namespace
