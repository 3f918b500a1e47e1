/*
 * Exercises AI_Type405, one routine that runs both a boss (type 405 variant 0) and the head it
 * throws (variant 1), along with the type 246 bodies that landed heads turn into. The cases build
 * a seeded RoutineWorld, force state, health and counters to the moment under test, then call the
 * routine by hand, with a sprite update beside it where an attack has to play through. Parent
 * links tie heads and bodies to their boss, and results are read from State, the recorded sounds
 * and the living entities.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace head_thrower_test {

using ZIRK::Math::Vector2;

// A player straight below a boss near the top-left, where the absolute position has |x| < |y|,
// so that the boss never starts a volley on its own.
const Vector2 kPlayerNoVolley(200.0f, 380.0f);

// Clears velocity and cooldown so that nothing left by the spawn sways the first routine call. A
// failed spawn comes back as null, and the callers assert on it before they touch the boss.
Entity_NPC* Thrower(RoutineWorld& world, Vector2 at, int32_t subtype = 0)
{
    Entity_NPC* boss = world.SpawnAwake(405, 0, at, subtype);
    if (boss != nullptr)
    {
        boss->Velocity = Vector2();
        boss->ProjectileCooldown = 0;
    }
    return boss;
}

// The tests use state 16 for a dormant body and 3 for an active one. The parent may be null, which
// the revival test uses for a body that belongs to nobody.
Entity_NPC* Body(RoutineWorld& world, Vector2 at, Entity* parent, int32_t state)
{
    Entity_NPC* body = world.SpawnAwake(246, 1, at);
    if (body != nullptr)
    {
        body->SetParent(parent);
        body->State = state;
    }
    return body;
}

// Runs the routine once per row and reads off whether it entered state 13, the throw. Most rows
// come in pairs around a health limit, so a moved limit fails one of the two: one dormant body
// blocks the throw at 0.76 health, while at 0.74 a second body is allowed and the throw starts.
TEST(HeadThrowerTest, ItThrowsOnceItHasWaitedAndHasTooFewBodies)
{
    const struct
    {
        float Fraction;
        int32_t SubType;
        int32_t Waited;
        int32_t DormantBodies;
        int32_t ActiveBodies;
        int32_t State;
        // Tells apart two ways of not throwing. A boss held back by dormant bodies keeps counting,
        // 119 to 120, while one at full health or with an active body at 0.61 is put back to 0.
        int32_t WaitedAfter;
        const char* Why;
    } cases[] = {
        {1.0f, 0, 500, 0, 0, 4, 0, "at full health nothing is allowed and the wait resets"},
        {0.99f, 0, 119, 0, 0, 13, 120, "below full health, on reaching 120"},
        {0.99f, 0, 118, 0, 0, 4, 119, "one frame short of 120"},
        {1.0f, 1, 0, 0, 0, 13, 1, "the eager kind throws at once"},
        {0.76f, 0, 119, 1, 0, 4, 120, "one body allowed above 75 %"},
        {0.74f, 0, 119, 1, 0, 13, 120, "two bodies below 75 %"},
        {0.56f, 0, 119, 2, 0, 4, 120, "two bodies allowed above 55 %"},
        {0.54f, 0, 119, 2, 0, 13, 120, "three bodies below 55 %"},
        {0.36f, 0, 119, 3, 0, 4, 120, "three bodies allowed above 35 %"},
        {0.34f, 0, 119, 3, 0, 13, 120, "four bodies below 35 %"},
        {0.61f, 0, 119, 0, 1, 4, 0, "one active body is all it may have above 60 %"},
        {0.59f, 0, 119, 0, 1, 13, 120, "two active bodies below 60 %"},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(51);
        world.Player().Position = kPlayerNoVolley;
        Entity_NPC* boss = Thrower(world, CellCentre(3, 1), c.SubType);
        ASSERT_NE(boss, nullptr);
        // Bodies far away, so that the boss does not stop to raise them.
        for (int i = 0; i < c.DormantBodies; ++i)
            ASSERT_NE(Body(world, CellCentre(12, 1 + 2 * i), boss, 16), nullptr);
        // At most three dormant bodies take rows 1, 3 and 5 of this column and the one active body
        // takes row 7, so no two share a cell.
        for (int i = 0; i < c.ActiveBodies; ++i)
            ASSERT_NE(Body(world, CellCentre(12, 7 - 2 * i), boss, 3), nullptr);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        boss->I1 = c.Waited;
        world.Sounds.clear();
        AI_Type405(*boss);
        EXPECT_EQ(boss->State, c.State) << c.Why;
        EXPECT_EQ(boss->I1, c.WaitedAfter) << c.Why;
        EXPECT_EQ(world.CountSounds(394), c.State == 13 ? 1u : 0u) << c.Why;
    }
}

// Forces the throw and plays it until a head exists. Side is the sign of both offset and speed:
// from X 320 a throw to the right puts the head at 377 with speed 10, one to the left at 263 with
// speed -10. The rows near a wall show that lack of room overrides the player's side.
TEST(HeadThrowerTest, TheHeadLeavesTowardTheOpenSideWithTheBossAsItsParent)
{
    const struct
    {
        Vector2 Boss;
        Vector2 Player;
        float Side;
        int32_t SubType;
    } cases[] = {
        {Vector2(520.0f, 280.0f), Vector2(560.0f, 280.0f), -1.0f, 0}, // against the right wall
        {Vector2(320.0f, 280.0f), Vector2(420.0f, 280.0f), 1.0f, 0},
        {Vector2(320.0f, 280.0f), Vector2(220.0f, 280.0f), -1.0f, 2},
        {Vector2(120.0f, 280.0f), Vector2(80.0f, 280.0f), 1.0f, 0}, // too near the left wall to throw left
        {Vector2(320.0f, 240.0f), Vector2(320.0f, 400.0f), 1.0f, 0}, // straight below: to the right
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(52);
        world.Player().Position = c.Player;
        Entity_NPC* boss = Thrower(world, c.Boss, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 13;
        boss->HitPoints = boss->MaxHitPoints * 0.5f;
        const float before = boss->HitPoints;
        Entity* head = nullptr;
        int frames = 0;
        // The counter is raised after the pass that finds the head too, so on leaving the loop it
        // equals the number of routine calls. The healing check relies on that: a head found on
        // the tenth call means 10 points gained.
        for (; frames < 60 && head == nullptr; ++frames)
        {
            boss->Position = c.Boss;
            AI_Type405(*boss);
            boss->GetSprite().Update();
            const auto heads = world.Living(405, 1);
            head = heads.empty() ? nullptr : heads[0];
        }
        ASSERT_NE(head, nullptr) << c.Boss.X;
        EXPECT_FLOAT_EQ(head->Position.X, c.Boss.X + 57.0f * c.Side);
        EXPECT_FLOAT_EQ(head->Velocity.X, 10.0f * c.Side);
        EXPECT_EQ(head->GetParent(), boss);
        EXPECT_EQ(head->SubType, c.SubType);
        EXPECT_FALSE(head->HasEntityFlags(EntityFlag::Appearing));
        EXPECT_FLOAT_EQ(boss->HitPoints, before + static_cast<float>(frames)) << "it heals 1 a frame while it throws";
    }
}

// Follows one boss from the throw (13) through headless (3) back to walking (4). The parts build
// on each other, since each starts from the state the one before it left.
TEST(HeadThrowerTest, AfterTheThrowItGoesHeadlessAndShootsWithACooldown)
{
    RoutineWorld world(53);
    world.Player().Position = kPlayerNoVolley;
    Entity_NPC* boss = Thrower(world, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    boss->State = 13;
    for (int frame = 0; frame < 80 && boss->State == 13; ++frame)
    {
        AI_Type405(*boss);
        boss->GetSprite().Update();
    }
    ASSERT_EQ(boss->State, 3);
    EXPECT_GE(boss->ProjectileCooldown, 40);
    EXPECT_LE(boss->ProjectileCooldown, 59);
    // A head is out: no pop. The shot leaves once the cooldown has run out.
    boss->ProjectileCooldown = 1;
    const size_t shotsBefore = world.Living(9).size();
    AI_Type405(*boss);
    EXPECT_EQ(world.Living(9).size(), shotsBefore + 1);
    // The sound list is not cleared in this test, so a count of one also shows that no such shot
    // sounded during the throw.
    EXPECT_EQ(world.CountSounds(178), 1u);
    EXPECT_GE(boss->ProjectileCooldown, 40);
    EXPECT_FALSE(boss->GetSprite().IsPlaying("HeadPop"));
    // The head gone, the head pops back and the boss walks again.
    for (Entity* head : world.Living(405, 1))
        head->Remove();
    world.Step(1);
    for (int frame = 0; frame < 60 && boss->State == 3; ++frame)
    {
        AI_Type405(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(boss->ProjectileCooldown, 0);
}

// Puts the eager kind, subtype 1, where the ordinary kind shoots: headless with its cooldown run
// out. The head is spawned by hand with the boss as its parent, so that the boss counts as having
// thrown it.
TEST(HeadThrowerTest, TheEagerKindNeverShootsWhileHeadless)
{
    RoutineWorld world(54);
    Entity_NPC* boss = Thrower(world, CellCentre(7, 4), 1);
    ASSERT_NE(boss, nullptr);
    Entity_NPC* head = world.SpawnAwake(405, 1, CellCentre(2, 2), 1);
    ASSERT_NE(head, nullptr);
    head->SetParent(boss);
    boss->State = 3;
    boss->ProjectileCooldown = 0;
    const size_t before = world.Living(9).size();
    AI_Type405(*boss);
    EXPECT_EQ(world.Living(9).size(), before);
    // ... nor starts a volley, even on a frame it could.
    boss->State = 4;
    world.Player().Position = Vector2(560.0f, 140.0f);
    for (int frame = 0; frame < 120; ++frame)
    {
        boss->I1 = 0;
        boss->HitPoints = boss->MaxHitPoints;
        AI_Type405(*boss);
        EXPECT_NE(boss->State, 8);
        boss->State = 4;
    }
}

TEST(HeadThrowerTest, TheVolleyDependsOnHealthAndFiresAtSevenTowardThePlayer)
{
    // The sound names the volley: 392 one shot, 395 three, 393 five. Above two thirds of its
    // health the longest is never drawn, below a third the shortest never.
    const struct
    {
        float Fraction;
        // Both flags work as demands: true needs at least one such volley among the 18 seeds,
        // false needs none. The fractions 0.67 and 0.32 sit just outside the middle third, where
        // both kinds may occur.
        bool MayBeShort;
        bool MayBeLong;
    } cases[] = {{0.9f, true, false}, {0.67f, true, false}, {0.5f, true, true}, {0.32f, false, true}, {0.2f, false, true}};
    const struct
    {
        int32_t Sound;
        size_t Shots;
    } volleys[] = {{392, 1}, {395, 3}, {393, 5}};
    for (const auto& c : cases)
    {
        size_t seen[3] = {0, 0, 0};
        for (uint32_t seed = 61; seed < 79; ++seed)
        {
            RoutineWorld world(seed);
            world.Player().Position = Vector2(520.0f, 200.0f);
            Entity_NPC* boss = Thrower(world, CellCentre(5, 2));
            ASSERT_NE(boss, nullptr);
            boss->HitPoints = boss->MaxHitPoints * c.Fraction;
            boss->State = 8;
            world.Sounds.clear();
            const size_t before = world.Living(9).size();
            // The loop ends on the very frame the boss leaves state 8, so the cooldown can be
            // compared with exactly 90 afterwards: no later call has lowered it.
            for (int frame = 0; frame < 80 && boss->State == 8; ++frame)
            {
                boss->Position = CellCentre(5, 2);
                AI_Type405(*boss);
                boss->GetSprite().Update();
            }
            EXPECT_EQ(boss->State, 4) << seed;
            EXPECT_EQ(boss->ProjectileCooldown, 90);
            const auto shots = world.Living(9);
            for (size_t v = 0; v < 3; ++v)
            {
                if (world.CountSounds(volleys[v].Sound) == 0)
                    continue;
                ++seen[v];
                EXPECT_EQ(shots.size() - before, volleys[v].Shots) << c.Fraction << " seed " << seed;
            }
            ASSERT_FALSE(shots.empty());
            const auto* shot = dynamic_cast<const Entity_Projectile*>(shots.back());
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->ProjectileFlags & 0x3u, 0x1u) << "the volley's shots carry bullet flag 1";
            EXPECT_NEAR(shots.back()->Velocity.Length(), 7.0f, 0.5f);
            EXPECT_GT(shots.back()->Velocity.X, 0.0f);
        }
        EXPECT_EQ(seen[0] > 0, c.MayBeShort) << c.Fraction;
        EXPECT_EQ(seen[2] > 0, c.MayBeLong) << c.Fraction;
        EXPECT_GT(seen[1], 0u) << c.Fraction;
    }
}

// Plays one revival, state 14, with bodies on each side of its limits. The dormant ones lie at 99
// and 101 units, so a reach of 100 wakes the first (state 2) and leaves the second asleep. A body
// at half health gains a quarter of its maximum and ends at 0.75; one at 0.9 would reach 1.15 and
// stops at its maximum.
TEST(HeadThrowerTest, TheRevivalRaisesAndHealsBodiesWithinReachAndOverhealsTheBoss)
{
    RoutineWorld world(55);
    world.Player().Position = kPlayerNoVolley;
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* boss = Thrower(world, at);
    ASSERT_NE(boss, nullptr);
    Entity_NPC* dormantNear = Body(world, at + Vector2(99.0f, 0.0f), boss, 16);
    Entity_NPC* dormantFar = Body(world, at + Vector2(0.0f, 101.0f), boss, 16);
    // This body has no parent, so its healing shows that an active body need not be the boss's own
    // to gain from the revival.
    Entity_NPC* hurtNear = Body(world, at + Vector2(-60.0f, 0.0f), nullptr, 3);
    Entity_NPC* almostWhole = Body(world, at + Vector2(0.0f, -60.0f), boss, 3);
    ASSERT_TRUE(dormantNear && dormantFar && hurtNear && almostWhole);
    hurtNear->HitPoints = hurtNear->MaxHitPoints * 0.5f;
    almostWhole->HitPoints = almostWhole->MaxHitPoints * 0.9f;
    boss->HitPoints = boss->MaxHitPoints;
    boss->State = 14;
    world.Sounds.clear();
    for (int frame = 0; frame < 80 && boss->State == 14; ++frame)
    {
        boss->Position = at;
        AI_Type405(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(boss->I1, 0);
    EXPECT_EQ(dormantNear->State, 2);
    EXPECT_EQ(dormantFar->State, 16);
    EXPECT_FLOAT_EQ(hurtNear->HitPoints, hurtNear->MaxHitPoints * 0.75f);
    EXPECT_FLOAT_EQ(almostWhole->HitPoints, almostWhole->MaxHitPoints) << "capped";
    EXPECT_FLOAT_EQ(boss->HitPoints, boss->MaxHitPoints * 1.05f) << "not capped";
    EXPECT_EQ(world.CountSounds(265), 1u);
    EXPECT_EQ(world.CountSounds(393), 1u);
}

TEST(HeadThrowerTest, ADormantBodyBecomesTheGoalOnlyAfterTheWaitAndTheRevivalStartsWithin70)
{
    const struct
    {
        int32_t Waited;
        float Distance;
        int32_t State;
    } cases[] = {{119, 60.0f, 4}, {120, 69.0f, 14}, {120, 71.0f, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(56);
        world.Player().Position = kPlayerNoVolley;
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = Thrower(world, at);
        ASSERT_NE(boss, nullptr);
        // Two bodies out, one asleep: nothing more to throw at 80 % health.
        ASSERT_NE(Body(world, at + Vector2(c.Distance, 0.0f), boss, 16), nullptr);
        // At 0.8 the boss is above the 75 % limit, where one body already fills its quota, so the
        // outcome cannot be a new throw.
        boss->HitPoints = boss->MaxHitPoints * 0.8f;
        boss->I1 = c.Waited;
        AI_Type405(*boss);
        EXPECT_EQ(boss->State, c.State) << c.Waited << " " << c.Distance;
    }
}

TEST(HeadThrowerTest, TheHeadPassesItsHitsToTheBossAndLandsAsABodyOrSpiders)
{
    RoutineWorld world(57);
    Entity_NPC* boss = Thrower(world, CellCentre(2, 2));
    Entity_NPC* head = world.SpawnAwake(405, 1, CellCentre(7, 4));
    ASSERT_TRUE(boss != nullptr && head != nullptr);
    head->SetParent(boss);
    EXPECT_GE(head->I1, 60);
    EXPECT_LE(head->I1, 104);
    // The hit is only queued here; it reaches the boss when the head's routine runs. The boss's
    // own queue is emptied first, so the one record found there must be the one passed on.
    head->TakeDamage(5.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    boss->ClearPendingDamage();
    AI_Type405(*head);
    ASSERT_EQ(boss->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(boss->GetPendingDamage()[0].Amount, 5.0f);
    // It coasts from 15 frames before its end and lands after it.
    head->ClearPendingDamage();
    head->HitPoints = head->MaxHitPoints * 0.5f;
    head->State = 4;
    // Sixteen frames before the end the head still rolls, so the first call leaves state 4 and the
    // second switches to coasting. With an end at 60 that means starting from 44.
    head->StateFrame = head->I1 - 16;
    AI_Type405(*head);
    EXPECT_EQ(head->State, 4);
    AI_Type405(*head);
    EXPECT_EQ(head->State, 3);
    head->StateFrame = head->I1;
    AI_Type405(*head);
    const auto bodies = world.Living(246, 1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->GetParent(), boss);
    EXPECT_FLOAT_EQ(bodies[0]->HitPoints, bodies[0]->MaxHitPoints * 0.75f);
    EXPECT_EQ(bodies[0]->Position, head->Position);
}

TEST(HeadThrowerTest, ADeadHeadLeavesADeadBodyOnlyWithItsParent)
{
    const struct
    {
        bool WithParent;
        size_t Poofs;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(58);
        Entity_NPC* boss = Thrower(world, CellCentre(2, 2));
        Entity_NPC* head = world.SpawnAwake(405, 1, CellCentre(7, 4));
        ASSERT_TRUE(boss != nullptr && head != nullptr);
        head->SetParent(c.WithParent ? boss : nullptr);
        const size_t poofsBefore = world.Living(1000, 15).size();
        head->Die();
        AI_Type405(*head);
        size_t bodies = 0;
        bool deadBody = false;
        // The room list is searched directly and filtered with Exists, because the body looked for
        // is a dead one. With no body found deadBody stays false, as the row without a parent
        // expects.
        for (Entity* entity : world.List().GetRoomList())
        {
            if (entity->Exists() && entity->Type == 246 && entity->Variant == 1)
            {
                ++bodies;
                deadBody = entity->IsDead();
            }
        }
        EXPECT_EQ(bodies, c.WithParent ? 1u : 0u);
        EXPECT_EQ(deadBody, c.WithParent);
        EXPECT_EQ(world.Living(1000, 15).size(), poofsBefore + c.Poofs);
    }
}

TEST(HeadThrowerTest, TheSpiderKindsHeadLeavesOneOrTwoSpidersOfTheBoss)
{
    const struct
    {
        uint32_t Seed;
        size_t Spiders;
    } cases[] = {{71, 2}, {72, 1}, {73, 1}, {76, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        Entity_NPC* boss = Thrower(world, CellCentre(2, 2), 2);
        Entity_NPC* head = world.SpawnAwake(405, 1, CellCentre(7, 4), 2);
        ASSERT_TRUE(boss != nullptr && head != nullptr);
        head->SetParent(boss);
        head->State = 3;
        head->StateFrame = head->I1;
        const size_t before = world.Living(85).size();
        // Reseeding right before the call ties the draw to the seed alone, not to how many random
        // numbers the world and the two spawns used before.
        SeedRandom(c.Seed);
        AI_Type405(*head);
        const auto spiders = world.Living(85);
        ASSERT_EQ(spiders.size(), before + c.Spiders) << c.Seed;
        EXPECT_EQ(spiders.back()->GetParent(), boss);
        EXPECT_TRUE(world.Living(246, 1).empty());
    }
}

// A charmed head has no end to its roll: over 200 calls, more than twice the 90 set below, it must
// stay in state 4 with StateFrame held at 0 and its speed near 10.
TEST(HeadThrowerTest, ACharmedHeadKeepsRollingAtFullSpeed)
{
    RoutineWorld world(59);
    Entity_NPC* head = world.SpawnAwake(405, 1, CellCentre(7, 4));
    ASSERT_NE(head, nullptr);
    head->I1 = 90;
    head->AddCharmed(10000);
    head->Velocity = Vector2(10.0f, 0.0f);
    for (int frame = 0; frame < 200; ++frame)
    {
        head->Position = CellCentre(7, 4);
        AI_Type405(*head);
        ASSERT_TRUE(head->Exists() && head->State == 4) << frame;
    }
    EXPECT_EQ(head->StateFrame, 0);
    EXPECT_NEAR(head->Velocity.Length(), 10.0f, 0.5f);
}

} // namespace head_thrower_test
