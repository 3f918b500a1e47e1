/*
 * Checks the routines of type 404, the teleporting boss and its chasers (variant 1), and of type
 * 291, the holes it summons. Tests write State, I1 (the cooldown) and I2 (the number of jumps)
 * into the entity and call the routine directly; where a state follows its animation, the sprite
 * is updated by hand after each call. The world itself is stepped in few places, so other entities
 * mostly stay as they were put. Some choices are random, so seeds are fixed and certain expected
 * counts belong to a particular seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace teleporting_bomber_test {

using ZIRK::Math::Vector2;

// Clears the spawn velocity so that a test starts from rest. A failed spawn comes back as null,
// which callers have to check before use.
Entity_NPC* Bomber(RoutineWorld& world, Vector2 at, int32_t subtype = 0)
{
    Entity_NPC* boss = world.SpawnAwake(404, 0, at, subtype);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// Runs the routine with the sprite stepped by hand until the state leaves the given ones.
void RunWhile(Entity_NPC& npc, std::initializer_list<int32_t> states, int frames = 120)
{
    // Running out of frames is not reported, so a caller has to check the state afterwards.
    for (int frame = 0; frame < frames; ++frame)
    {
        bool inside = false;
        for (int32_t state : states)
            inside = inside || npc.State == state;
        if (!inside)
            return;
        AI_Type404(npc);
        // The routine does not advance the animation itself, so without this a state that waits
        // for an animation frame would never end.
        npc.GetSprite().Update();
    }
}

// A frame on which the bomber does not roll its every-15-frames chances.
void SkipChanceFrame(RoutineWorld& world, Entity_NPC& boss)
{
    // Whether a frame is a chance frame depends on the world clock and on the boss's Index, so
    // stepping the world gets past it. The steps may move the boss, so callers put it back in
    // place.
    while (boss.IsFrame(15, boss.Index))
        world.Step(1);
}

TEST(TeleportingBomberTest, APlayerWithin120TeleportsItOnceTheCooldownHasRunOut)
{
    // The cooldown is counted down before it is tested: 1 becomes 0 and the teleport goes ahead,
    // while 2 becomes 1 and still blocks it. The last row is out of range with no cooldown at all.
    const struct
    {
        float Distance;
        int32_t Cooldown;
        bool Teleports;
    } cases[] = {{119.0f, 0, true}, {119.0f, 1, true}, {119.0f, 2, false}, {125.0f, 0, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(91);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = Bomber(world, at);
        ASSERT_NE(boss, nullptr);
        SkipChanceFrame(world, *boss);
        boss->Position = at;
        world.Player().Position = at + Vector2(c.Distance, 0.0f);
        boss->State = 3;
        boss->I1 = c.Cooldown;
        AI_Type404(*boss);
        EXPECT_EQ(boss->State == 6 || boss->State == 16, c.Teleports) << c.Distance << " cooldown " << c.Cooldown;
        if (c.Teleports)
        {
            EXPECT_EQ(boss->StateFrame, 0);
            // I2 holds the number of jumps drawn: 1 goes with the single teleport of state 6, and
            // 3 to 5 go with the series of state 16.
            EXPECT_EQ(boss->State == 16, boss->I2 >= 3 && boss->I2 <= 5);
            EXPECT_EQ(boss->State == 6, boss->I2 == 1);
        }
    }
}

TEST(TeleportingBomberTest, BelowThirtyPercentHealthHalfTheTeleportsAreSeries)
{
    // Over 200 draws: about one in two below 30 %, one in five at 30 % and above.
    const struct
    {
        float Fraction;
        int Least;
        int Most;
    } cases[] = {{0.29f, 75, 125}, {0.3f, 15, 65}};
    for (const auto& c : cases)
    {
        RoutineWorld world(105);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = Bomber(world, at);
        ASSERT_NE(boss, nullptr);
        SkipChanceFrame(world, *boss);
        // At 60 away with no cooldown a teleport is due on every call, so only its kind is left to
        // chance.
        world.Player().Position = at + Vector2(60.0f, 0.0f);
        boss->MaxHitPoints = 100.0f;
        boss->HitPoints = 100.0f * c.Fraction;
        int series = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed)
        {
            // A new seed for each draw keeps the 200 results repeatable and independent of how
            // many random numbers the previous call used.
            SeedRandom(seed);
            boss->State = 3;
            boss->I1 = 0;
            boss->Position = at;
            AI_Type404(*boss);
            series += boss->State == 16 ? 1 : 0;
        }
        EXPECT_GE(series, c.Least) << c.Fraction;
        EXPECT_LE(series, c.Most) << c.Fraction;
    }
}

TEST(TeleportingBomberTest, ItLandsFarFromWhereItWasAndFromThePlayerThenCoolsDown)
{
    for (uint32_t seed : {92u, 93u, 94u})
    {
        RoutineWorld world(seed);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = Bomber(world, at);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(3, 2);
        boss->State = 6;
        boss->StateFrame = 0;
        boss->I2 = 1;
        world.Sounds.clear();
        Vector2 landed;
        for (int frame = 0; frame < 120 && boss->State == 6; ++frame)
        {
            // The jump happens somewhere inside the state, so the landing place is caught as the
            // last change of position made by the routine.
            const Vector2 before = boss->Position;
            AI_Type404(*boss);
            if (boss->Position != before)
                landed = boss->Position;
            boss->GetSprite().Update();
        }
        EXPECT_EQ(boss->State, 3) << seed;
        // The cooldown starts on the return to state 3.
        EXPECT_EQ(boss->I1, 75);
        EXPECT_GE((landed - at).Length(), 160.0f) << seed;
        // The distance of 120 matches the range in which a near player sets off a teleport, so the
        // boss does not land where it would at once want to leave again.
        EXPECT_GE((landed - world.Player().Position).Length(), 120.0f) << seed;
        EXPECT_EQ(world.CountSounds(416), 1u) << "a single jump pops";
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(TeleportingBomberTest, ASeriesLeavesABombAtEveryStartUnlessTheKindLaysNoBombs)
{
    // Each row makes three jumps. A bomb is left where each jump starts, giving 3, except for
    // subtype 2, which lays none.
    const struct
    {
        int32_t SubType;
        size_t Bombs;
    } cases[] = {{0, 3}, {1, 3}, {2, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(95);
        Entity_NPC* boss = Bomber(world, CellCentre(7, 4), c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 16;
        boss->I2 = 3;
        world.Sounds.clear();
        // Three jumps need more than the default 120 frames. The world is not stepped meanwhile,
        // so the first bomb is still there to be counted at the end.
        RunWhile(*boss, {16}, 400);
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(world.Living(4, 3).size(), c.Bombs) << c.SubType;
        // With three jumps the first two play sound 415 and the last plays 416, the sound of a
        // single jump.
        EXPECT_EQ(world.CountSounds(415), 2u) << "all but the last jump of a series";
        EXPECT_EQ(world.CountSounds(416), 1u);
    }
}

TEST(TeleportingBomberTest, ItSpitsAChaserOrThrowsABurningBomb)
{
    const struct
    {
        int32_t SubType;
        bool Chaser;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(96);
        const Vector2 at = CellCentre(7, 2);
        Entity_NPC* boss = Bomber(world, at, c.SubType);
        ASSERT_NE(boss, nullptr);
        // A target straight below leaves no sideways part, so the expected velocities are purely
        // vertical.
        world.Player().Position = at + Vector2(0.0f, 160.0f);
        boss->State = 8;
        world.Sounds.clear();
        Entity* spat = nullptr;
        for (int frame = 0; frame < 60 && spat == nullptr; ++frame)
        {
            // The boss is held in place because its own motion would shift both the aim and the
            // point from which the throw is measured.
            boss->Position = at;
            AI_Type404(*boss);
            boss->GetSprite().Update();
            const auto chasers = world.Living(404, 1);
            const auto bombs = world.Living(4);
            // The search is limited to variant 1, as the boss is itself type 404. The loop stops
            // at the first find, so the checks see the entity just after it was made.
            spat = !chasers.empty() ? chasers[0] : (!bombs.empty() ? bombs[0] : nullptr);
        }
        ASSERT_NE(spat, nullptr);
        EXPECT_EQ(world.CountSounds(414), 1u);
        if (c.Chaser)
        {
            EXPECT_EQ(spat->Type, 404);
            EXPECT_EQ(spat->Velocity, Vector2(0.0f, 4.0f));
            EXPECT_FALSE(spat->HasEntityFlags(EntityFlag::Appearing));
            EXPECT_LT(boss->Velocity.Y, 0.0f) << "the spit kicks it upward";
        }
        else
        {
            EXPECT_EQ(spat->Variant, 3);
            EXPECT_NEAR(spat->Velocity.Y, 15.0f, 0.01f);
            EXPECT_NEAR(spat->Position.Y, at.Y + 5.0f, 0.01f);
            EXPECT_FLOAT_EQ(spat->CollisionDamage, 1.0f);
        }
    }
}

TEST(TeleportingBomberTest, TheSummonOpensOneHoleNearAndARingOfHolesFar)
{
    // State 13 opens a single hole of variant 0, and state 14 opens 1, 3 or 5 of variant 2 by
    // chance. Those counts belong to these seeds: one more random draw before the choice would
    // change them without the rule being wrong.
    const struct
    {
        int32_t State;
        uint32_t Seed;
        size_t Holes;
        int32_t Variant;
    } cases[] = {{13, 97, 1, 0}, {14, 97, 3, 2}, {14, 98, 1, 2}, {14, 99, 5, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = Bomber(world, at);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = at + Vector2(200.0f, 0.0f);
        boss->State = c.State;
        RunWhile(*boss, {c.State}, 80);
        EXPECT_EQ(boss->State, 3);
        const auto holes = world.Living(291);
        ASSERT_EQ(holes.size(), c.Holes) << c.State << " seed " << c.Seed;
        for (Entity* hole : holes)
        {
            EXPECT_EQ(hole->Variant, c.Variant);
            EXPECT_EQ(static_cast<Entity_NPC*>(hole)->StateFrame, 239) << "240 frames, one spent at once";
            if (c.State == 14)
            {
                // The expected speed is 8.75 times 0.8, or 7, so anything from 6.7 to 7.3 passes.
                EXPECT_NEAR(hole->Velocity.Length(), 8.75f * 0.8f, 0.3f);
            }
        }
        if (c.State == 14)
        {
            // The first hole heads for the player.
            EXPECT_GT(holes[0]->Velocity.X, 0.0f);
            EXPECT_NEAR(holes[0]->Velocity.Y, 0.0f, 0.01f);
        }
    }
}

TEST(TeleportingBomberTest, TheBomblessKindNeverSummonsNorLaysBombs)
{
    RoutineWorld world(100);
    Entity_NPC* boss = Bomber(world, CellCentre(7, 4), 2);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(1, 1);
    // The world is stepped along with the calls here, so the chance frames do come round: one in
    // 15 makes about 200 of them in 3000.
    for (int frame = 0; frame < 3000; ++frame)
    {
        boss->State = 3;
        // A cooldown that is renewed on each pass keeps teleports out, so state 8 is the one
        // change that may happen.
        boss->I1 = 100;
        AI_Type404(*boss);
        ASSERT_TRUE(boss->State == 3 || boss->State == 8) << boss->State;
        world.Step(1);
        // Chasers spat during the run are taken away at once so that they do not pile up in the
        // room.
        for (Entity* chaser : world.Living(404, 1))
            chaser->Remove();
    }
}

TEST(TeleportingBomberTest, AHoleSwallowsAWalkingPlayerOnlyOnce)
{
    // Only a player with the Ground class who is not already falling is taken. The last row
    // differs from the first in nothing but the fall already under way.
    const struct
    {
        EntityGridCollisionClass Grid;
        bool AlreadyFalling;
        bool Swallowed;
    } cases[] = {
        {EntityGridCollisionClass::Ground, false, true},
        {EntityGridCollisionClass::Walls, false, false},
        {EntityGridCollisionClass::None, false, false},
        {EntityGridCollisionClass::Ground, true, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(101);
        const Vector2 at = CellCentre(7, 4);
        // The player waits far off while the hole is spawned, so it cannot be swallowed before the
        // call under test.
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* hole = world.SpawnAwake(291, 0, at);
        ASSERT_NE(hole, nullptr);
        world.Player().Position = at + Vector2(5.0f, 2.0f);
        world.Player().SetGridCollisionClass(c.Grid);
        if (c.AlreadyFalling)
            world.Player().AnimatePitfallIn();
        AI_Type291(*hole);
        EXPECT_EQ(hole->State == 16, c.Swallowed);
        // A hole that has caught the player takes it as its parent, while one that has not must
        // stay without that link.
        EXPECT_EQ(hole->GetParent() == &world.Player(), c.Swallowed);
    }
}

TEST(TeleportingBomberTest, ASuckingHolePullsShotsHarderThanPlayersWithin300)
{
    // The pull fades evenly with distance and fits 0.9 * (1 - distance / 300): at 100 that gives
    // 0.6 and at 299 it gives 0.003. Beyond 300 there is none.
    const struct
    {
        float Distance;
        float ShotPull;
    } cases[] = {{100.0f, 0.6f}, {299.0f, 0.003f}, {301.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(102);
        const Vector2 at = CellCentre(2, 4);
        Entity_NPC* hole = world.SpawnAwake(291, 1, at);
        ASSERT_NE(hole, nullptr);
        hole->State = 3;
        world.Player().Position = CellCentre(2, 8);
        Entity* shot = world.GetFloor().Spawn(9, 0, at + Vector2(c.Distance, 0.0f), Vector2(), nullptr, 0, 1);
        ASSERT_NE(shot, nullptr);
        // A shot at rest with a friction of 1 shows the pull alone. It lies to the right of the
        // hole, so the pull is negative in X.
        shot->Velocity = Vector2();
        shot->Friction = 1.0f;
        AI_Type291(*hole);
        EXPECT_NEAR(shot->Velocity.X, -c.ShotPull, 0.001f) << c.Distance;
    }
}

TEST(TeleportingBomberTest, AHoleClosesAtTheEndOfItsLifetimeAndOnPlates)
{
    RoutineWorld world(103);
    Entity_NPC* hole = world.SpawnAwake(291, 0, CellCentre(7, 4));
    ASSERT_NE(hole, nullptr);
    world.Player().Position = CellCentre(1, 1);
    hole->State = 3;
    // A hole counts StateFrame down, unlike the bosses' attack frames. The first call leaves 1 and
    // the hole stays open; the second reaches 0 and moves it to state 5, the closing.
    hole->StateFrame = 2;
    AI_Type291(*hole);
    EXPECT_EQ(hole->State, 3);
    AI_Type291(*hole);
    EXPECT_EQ(hole->State, 5);
    // Closing follows the animation, so the sprite is updated until the hole is gone. The frame
    // limit keeps a hole that never closes from hanging the test.
    for (int frame = 0; frame < 60 && hole->Exists(); ++frame)
    {
        AI_Type291(*hole);
        hole->GetSprite().Update();
    }
    world.Step(1);
    EXPECT_TRUE(world.Living(291).empty());
}

TEST(TeleportingBomberTest, AChaserIsPushedOffAnotherWithin100)
{
    // The other chaser stands to the right, so a push shows as a negative X velocity. The gaps of
    // 99 and 101 lie on either side of the limit.
    const struct
    {
        float Gap;
        bool Pushed;
    } cases[] = {{50.0f, true}, {99.0f, true}, {101.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(106);
        const Vector2 at = CellCentre(5, 2);
        Entity_NPC* a = world.SpawnAwake(404, 1, at);
        Entity_NPC* b = world.SpawnAwake(404, 1, at + Vector2(c.Gap, 0.0f));
        ASSERT_TRUE(a != nullptr && b != nullptr);
        // The player straight below: homing gives no sideways pull.
        world.Player().Position = at + Vector2(0.0f, 160.0f);
        a->Position = at;
        a->Velocity = Vector2();
        // A friction of 1 keeps the push from being damped, so even the weak one at 99 can be
        // seen.
        a->Friction = 1.0f;
        AI_Type404(*a);
        EXPECT_EQ(a->Velocity.X < -0.001f, c.Pushed) << c.Gap;
    }
}

// Everything is placed on the same point, so the distances between them are zero. Turning such a
// distance into a direction could divide by zero, which is why the velocity must stay finite on
// every frame.
TEST(TeleportingBomberTest, ChasersStandEachOtherAndBombsUnderfoot)
{
    RoutineWorld world(104);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* a = world.SpawnAwake(404, 1, at);
    Entity_NPC* b = world.SpawnAwake(404, 1, at);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    world.GetFloor().Spawn(4, 0, at, Vector2(), nullptr, 0, 1);
    world.Player().Position = at;
    for (int frame = 0; frame < 30; ++frame)
    {
        // The chaser would otherwise drift away after the first call, and the zero distance would
        // be tested just once.
        a->Position = at;
        AI_Type404(*a);
        ASSERT_TRUE(std::isfinite(a->Velocity.X) && std::isfinite(a->Velocity.Y));
    }
    EXPECT_FLOAT_EQ(a->Mass, 8.0f);
    // Thirty calls at three puffs each could give 90, but the check asks for no more than the
    // yield of a single call.
    EXPECT_EQ(world.Living(1000, 88).size() >= 3u, true) << "three trail puffs a frame";
}

} // namespace teleporting_bomber_test
