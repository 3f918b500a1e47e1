/*
 * Exercises AI_Type231, which swings at a player close by, and AI_Type232, which hovers and
 * dashes, by calling the routines directly instead of stepping the world. A test spawns an awake
 * NPC in a seeded RoutineWorld, overwrites the fields that the routine reads, calls it once per
 * simulated frame and checks the state, velocity, animation or sounds left behind. Because nothing
 * else runs between calls, a test that waits for an animation event has to advance the sprite
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// Plays the swing to its "Hit" and reports whether the player was hurt (its damage cooldown runs).
bool SwingHits(RoutineWorld& world, Entity_NPC& npc)
{
    // Cleared first, so that a running cooldown afterwards can come only from this swing.
    world.Player().ResetDamageCooldown();
    // The cap of 40 ends the loop even if the event never comes.
    for (int frame = 0; frame < 40 && !npc.GetSprite().IsEventTriggered("Hit"); ++frame)
        npc.GetSprite().Update();
    // The routine must run while the sprite still reports the event, so no sprite update comes in
    // between.
    AI_Type231(npc);
    return world.Player().GetDamageCooldown() > 0;
}

// The cases sit on both sides of the limits: 79 across with 19 down still swings, while 80 across
// or 20 down leaves it idle. The sign of the X offset picks the side of the swing.
TEST(SwingerAndHoverTest, TheAnchorSwingsOnlyAtAPlayerLevelWithItAndNear)
{
    const struct
    {
        Vector2 Offset;
        bool Swings;
        const char* Animation;
    } cases[] = {
        {{79.0f, 19.0f}, true, "SwingRight"},   {{-79.0f, -19.0f}, true, "SwingLeft"},
        {{80.0f, 0.0f}, false, "Idle"},         {{30.0f, 20.0f}, false, "Idle"},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(61);
        Entity_NPC* npc = world.SpawnAwake(231, 1, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 3);
        world.Player().Position = npc->Position + c.Offset;
        AI_Type231(*npc);
        EXPECT_TRUE(npc->GetSprite().IsPlaying(c.Animation)) << c.Offset.X << "," << c.Offset.Y;
        if (c.Swings)
        {
            EXPECT_TRUE(SwingHits(world, *npc)) << c.Offset.X << "," << c.Offset.Y;
        }
    }
}

// The swing starts with the player level and 40 away. At the hit the player is 25 below, past the
// 20 that counts as level, so both sounds play but no damage lands.
TEST(SwingerAndHoverTest, TheHitSoundsAndMissesAPlayerThatSteppedAway)
{
    RoutineWorld world(62);
    Entity_NPC* npc = world.SpawnAwake(231, 1, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = npc->Position + Vector2(40.0f, 0.0f);
    AI_Type231(*npc);
    ASSERT_TRUE(npc->GetSprite().IsPlaying("SwingRight"));
    for (int frame = 0; frame < 40 && !npc->GetSprite().IsEventTriggered("Hit"); ++frame)
        npc->GetSprite().Update();
    ASSERT_TRUE(npc->GetSprite().IsEventTriggered("Hit"));
    // Moved only once the event is up, which shows that the hit measures the player's position at
    // that moment and not at the start of the swing.
    world.Player().Position = npc->Position + Vector2(40.0f, 25.0f);
    world.Player().ResetDamageCooldown();
    AI_Type231(*npc);
    EXPECT_EQ(world.Player().GetDamageCooldown(), 0);
    ASSERT_EQ(world.CountSounds(249), 1u);
    ASSERT_EQ(world.CountSounds(258), 1u);
    EXPECT_NEAR(world.Sounds.back().Pitch, 0.8f, 1e-6f);
}

TEST(SwingerAndHoverTest, TheSleepingAnchorNeverSwingsAndStaysOnItsSpot)
{
    RoutineWorld world(63);
    Entity_NPC* npc = world.SpawnAwake(231, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    const Vector2 anchor = npc->Position;
    // 30 across and level would set off the swing in variant 1, so staying idle here is down to
    // variant 0.
    world.Player().Position = anchor + Vector2(30.0f, 0.0f);
    // Pushed off its spot by (5, 3), it gets a velocity of (-5, -3), the whole way back in one
    // frame.
    npc->Position = anchor + Vector2(5.0f, 3.0f);
    AI_Type231(*npc);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("Idle"));
    EXPECT_NEAR(npc->Velocity.X, -5.0f, 1e-4f);
    EXPECT_NEAR(npc->Velocity.Y, -3.0f, 1e-4f);
}

// The hoverer dashes only along the shallow diagonals, after 100 hovering frames, 80 to 160 away.
TEST(SwingerAndHoverTest, TheHovererDashesOnlyAlongAShallowDiagonal)
{
    // The first row has a slope of 1 in 2 and a length of about 112. Then (100, 0), (0, 110) and
    // (100, 100) have a fitting length but a wrong direction, (60, 30) is too near at about 67,
    // (150, 75) too far at about 168, and the last has hovered too briefly.
    const struct
    {
        Vector2 Offset;
        int32_t HoveredFrames;
        bool Dashes;
    } cases[] = {
        {{100.0f, 50.0f}, 150, true},  {{-100.0f, 50.0f}, 150, true}, {{100.0f, -50.0f}, 150, true},
        {{100.0f, 0.0f}, 150, false},  {{0.0f, 110.0f}, 150, false}, {{100.0f, 100.0f}, 150, false},
        {{60.0f, 30.0f}, 150, false},  {{150.0f, 75.0f}, 150, false}, {{100.0f, 50.0f}, 60, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(64);
        Entity_NPC* npc = world.SpawnAwake(232, 0, CellCentre(4, 2));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 4);
        bool dashed = false;
        // The pose is restored before each call, so a case gets up to 60 tries under the same
        // conditions, and one that must not dash has to refuse them all.
        for (int frame = 0; frame < 60 && !dashed; ++frame)
        {
            npc->Position = CellCentre(4, 2);
            npc->Velocity = Vector2();
            world.Player().Position = npc->Position + c.Offset;
            world.Player().Velocity = Vector2();
            npc->StateFrame = c.HoveredFrames - 1;
            AI_Type232(*npc);
            dashed = npc->State == 8;
        }
        EXPECT_EQ(dashed, c.Dashes) << c.Offset.X << "," << c.Offset.Y << " after " << c.HoveredFrames;
        if (dashed)
        {
            EXPECT_EQ(npc->StateFrame, 20);
            EXPECT_NEAR(npc->V2.Length(), 1.0f, 1e-4f);
            EXPECT_EQ(world.CountSounds(146), 1u);
        }
    }
}

TEST(SwingerAndHoverTest, TheDashLastsTwentyFramesThenHoversAgain)
{
    RoutineWorld world(65);
    Entity_NPC* npc = world.SpawnAwake(232, 0, CellCentre(4, 2));
    ASSERT_NE(npc, nullptr);
    // Sets up by hand what the start of a dash leaves: state 8, 20 frames to go and a direction of
    // length 1.
    npc->State = 8;
    npc->StateFrame = 20;
    npc->V2 = Vector2(2.0f, 1.0f).Normalized();
    npc->Velocity = Vector2();
    npc->Friction = 1.0f;
    AI_Type232(*npc);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("Dash"));
    EXPECT_NEAR(npc->Friction, 0.6f, 1e-6f);
    // About 5.83, the speed which a friction of 0.6 brings down to 3.5.
    EXPECT_NEAR(npc->Velocity.Length(), 3.5f / 0.6f, 1e-3f);
    // The call above was the first of the twenty. State 8 is checked before each of the other 19,
    // and the last of them ends the dash.
    for (int frame = 1; frame < 20; ++frame)
    {
        EXPECT_EQ(npc->State, 8) << frame;
        // Put back each time, since leaving the room would cut the dash short.
        npc->Position = CellCentre(4, 2);
        AI_Type232(*npc);
    }
    EXPECT_EQ(npc->State, 4);
    EXPECT_GE(npc->StateFrame, 0);
    EXPECT_LT(npc->StateFrame, 30);
}

// Type 234 runs through the same routine. It is caught in mid-dash with 12 frames left, and being
// outside ends the dash at once.
TEST(SwingerAndHoverTest, AHovererOutsideTheRoomIsPutBackAndHoversAnew)
{
    RoutineWorld world(66);
    Entity_NPC* npc = world.SpawnAwake(234, 0, CellCentre(4, 2));
    ASSERT_NE(npc, nullptr);
    npc->State = 8;
    npc->StateFrame = 12;
    npc->Position = Vector2(-200.0f, 250.0f);
    AI_Type232(*npc);
    EXPECT_EQ(npc->State, 4);
    EXPECT_GE(npc->Position.X, 0.0f);
    EXPECT_LT(npc->StateFrame, 31);
}

TEST(SwingerAndHoverTest, TheHovererKeepsItsPaceAndTurnsOnlyPastFortyUnits)
{
    // At 100 to either side it turns to the player; at 30 it keeps the facing it had, even when
    // that is the wrong one.
    const struct
    {
        float PlayerX;
        bool FacingLeft;
        bool Expected;
    } cases[] = {{-100.0f, false, true}, {-30.0f, false, false}, {30.0f, true, true}, {100.0f, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(67);
        Entity_NPC* npc = world.SpawnAwake(232, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->StateFrame = 1;
        npc->V1 = Vector2();
        npc->Velocity = Vector2();
        npc->GetSprite().FlipX = c.FacingLeft;
        world.Player().Position = npc->Position + Vector2(c.PlayerX, 0.0f);
        world.Player().Velocity = Vector2();
        AI_Type232(*npc);
        EXPECT_EQ(npc->GetSprite().FlipX, c.Expected) << c.PlayerX;
        // From a standstill one call gives 3 / 10 = 0.3; the sign is left open.
        EXPECT_NEAR(std::fabs(npc->Velocity.X), 0.3f, 1e-4f) << "a tenth of the pace of 3";
    }
}

} // namespace
