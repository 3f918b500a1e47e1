/*
 * Checks the type 409 family through direct routine calls: variant 0 is the boss, variant 1 its
 * orbiters and variant 2 a pillar, with type 246 variant 1 as the bodies it calls and raises. Boss
 * and orbiters are tied by the parent link and by the boss's I1, the number still circling, which
 * orbiters read to space themselves and lower when they break away. Tests that look for an attack
 * put the boss back into state 4 before each call, so that it chooses anew every frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "pickups/Entity_Effect.h"

namespace orbit_bouncer_test {

using ZIRK::Math::Vector2;

Entity_NPC* Bouncer(RoutineWorld& world, Vector2 at)
{
    return world.SpawnAwake(409, 0, at);
}

// Collects the living orbiters into a separate list, so a test can run their routines while going
// through it. The order is that of the world's list and need not follow the orbiters' I1.
std::vector<Entity_NPC*> Orbiters(RoutineWorld& world)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(409, 1))
        found.push_back(static_cast<Entity_NPC*>(entity));
    return found;
}

TEST(OrbitBouncerTest, ThreeInvincibleOrbitersCircleTheBossFromTheStart)
{
    RoutineWorld world(131);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* boss = Bouncer(world, at);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->I1, 3);
    EXPECT_EQ(boss->State, 4);
    const auto orbiters = Orbiters(world);
    ASSERT_EQ(orbiters.size(), 3u);
    for (Entity_NPC* orbiter : orbiters)
    {
        EXPECT_EQ(orbiter->GetParent(), boss);
        EXPECT_TRUE(orbiter->IsInvincible());
        EXPECT_EQ(orbiter->State, 3);
        // On an orbiter, I1 is its place on the circle, 0 to 2, while on the boss the same field
        // is a count.
        EXPECT_GE(orbiter->I1, 0);
        EXPECT_LE(orbiter->I1, 2);
        EXPECT_FALSE(orbiter->HasEntityFlags(EntityFlag::Appearing));
    }
}

TEST(OrbitBouncerTest, OrbitersBreakAwayAsTheBossLosesHealth)
{
    const struct
    {
        float Fraction;
        int Loose;
        int32_t Circling;
    } cases[] = {{0.76f, 0, 3}, {0.74f, 1, 2}, {0.51f, 1, 2}, {0.49f, 2, 1}, {0.26f, 2, 1}, {0.24f, 3, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(132);
        Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        int loose = 0;
        for (Entity_NPC* orbiter : Orbiters(world))
        {
            // Each orbiter gets exactly one call, and one that leaves lowers the boss's count
            // before the next is run, so later orbiters already see the new number.
            AI_Type409(*orbiter);
            loose += orbiter->State == 4 ? 1 : 0;
        }
        EXPECT_EQ(loose, c.Loose) << c.Fraction;
        // Below a quarter every orbiter leaves at once, without counting itself off.
        EXPECT_EQ(boss->I1, c.Circling) << c.Fraction;
    }
}

TEST(OrbitBouncerTest, TheRemainingOrbitersRespaceOver25Frames)
{
    RoutineWorld world(133);
    Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    const auto orbiters = Orbiters(world);
    ASSERT_EQ(orbiters.size(), 3u);
    Entity_NPC* staying = orbiters[0]->I1 == 0 ? orbiters[0] : orbiters[1];
    // Thirty calls outlast the 25 frames of spacing, so the orbiter has settled for three, with
    // its countdown at 0, before the count changes.
    for (int frame = 0; frame < 30; ++frame)
        AI_Type409(*staying);
    EXPECT_EQ(staying->I2, 3);
    EXPECT_EQ(staying->StateFrame, 0);
    // Lowering the count by hand stands for one orbiter leaving. The next call must notice that I2
    // differs from it, take over the 2 and start the countdown again.
    boss->I1 = 2;
    AI_Type409(*staying);
    EXPECT_EQ(staying->I2, 2);
    EXPECT_EQ(staying->StateFrame, 24) << "25, one frame spent";
}

TEST(OrbitBouncerTest, WithoutItsBossAnOrbiterDies)
{
    RoutineWorld world(134);
    Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    boss->Remove();
    // The world is stepped here instead of calling the routine, so the boss's removal and the
    // orbiters' deaths run their normal course, within three steps.
    world.Step(3);
    EXPECT_TRUE(Orbiters(world).empty());
}

TEST(OrbitBouncerTest, ItCallsABodyAtOnceWithNoneAndNeverWithThree)
{
    const struct
    {
        int Bodies;
        bool Calls;
    } cases[] = {{0, true}, {3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(135);
        Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Bodies; ++i)
            world.SpawnAwake(246, 1, CellCentre(2 + 3 * i, 7));
        bool called = false;
        // With no body a single call must be enough. With three, 400 chances in a row must all
        // pass without state 13.
        for (int frame = 0; frame < (c.Calls ? 1 : 400); ++frame)
        {
            boss->State = 4;
            AI_Type409(*boss);
            called = called || boss->State == 13;
        }
        EXPECT_EQ(called, c.Calls) << c.Bodies;
    }
}

// On its twentieth frame the call puffs a dark half-clear blast to either side, raised 40 above
// the boss, as its body comes in.
TEST(OrbitBouncerTest, TheCalledBodyComesWithADarkPuffToEitherSide)
{
    RoutineWorld world(136);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* boss = Bouncer(world, at);
    ASSERT_NE(boss, nullptr);
    boss->State = 13;
    // Starts right on the frame that acts, so one call is enough and nothing from earlier frames
    // of the state mixes in.
    boss->StateFrame = 20;
    AI_Type409(*boss);
    const auto puffs = world.Living(1000, 1);
    ASSERT_EQ(puffs.size(), 2u);
    float rotations = 0.0f;
    for (Entity* puff : puffs)
    {
        const Entity_Effect* effect = Entity_Effect::From(puff);
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(std::fabs(effect->Rotation), 90.0f);
        rotations += effect->Rotation;
        EXPECT_EQ(puff->PositionOffset, Vector2(0.0f, -40.0f));
        EXPECT_EQ(puff->GetColor().GetTint(), ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 0.5f));
    }
    // Each rotation is 90 in size, so a sum of zero is possible only with one at 90 and the other
    // at -90, whichever comes first.
    EXPECT_FLOAT_EQ(rotations, 0.0f) << "one to each side";
    const auto bodies = world.Living(246, 1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->GetParent(), boss);
}

TEST(OrbitBouncerTest, ThePillarAttackNeedsADormantBody)
{
    const struct
    {
        int32_t BodyState;
        bool Pillars;
    } cases[] = {{3, false}, {16, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(136);
        Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        // Three bodies keep the boss from calling another, so only their state, 16 for dormant,
        // differs between the cases.
        for (int i = 0; i < 3; ++i)
        {
            Entity_NPC* body = world.SpawnAwake(246, 1, CellCentre(2 + 3 * i, 7));
            ASSERT_NE(body, nullptr);
            body->State = c.BodyState;
        }
        bool pillars = false;
        // The boss need not choose the pillars on its first chance, so it gets up to 3000. The
        // case without dormant bodies must go through all of them without seeing state 14.
        for (int frame = 0; frame < 3000 && !pillars; ++frame)
        {
            boss->State = 4;
            AI_Type409(*boss);
            pillars = boss->State == 14;
        }
        EXPECT_EQ(pillars, c.Pillars) << c.BodyState;
    }
}

TEST(OrbitBouncerTest, APillarRaisesDormantBodiesAndHealsTheOthersWithin40)
{
    RoutineWorld world(137);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* pillar = world.SpawnAwake(409, 2, at);
    // The distances of 39 and 41 lie on either side of the reach of 40, one along X and the other
    // along Y.
    Entity_NPC* dormant = world.SpawnAwake(246, 1, at + Vector2(39.0f, 0.0f));
    Entity_NPC* far = world.SpawnAwake(246, 1, at + Vector2(0.0f, 41.0f));
    Entity_NPC* hurt = world.SpawnAwake(246, 1, at + Vector2(-20.0f, 0.0f));
    ASSERT_TRUE(pillar && dormant && far && hurt);
    dormant->State = 16;
    far->State = 16;
    hurt->State = 3;
    hurt->HitPoints = hurt->MaxHitPoints * 0.5f;
    // Puts the pillar back on the exact spot, as a shift during spawning would spoil distances
    // that are only one unit from the limit.
    pillar->Position = at;
    AI_Type409(*pillar);
    EXPECT_EQ(dormant->State, 2);
    EXPECT_EQ(far->State, 16);
    // Each call heals a quarter of the maximum: from 0.5 to 0.75 here, then to 1.0, and the third
    // call must not go beyond that.
    EXPECT_FLOAT_EQ(hurt->HitPoints, hurt->MaxHitPoints * 0.75f);
    AI_Type409(*pillar);
    AI_Type409(*pillar);
    EXPECT_FLOAT_EQ(hurt->HitPoints, hurt->MaxHitPoints) << "capped";
}

TEST(OrbitBouncerTest, ItTurnsBackOnlyOnTheClampBoundsWithTheTopOne40Down)
{
    RoutineWorld world(138);
    Entity_NPC* boss = Bouncer(world, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    const Vector2 topLeft = world.Grid().GetTopLeftPos();
    const Vector2 bottomRight = world.Grid().GetBottomRightPos();
    const struct
    {
        Vector2 At;
        Vector2 Velocity;
        float SignX;
        // Every case moves toward the bound it tests. The pair at 40 and 41 below the top shows
        // that the turn comes on the lowered line and not one unit before it.
        float SignY;
    } cases[] = {
        {Vector2(bottomRight.X, 300.0f), Vector2(3.0f, 3.0f), -1.0f, 1.0f},
        {Vector2(topLeft.X, 300.0f), Vector2(-3.0f, 3.0f), 1.0f, 1.0f},
        {Vector2(320.0f, topLeft.Y + 40.0f), Vector2(3.0f, -3.0f), 1.0f, 1.0f},
        {Vector2(320.0f, topLeft.Y + 41.0f), Vector2(3.0f, -3.0f), 1.0f, -1.0f},
        {Vector2(320.0f, bottomRight.Y), Vector2(3.0f, 3.0f), 1.0f, -1.0f},
    };
    for (const auto& c : cases)
    {
        // One boss serves all cases, so state, position and velocity are set afresh each time. The
        // axis that isn't at a bound must keep its direction.
        boss->State = 3;
        boss->Position = c.At;
        boss->Velocity = c.Velocity;
        AI_Type409(*boss);
        EXPECT_EQ(boss->Velocity.X > 0.0f ? 1.0f : -1.0f, c.SignX) << c.At.X << "," << c.At.Y;
        EXPECT_EQ(boss->Velocity.Y > 0.0f ? 1.0f : -1.0f, c.SignY) << c.At.X << "," << c.At.Y;
    }
}

} // namespace orbit_bouncer_test
