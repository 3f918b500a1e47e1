/*
 * Steps the routine of NPC type 270 by hand and checks what each step does to the boss and the
 * room. The idle state 3 counts StateFrame down, then a random draw picks state 8, 9 or 13; states
 * 8, 9 and 16 are seen to return to 3 once their animation has finished. Tests put the boss at the
 * wanted point by writing its state, countdown and animation frame, then call AI_Type270 once per
 * step. Worlds and draws are seeded, so each run repeats exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kShade = 270;

// Adds one Update after the spawn, so the boss has already taken a step when a test gets it.
// Returns null if the spawn failed, which callers assert against.
Entity_NPC* SpawnShade(RoutineWorld& world, const Vector2& at)
{
    Entity_NPC* shade = world.SpawnAwake(kShade, 0, at);
    if (shade != nullptr)
        shade->Update();
    return shade;
}

// Shows the animation at a whole frame, as the routine reads it.
void ShowShadeFrame(Entity_NPC& npc, const char* name, int frame)
{
    npc.GetSprite().Play(name, true);
    npc.GetSprite().SetFrame(static_cast<float>(frame));
}

// The animation at its last frame, stopped.
void FinishShade(Entity_NPC& npc)
{
    // 1000 stands for any frame past the end, so the helper needs no knowledge of an animation's
    // length.
    npc.GetSprite().MainAnimation.SetFrame(1000.0f);
    npc.GetSprite().MainAnimation.Playing = false;
}

// A seed whose first uniform draw falls in [low, high).
uint32_t SeedDrawingWithin(float low, float high)
{
    // Tries seeds in order and returns the first that fits, or 0 if none does, which is why 0 is
    // never tried. The search leaves the generator one draw further on, so a caller must seed
    // again with the result before running the routine.
    for (uint32_t seed = 1; seed < 10000; ++seed)
    {
        SeedRandom(seed);
        const float c = RandomFloat();
        if (c >= low && c < high)
            return seed;
    }
    return 0;
}

// Collects every living projectile in the room, whoever fired it, so the counts hold only while
// nothing else shoots.
std::vector<Entity_Projectile*> ShadeShots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

TEST(AnchoredBossTest, SetUpAnchorsItWhereItAppearedAndWaitsHalfAMinuteOrMore)
{
    // Several seeds, because the countdown is drawn at random from 30 up to but not including 60.
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        RoutineWorld world(seed);
        const Vector2 at = CellCentre(7, 3);
        // Spawned without the extra Update of SpawnShade, since a further step could already have
        // lowered a countdown of 30 to 29.
        Entity_NPC* shade = world.SpawnAwake(kShade, 0, at);
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(shade->State, 3);
        EXPECT_EQ(shade->V1, at);
        EXPECT_GE(shade->StateFrame, 30);
        EXPECT_LT(shade->StateFrame, 60);
        EXPECT_EQ(shade->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    }
}

TEST(AnchoredBossTest, ItNeverLeavesItsAnchorHoweverItIsPushed)
{
    RoutineWorld world(3);
    const Vector2 at = CellCentre(7, 3);
    Entity_NPC* shade = SpawnShade(world, at);
    ASSERT_NE(shade, nullptr);
    // The idle countdown starts below 60, so 200 steps run well past it and cover more than the
    // idle state.
    for (int frame = 0; frame < 200; ++frame)
    {
        // Both position and velocity are disturbed before each step; the routine has to undo both
        // within that same step.
        shade->Position += Vector2(13.0f, -9.0f);
        shade->Velocity = Vector2(20.0f, 20.0f);
        AI_Type270(*shade);
        ASSERT_EQ(shade->Position, at) << frame;
        ASSERT_EQ(shade->Velocity, Vector2()) << frame;
    }
}

TEST(AnchoredBossTest, TheIdleCountdownPicksAnAttackByItsDraw)
{
    // Narrow ranges pin the edges: draws below 0.4 give state 8, from 0.4 to just under 0.666
    // state 9, and higher ones state 13. A high draw still gives 13 with three burrowers alive,
    // but with four it falls back to 8.
    const struct
    {
        float Low;
        float High;
        int32_t Burrowers;
        int32_t State;
        const char* Animation;
    } cases[] = {
        {0.0f, 0.4f, 0, 8, "Dissapear"},    {0.39f, 0.4f, 0, 8, "Dissapear"}, {0.4f, 0.41f, 0, 9, "Squirt"},
        {0.65f, 0.666f, 0, 9, "Squirt"},   {0.666f, 0.7f, 0, 13, "Barf"},    {0.9f, 1.0f, 3, 13, "Barf"},
        {0.9f, 1.0f, 4, 8, "Dissapear"},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(4);
        Entity_NPC* shade = SpawnShade(world, CellCentre(7, 3));
        ASSERT_NE(shade, nullptr);
        // Burrowers are spread over columns 1, 3, 5 and 7 of row 7, away from the boss in row 3.
        for (int i = 0; i < c.Burrowers; ++i)
            world.SpawnAwake(59, 0, CellCentre(1 + 2 * i, 7));
        const uint32_t seed = SeedDrawingWithin(c.Low, c.High);
        ASSERT_NE(seed, 0u);
        shade->StateFrame = -1;
        // Seeded directly before the step, because both the spawning and the seed search may use
        // up draws; the first draw the routine makes must be the chosen one.
        SeedRandom(seed);
        AI_Type270(*shade);
        EXPECT_EQ(shade->State, c.State) << c.Low << " with " << c.Burrowers;
        EXPECT_EQ(shade->GetSprite().MainAnimation.GetName(), c.Animation) << c.Low;
    }
}

TEST(AnchoredBossTest, TheCountdownRunsDownToBelowZeroBeforeAnAttack)
{
    RoutineWorld world(5);
    Entity_NPC* shade = SpawnShade(world, CellCentre(7, 3));
    ASSERT_NE(shade, nullptr);
    // The sign is tested before the decrement: a step at 0 stays idle and leaves -1, and only the
    // next step attacks.
    shade->StateFrame = 0;
    AI_Type270(*shade);
    EXPECT_EQ(shade->State, 3) << "0 before the decrement is not negative";
    EXPECT_EQ(shade->StateFrame, -1);
    AI_Type270(*shade);
    EXPECT_NE(shade->State, 3);
}

TEST(AnchoredBossTest, VanishingHidesItUntouchableAndItReturnsWithEightShots)
{
    RoutineWorld world(6);
    const Vector2 at = CellCentre(7, 3);
    Entity_NPC* shade = SpawnShade(world, at);
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(SeedDrawingWithin(0.0f, 0.4f), 0u);
    // The search is repeated and finds the same seed, as it starts from 1 each time.
    SeedRandom(SeedDrawingWithin(0.0f, 0.4f));
    shade->StateFrame = -1;
    AI_Type270(*shade);
    ASSERT_EQ(shade->State, 8);
    EXPECT_TRUE(shade->IsInvincible());
    EXPECT_EQ(shade->GetEntityCollisionClass(), EntityCollisionClass::None);
    // This countdown, from 15 up to 45, is how long the boss stays hidden once the animation has
    // ended.
    EXPECT_GE(shade->StateFrame, 15);
    EXPECT_LT(shade->StateFrame, 45);

    ShowShadeFrame(*shade, "Dissapear", 1);
    // Cleared so that the count below covers this single step.
    world.Sounds.clear();
    AI_Type270(*shade);
    EXPECT_EQ(world.CountSounds(226), 1u);
    EXPECT_TRUE(shade->IsVisible()) << "still visible while it sinks";

    // Finished: hidden while the countdown runs, then it reappears at once once below zero.
    FinishShade(*shade);
    // One step at 0 hides the boss and leaves -1; the step after that brings it back.
    shade->StateFrame = 0;
    AI_Type270(*shade);
    EXPECT_FALSE(shade->IsVisible());
    EXPECT_EQ(shade->StateFrame, -1);
    AI_Type270(*shade);
    EXPECT_TRUE(shade->IsVisible());
    EXPECT_EQ(shade->GetSprite().MainAnimation.GetName(), "Appear");

    ShowShadeFrame(*shade, "Appear", 5);
    AI_Type270(*shade);
    const auto shots = ShadeShots(world);
    ASSERT_EQ(shots.size(), 8u);
    for (Entity_Projectile* shot : shots)
        EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 0.01f);
    EXPECT_TRUE(shade->IsInvincible()) << "the volley frame does nothing else";

    // Only the end of the reappearing animation makes the boss touchable again and draws a new
    // idle countdown, in the same range as at set-up.
    FinishShade(*shade);
    AI_Type270(*shade);
    EXPECT_EQ(shade->State, 3);
    EXPECT_FALSE(shade->IsInvincible());
    EXPECT_EQ(shade->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_GE(shade->StateFrame, 30);
    EXPECT_LT(shade->StateFrame, 60);
}

TEST(AnchoredBossTest, TheSquirtFiresFourBigShotsAlongTheAxes)
{
    RoutineWorld world(7);
    Entity_NPC* shade = SpawnShade(world, CellCentre(7, 3));
    ASSERT_NE(shade, nullptr);
    // Entered directly, so neither the countdown nor the draw plays a part.
    shade->State = 9;
    ShowShadeFrame(*shade, "Squirt", 1);
    AI_Type270(*shade);
    EXPECT_EQ(world.CountSounds(108), 1u);
    // The frame just before the volley; nothing may leave early.
    ShowShadeFrame(*shade, "Squirt", 14);
    AI_Type270(*shade);
    EXPECT_TRUE(ShadeShots(world).empty());
    ShowShadeFrame(*shade, "Squirt", 15);
    AI_Type270(*shade);
    EXPECT_EQ(world.CountSounds(14), 1u);
    const auto shots = ShadeShots(world);
    ASSERT_EQ(shots.size(), 4u);
    for (Entity_Projectile* shot : shots)
    {
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.01f);
        // One component near zero, together with the length of 10 checked above, means the shot
        // flies along an axis.
        EXPECT_TRUE(std::abs(shot->Velocity.X) < 0.01f || std::abs(shot->Velocity.Y) < 0.01f);
        EXPECT_FLOAT_EQ(shot->Scale, 2.0f);
        // Comparing with the whole mask demands both bits, 0x400 and 0x100; a plain non-zero test
        // would accept either one.
        EXPECT_EQ(shot->ProjectileFlags & 0x500u, 0x500u);
    }
    FinishShade(*shade);
    AI_Type270(*shade);
    EXPECT_EQ(shade->State, 3);
}

TEST(AnchoredBossTest, TheBarfThrowsUpALeapingBurrowerToTheLeft)
{
    RoutineWorld world(8);
    const Vector2 at = CellCentre(7, 3);
    Entity_NPC* shade = SpawnShade(world, at);
    ASSERT_NE(shade, nullptr);
    shade->State = 13;
    // Frame 7 is one too early, so the room must still hold no burrower.
    ShowShadeFrame(*shade, "Barf", 7);
    AI_Type270(*shade);
    EXPECT_TRUE(world.Living(59).empty());
    ShowShadeFrame(*shade, "Barf", 8);
    AI_Type270(*shade);
    EXPECT_EQ(world.CountSounds(16), 1u);
    const auto burrowers = world.Living(59);
    ASSERT_EQ(burrowers.size(), 1u);
    auto* burrower = dynamic_cast<Entity_NPC*>(burrowers.front());
    ASSERT_NE(burrower, nullptr);
    EXPECT_EQ(burrower->SpawnerType, kShade);
    EXPECT_LT(burrower->TargetPosition.X, at.X - 60.0f) << "it lands to the left";
    // The animation has not finished, so the boss stays in its attack.
    EXPECT_EQ(shade->State, 13);
}

TEST(AnchoredBossTest, TheCordTugsTheFirstWalkerOnItsCordAndAResetCountsTheEarlyOnes)
{
    RoutineWorld world(9);
    Entity_NPC* shade = SpawnShade(world, CellCentre(7, 3));
    // Never updated, so they lay out no cords of their own.
    Entity_NPC* resting = world.SpawnNpc(228, 0, CellCentre(2, 6));
    Entity_NPC* walking = world.SpawnNpc(228, 0, CellCentre(12, 6));
    ASSERT_TRUE(shade != nullptr && resting != nullptr && walking != nullptr);
    // The resting one was spawned first, yet the tug must reach the other: being in state 4
    // decides, not the order of spawning.
    resting->State = 3;
    walking->State = 4;
    walking->I2 = 0;
    shade->State = 16;
    ShowShadeFrame(*shade, "Cord", 1);
    AI_Type270(*shade);
    EXPECT_EQ(world.CountSounds(115), 1u);
    FinishShade(*shade);
    AI_Type270(*shade);
    EXPECT_EQ(walking->I2, 1);
    EXPECT_EQ(shade->State, 3);

    // Frames below 150 are counted and set back to 0, others are left alone. So 149 and 150 count
    // one, 0 and 10 count two, 150 and 400 count none.
    const struct
    {
        int32_t RestingFrame;
        int32_t WalkingFrame;
        int32_t Counted;
    } cases[] = {{149, 150, 1}, {0, 10, 2}, {150, 400, 0}};
    for (const auto& c : cases)
    {
        resting->StateFrame = c.RestingFrame;
        walking->StateFrame = c.WalkingFrame;
        // Set again for each row, because the step before has changed it.
        shade->I1 = 1;
        // A countdown of 40 keeps the boss idle, so no attack gets in the way.
        shade->StateFrame = 40;
        AI_Type270(*shade);
        EXPECT_EQ(shade->I1, c.Counted) << c.RestingFrame << " " << c.WalkingFrame;
        EXPECT_EQ(resting->StateFrame, c.RestingFrame < 150 ? 0 : c.RestingFrame);
        EXPECT_EQ(walking->StateFrame, c.WalkingFrame < 150 ? 0 : c.WalkingFrame);
    }
}

TEST(AnchoredBossTest, OnlyBlastsSetOffByThePlayersSideHurtIt)
{
    RoutineWorld world(10);
    Entity_NPC* shade = SpawnShade(world, CellCentre(7, 3));
    Entity_NPC* enemy = world.SpawnAwake(228, 0, CellCentre(2, 6));
    ASSERT_TRUE(shade != nullptr && enemy != nullptr);
    // By the labels, 0x4 marks a blast and 0x1000 one that is meant to hurt, so 0x1004 carries
    // both. Only a plain blast from an enemy loses its damage.
    const struct
    {
        Entity* Source;
        uint32_t Flags;
        float Expected;
        const char* Why;
    } cases[] = {
        {enemy, 0x4, 0.0f, "an enemy's blast"},
        {enemy, 0x1004, 6.0f, "a blast marked to hurt"},
        {&world.Player(), 0x4, 6.0f, "the player's blast"},
        {enemy, 0x0, 6.0f, "a hit that is no blast"},
    };
    for (const auto& c : cases)
    {
        // Drops the hit of the previous row, so that index 0 is the one just dealt.
        shade->ClearPendingDamage();
        shade->TakeDamage(6.0f, c.Flags, EntityRef::FromEntity(c.Source), 0);
        // The hit is queued rather than applied at once, which gives the routine its chance to
        // change the amount. A refused hit stays in the queue with an amount of 0.
        ASSERT_EQ(shade->GetPendingDamageCount(), 1u) << c.Why;
        AI_Type270(*shade);
        EXPECT_FLOAT_EQ(shade->GetPendingDamage()[0].Amount, c.Expected) << c.Why;
    }
}

} // namespace
