/*
 * Drives the gorging boss through its states by calling AI_Type264 directly and checks what each
 * state leaves behind. The tests set State by hand: 3 idles, 6 jumps, 7 lands, 8 vomits, 10 farts
 * and 16 sucks. A frame is one AI call followed by one sprite update, because the AI reads the
 * animation events that the previous update raised. RoutineWorld supplies the room, the player,
 * the sounds and the living entities to count. The last test instead steps a whole room of bosses
 * and compares digests of the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "roomgrid/GridEntityType.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kGorger = 264;

// The player stands 180 below the boss, between the near and far distances of the attack weights,
// so the plain weights apply unless a test moves him. The result is null when the spawn fails,
// which callers assert against before using it.
Entity_NPC* Gorger(RoutineWorld& world, int32_t subtype = 0, Vector2 at = CellCentre(7, 3))
{
    Entity_NPC* boss = world.SpawnAwake(kGorger, 0, at, subtype);
    if (boss != nullptr)
        world.Player().Position = at + Vector2(0.0f, 180.0f);
    return boss;
}

// Stops as soon as the state changes, leaving the boss in the state that followed, or after the
// given number of frames. The sprite is updated after the AI, so the call that changes state is
// still followed by one update. A boss in another state is left untouched.
void RunState(Entity_NPC& boss, int32_t state, int frames)
{
    for (int frame = 0; frame < frames && boss.State == state; ++frame)
    {
        AI_Type264(boss);
        boss.GetSprite().Update();
    }
}

// Shots are the entities of type 9. Where a test never steps the world, the count grows with what
// the boss fires.
size_t CountShots(RoutineWorld& world)
{
    return world.Living(9).size();
}

// The boss is spawned without SpawnAwake and put in state 0 by hand, so that the set-up frame runs
// under the test's eye.
TEST(GorgingBossTest, SetUpLowersTheShadowAndThePatternedFormHidesItsSpots)
{
    for (const int32_t subtype : {0, 1, 2})
    {
        RoutineWorld world(2);
        Entity_NPC* boss = world.SpawnNpc(kGorger, 0, CellCentre(7, 3), subtype);
        ASSERT_NE(boss, nullptr);
        boss->ClearEntityFlags(EntityFlag::Appearing);
        boss->State = 0;
        // A leftover value shows that set-up really clears I2; a zero would pass without any
        // reset.
        boss->I2 = 5;
        boss->Friction = 0.8f;
        AI_Type264(*boss);
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(boss->I2, 0);
        EXPECT_FLOAT_EQ(boss->ShadowOffset.Y, 5.0f);
        EXPECT_FLOAT_EQ(boss->Friction, 0.8f) << "the first frame keeps the friction";
        for (int32_t layer = 2; layer <= 7; ++layer)
        {
            AnmLayerState* state = boss->GetSprite().GetLayer(layer);
            ASSERT_NE(state, nullptr) << layer;
            EXPECT_EQ(state->Visible, subtype != 1) << "subtype " << subtype << " layer " << layer;
        }
        // The second call is the first idle frame, and the one that brings the friction down from
        // 0.8 to 0.4.
        AI_Type264(*boss);
        EXPECT_FLOAT_EQ(boss->Friction, 0.4f);
    }
}

// For subtype 1 the bit 0x200 decides alone: 0x204 is dropped whole although another bit is set,
// while 0x4 keeps its 10 points. Subtype 0 keeps the damage even with 0x200.
TEST(GorgingBossTest, ThePatternedFormShrugsOffCreepDamageOnly)
{
    const struct
    {
        int32_t SubType;
        uint32_t Flags;
        float Left;
    } cases[] = {{1, 0x200, 0.0f}, {1, 0x204, 0.0f}, {1, 0x4, 10.0f}, {0, 0x200, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* boss = Gorger(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->TakeDamage(10.0f, c.Flags, EntityRef(), 0);
        // The damage is pending when the AI runs, and the AI call itself wipes it, so the amount
        // left has to be read afterwards.
        AI_Type264(*boss);
        EXPECT_FLOAT_EQ(boss->GetFrameDamage(), c.Left) << c.SubType << " flags " << c.Flags;
    }
}

TEST(GorgingBossTest, NoAttackInTheFirstThirtyOneIdleFrames)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = Gorger(world);
        ASSERT_NE(boss, nullptr);
        for (int frame = 0; frame < 31; ++frame)
        {
            // Being hurt raises the chance of an attack. Without the waiting time about 12 percent
            // of these frames would start one, some 74 over the 620 frames of all seeds, so a
            // missing wait would show.
            boss->TakeDamage(1.0f, 0, EntityRef(), 0);
            AI_Type264(*boss);
            ASSERT_EQ(boss->State, 3) << "seed " << seed << " frame " << frame;
        }
        EXPECT_EQ(boss->StateFrame, 31);
    }
}

// Idles many frames past the first thirty-one and tallies what the boss starts.
std::map<int32_t, int> TallyAttacks(RoutineWorld& world, Entity_NPC& boss, int frames, bool hurt)
{
    std::map<int32_t, int> tally;
    for (int frame = 0; frame < frames; ++frame)
    {
        // Forcing the idle state and a frame count past the wait turns each frame into a separate
        // draw, whatever the previous frame started.
        boss.State = 3;
        boss.StateFrame = 40;
        if (hurt)
            boss.TakeDamage(0.5f, 0, EntityRef(), 0);
        AI_Type264(boss);
        // Damage and position are put back so that a hurt frame does not carry over and the
        // distance to the player stays the one the row asks for.
        boss.ClearPendingDamage();
        boss.Position = CellCentre(7, 3);
        if (boss.State != 3)
            ++tally[boss.State];
    }
    (void)world;
    return tally;
}

TEST(GorgingBossTest, TheAttackDrawLeavesRoomForNothingAndWeighsByDistance)
{
    // The draw ranges over the three weights plus fart and suck again; the attack check itself is
    // 1 in 15 (1 in 15, then 1 in 5, when hurt). Expected starts per 6000 idle frames.
    const struct
    {
        // The range is the sum of the running totals of suck, fart and jump. Weights 30, 30 and 20
        // give 30 + 60 + 80 = 170, of which 80 start something; the other 90 leave the boss idle.
        // That makes 400 checks * 30 / 170, about 71 sucks in 6000 frames.
        int32_t SubType;
        float Distance;
        bool Hurt;
        double Suck, Fart, Jump;
    } cases[] = {
        // weights 30/30/20, range 170
        {0, 180.0f, false, 6000.0 / 15 * 30 / 170, 6000.0 / 15 * 30 / 170, 6000.0 / 15 * 20 / 170},
        // near: fart 50, range 30 + 80 + 100
        {0, 119.0f, false, 6000.0 / 15 * 30 / 210, 6000.0 / 15 * 50 / 210, 6000.0 / 15 * 20 / 210},
        // far, spider form: no suck, jump 40, range 0 + 30 + 70
        {2, 241.0f, false, 0.0, 6000.0 / 15 * 30 / 100, 6000.0 / 15 * 40 / 100},
        // hurt: the check passes 1/15 + 14/15 * 1/5 of the frames
        {0, 180.0f, true, 6000.0 * (1.0 / 15 + 14.0 / 75) * 30 / 170, 6000.0 * (1.0 / 15 + 14.0 / 75) * 30 / 170,
         6000.0 * (1.0 / 15 + 14.0 / 75) * 20 / 170},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(29);
        Entity_NPC* boss = Gorger(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        // The distances 119 and 241 lie in the near and far bands, while 180 falls between them.
        // The boss is held at its spawn cell during the tally, so the distance does not drift.
        world.Player().Position = boss->Position + Vector2(c.Distance, 0.0f);
        std::map<int32_t, int> tally = TallyAttacks(world, *boss, 6000, c.Hurt);
        const double tolerance = 0.3;
        // The three together, over a longer run, within three standard deviations.
        std::map<int32_t, int> longRun = TallyAttacks(world, *boss, 24000, c.Hurt);
        const double total = 4.0 * (c.Suck + c.Fart + c.Jump);
        EXPECT_NEAR(longRun[16] + longRun[10] + longRun[6], total, 3.0 * std::sqrt(total))
            << c.SubType << " at " << c.Distance << (c.Hurt ? " hurt" : "");
        // The extra 1.0 matters for the far row, where no suck is expected and a share of zero
        // would leave no tolerance. A state that never started reads as 0, since the map inserts
        // it on lookup.
        EXPECT_NEAR(tally[16], c.Suck, c.Suck * tolerance + 1.0) << c.SubType << " at " << c.Distance;
        EXPECT_NEAR(tally[10], c.Fart, c.Fart * tolerance) << c.SubType << " at " << c.Distance;
        EXPECT_NEAR(tally[6], c.Jump, c.Jump * tolerance) << c.SubType << " at " << c.Distance;
    }
}

TEST(GorgingBossTest, TheFartChoiceSoundsAndTheJumpAimsAheadOfTheTarget)
{
    RoutineWorld world(31);
    Entity_NPC* boss = Gorger(world);
    ASSERT_NE(boss, nullptr);
    world.Player().Velocity = Vector2(2.0f, 0.0f);
    int farts = 0;
    for (int frame = 0; frame < 4000; ++frame)
    {
        boss->State = 3;
        boss->StateFrame = 40;
        // The player is placed anew each frame, so he stays 300 away even if the boss has moved.
        world.Player().Position = boss->Position + Vector2(300.0f, 0.0f);
        world.Player().Velocity = Vector2(2.0f, 0.0f);
        AI_Type264(*boss);
        if (boss->State == 10)
            ++farts;
        if (boss->State != 6)
            continue;
        EXPECT_FLOAT_EQ(boss->V1.X, 0.0f);
        EXPECT_TRUE(boss->I1 == 0 || boss->I1 == 1);
        // The aim leads by ten frames of the target's velocity: 2 * 10 = 20 to the right.
        EXPECT_NEAR(boss->TargetPosition.X, world.Player().Position.X + 20.0f, 1.0f);
    }
    EXPECT_GT(farts, 0);
    // The sound belongs to the choice of state 10, and each choice plays it once, because the test
    // puts the boss back to idle before the fart itself can run.
    EXPECT_EQ(world.CountSounds(302), static_cast<size_t>(farts));
}

TEST(GorgingBossTest, TheSuckPullsByDistanceBetweenItsEvents)
{
    // distance -> pull per frame (before the entity's friction)
    const struct
    {
        // The pull is 0.9 * (1 - distance / 600): 0.45 at 300 and 0.0015 at 599. It is zero from
        // 600 on, and also at distance 0, where there is no direction to pull in.
        float Distance;
        float Pull;
    } cases[] = {{300.0f, 0.45f}, {0.0f, 0.0f}, {599.0f, 0.9f / 600.0f}, {600.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(37);
        Entity_NPC* boss = Gorger(world, 0, CellCentre(1, 3));
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(c.Distance, 0.0f);
        boss->State = 16;
        bool pulled = false;
        for (int frame = 0; frame < 200 && boss->State == 16; ++frame)
        {
            // Clearing the velocity before the call makes the value read afterwards the pull of
            // this one frame.
            world.Player().Velocity = Vector2();
            const float friction = world.Player().Friction;
            AI_Type264(*boss);
            const bool during = boss->GetSprite().WasEventTriggered("StartSucking") &&
                                !boss->GetSprite().WasEventTriggered("EndSucking");
            // The player stands to the right, so the pull is negative. It is divided by his
            // friction so that applying the friction later brings it back to the plain amount.
            const float expected = during ? -c.Pull / friction : 0.0f;
            EXPECT_NEAR(world.Player().Velocity.X, expected, 1e-4f) << c.Distance << " frame " << frame;
            pulled = pulled || during;
            boss->GetSprite().Update();
        }
        // Two rows expect no pull at all, so this confirms that the sucking window did open in
        // them.
        EXPECT_TRUE(pulled);
        EXPECT_EQ(boss->State, 8) << "the vomit follows the suck";
    }
}

TEST(GorgingBossTest, TheVomitSpraysOneShotAFrameBetweenItsEvents)
{
    RoutineWorld world(41);
    Entity_NPC* boss = Gorger(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    int shootingFrames = 0;
    for (int frame = 0; frame < 200 && boss->State == 8; ++frame)
    {
        const size_t before = CountShots(world);
        AI_Type264(*boss);
        // The window is judged before the sprite moves on, so it rests on the same events the AI
        // call has just seen.
        const bool during = boss->GetSprite().WasEventTriggered("Shoot") &&
                            !boss->GetSprite().WasEventTriggered("StopShooting");
        EXPECT_EQ(CountShots(world) - before, during ? 1u : 0u) << frame;
        shootingFrames += during ? 1 : 0;
        boss->GetSprite().Update();
    }
    // A window that never opened would satisfy the per-frame check with zero shots, so a minimum
    // length is required.
    EXPECT_GT(shootingFrames, 10);
    EXPECT_EQ(world.CountSounds(311), 1u);
    EXPECT_EQ(boss->State, 3);
    for (Entity* shot : world.Living(9))
    {
        EXPECT_EQ(shot->Variant, 3);
    }
}

TEST(GorgingBossTest, AJumpLandsEarlyOnlyWhenItMayElseWhenItReachesItsPoint)
{
    const struct
    {
        int32_t Phase;
        bool EarlyLanding;
    } cases[] = {{1, true}, {0, false}};
    // The early lander is held where it took off, so only its event can end the jump.
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        Entity_NPC* boss = Gorger(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 6;
        // I1 says whether the early landing is allowed: 1 lets the animation event end the jump, 0
        // makes the boss fly on to its target.
        boss->I1 = c.Phase;
        boss->V1.X = 0.0f;
        boss->TargetPosition = boss->Position + Vector2(200.0f, 0.0f);
        bool sawEarly = false;
        float lastProgress = 0.0f;
        int frame = 0;
        for (; frame < 400 && boss->State == 6; ++frame)
        {
            const bool early = boss->GetSprite().IsEventTriggered("EarlyTransition");
            AI_Type264(*boss);
            sawEarly = sawEarly || early;
            if (boss->I1 != 0 || boss->GetSprite().WasEventTriggered("Jump"))
            {
                // Progress rises by 0.02 a frame up to 1, so it is full after 50 frames. With I1
                // at 0 it waits for the Jump event, which is why the check is skipped until then.
                EXPECT_NEAR(boss->V1.X, std::min(lastProgress + 0.02f, 1.0f), 1e-5f);
                EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
            }
            lastProgress = boss->V1.X;
            // The AI sets a velocity but the world is not stepped, so the test has to move the
            // boss itself for it to reach its point.
            if (!c.EarlyLanding)
                boss->Position += boss->Velocity;
            boss->GetSprite().Update();
        }
        ASSERT_EQ(boss->State, 7) << c.Phase;
        if (c.EarlyLanding)
        {
            // The landing learns from I1 how the jump ended: 3 for an early landing, 2 for
            // reaching the target within a squared distance of 2, about 1.4 units.
            EXPECT_EQ(boss->I1, 3);
            EXPECT_GT((boss->TargetPosition - boss->Position).LengthSquared(), 2.0f);
        }
        else
        {
            EXPECT_EQ(boss->I1, 2);
            EXPECT_LT((boss->TargetPosition - boss->Position).LengthSquared(), 2.0f);
        }
        EXPECT_EQ(world.CountSounds(303), 1u);
    }
}

TEST(GorgingBossTest, ALandingOnARockMovesToAFreeTileAndShakesTheRoom)
{
    RoutineWorld world(47);
    Entity_NPC* boss = Gorger(world);
    ASSERT_NE(boss, nullptr);
    const int32_t cell = world.Grid().GetGridIndex(CellCentre(5, 3));
    ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(cell, GridEntityType::Rock, 0, 1, 0));
    boss->Position = CellCentre(5, 3);
    boss->State = 7;
    // Starting from None, as in the air, shows that the landing itself turns the grid collision
    // back on.
    boss->SetGridCollisionClass(EntityGridCollisionClass::None);
    AI_Type264(*boss);
    EXPECT_NE(world.Grid().GetGridIndex(boss->Position), cell);
    EXPECT_LE((boss->Position - CellCentre(5, 3)).Length(), 80.0f + 1.0f);
    EXPECT_EQ(boss->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    RunState(*boss, 7, 100);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(world.CountSounds(48), 1u);
    EXPECT_EQ(world.CountSounds(303), 1u);
    const Room& room = world.GetRoom();
    bool ringHere = false;
    // Either of the two slots may hold the ring, so it is looked up by the boss's position after
    // the move off the rock.
    for (int32_t id = 0; id < 2; ++id)
    {
        const ShockwaveParams& ring = room.View().GetShockwaveParam(id);
        if (ring.Position == boss->Position)
        {
            ringHere = true;
            EXPECT_FLOAT_EQ(ring.Strength, 0.04f);
            EXPECT_FLOAT_EQ(ring.TimeDT, 0.025f);
            EXPECT_EQ(ring.LifeSpan, 13);
        }
    }
    EXPECT_TRUE(ringHere);
}

TEST(GorgingBossTest, TheLandingLeavesItsFormsMark)
{
    // subtype, jump phase -> effects of the landing (variant, count range)
    const struct
    {
        // The early landing, phase 3, gives subtype 2 the plain effects of variant 22 in place of
        // its cracks. Subtype 1 leaves none of those and fires six shots.
        int32_t SubType;
        int32_t Phase;
        int32_t Variant;
        size_t Least, Most;
        size_t Shots;
    } cases[] = {{0, 2, 22, 5, 5, 0}, {2, 2, 72, 3, 4, 0}, {2, 3, 22, 5, 5, 0}, {1, 2, 22, 0, 0, 6}};
    for (const auto& c : cases)
    {
        RoutineWorld world(53);
        Entity_NPC* boss = Gorger(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 7;
        boss->I1 = c.Phase;
        RunState(*boss, 7, 100);
        const auto effects = world.Living(1000, c.Variant);
        EXPECT_GE(effects.size(), c.Least) << c.SubType << "." << c.Phase;
        EXPECT_LE(effects.size(), c.Most) << c.SubType << "." << c.Phase;
        EXPECT_EQ(CountShots(world), c.Shots) << c.SubType;
        if (c.Variant == 72)
        {
            // The cracks must name the boss as their parent.
            for (Entity* crack : effects)
                EXPECT_EQ(crack->GetParent(), boss);
        }
    }
}

TEST(GorgingBossTest, TheFartCallsBlobsDropsHeapsOrShowersShots)
{
    // subtype, heaps already dropped, bystanders -> what the farts of many seeds gave
    const struct
    {
        // Minions come only below a number of living enemies: under 4 for subtype 0, under 8 for
        // subtype 2. Subtype 1 drops heaps instead, until I2 has counted 8. The shower remains
        // possible in all rows.
        int32_t SubType;
        int32_t Heaps;
        // The enemies alive, the boss counted.
        int Alive;
        bool Minions;
        bool Heap;
        bool Shower;
        size_t MostMinions;
    } cases[] = {
        {0, 0, 3, true, false, true, 2},
        {0, 0, 4, false, false, true, 0},
        {2, 0, 7, true, false, true, 3},
        {2, 0, 8, false, false, true, 0},
        {1, 0, 2, false, true, true, 0},
        {1, 8, 2, false, false, true, 0},
    };
    for (const auto& c : cases)
    {
        // The outcome is drawn at random, so a row tells whether any of the twelve seeds gave it;
        // a false means that none did.
        bool minions = false, heap = false, shower = false;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = Gorger(world, c.SubType);
            ASSERT_NE(boss, nullptr);
            world.Step();
            for (int i = 0; i < 10 && boss->GetAliveEnemyCount() < c.Alive; ++i)
            {
                if (Entity_NPC* b = world.SpawnAwake(29, 0, CellCentre(1 + i, 0)))
                    b->State = 99;
                // The alive count is read again after a step, so each bystander is in the room
                // before the loop decides on another.
                world.Step();
            }
            ASSERT_EQ(boss->GetAliveEnemyCount(), c.Alive);
            boss->State = 10;
            // The heap count is set after the steps, right before the run, so that nothing earlier
            // can change it.
            boss->I2 = c.Heaps;
            const size_t before = world.Living(217).size();
            RunState(*boss, 10, 100);
            ASSERT_EQ(boss->State, 3);
            const size_t called = world.Living(217).size() - before;
            EXPECT_LE(called, c.MostMinions) << c.SubType;
            if (called > 0 && c.SubType == 2)
            {
                EXPECT_EQ(called, 3u);
            }
            minions = minions || called > 0;
            heap = heap || boss->I2 > c.Heaps;
            const size_t shots = CountShots(world);
            // The shower is all or nothing: 30 shots or none.
            EXPECT_TRUE(shots == 0u || shots == 30u) << shots;
            shower = shower || shots == 30u;
            EXPECT_EQ(world.Living(1000, 34).size(), 1u);
        }
        EXPECT_EQ(minions, c.Minions) << c.SubType << " with " << c.Alive;
        EXPECT_EQ(heap, c.Heap) << c.SubType << " with " << c.Heaps;
        EXPECT_EQ(shower, c.Shower) << c.SubType;
    }
}

TEST(GorgingBossTest, TheFartHurtsOnlyPlayersCloserThanAHundred)
{
    // The limit is strict: 99 hurts, exactly 100 does not.
    const struct
    {
        float Distance;
        bool Hurt;
    } cases[] = {{99.0f, true}, {100.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(59);
        Entity_NPC* boss = Gorger(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(0.0f, c.Distance);
        boss->State = 10;
        RunState(*boss, 10, 100);
        // A hit starts the player's blinking spell of safety.
        EXPECT_EQ(world.Player().GetDamageCooldown() > 0, c.Hurt) << c.Distance;
    }
}

} // namespace

namespace {

using ZIRK::Math::Vector2;

// The pinned bosses in their forms, the gorging boss, the transforming boss and a stomper pair.
uint64_t FamilyDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    const struct
    {
        int32_t Type, Variant, SubType;
        Vector2 At;
    } placed[] = {
        {262, 0, 0, CellCentre(2, 2)}, {262, 0, 1, CellCentre(12, 2)}, {263, 0, 0, CellCentre(2, 6)},
        {263, 0, 1, CellCentre(12, 6)}, {264, 0, 2, CellCentre(7, 5)}, {84, 0, 0, CellCentre(7, 0)},
    };
    for (const auto& p : placed)
    {
        // The huge health keeps the bosses alive for the whole run, so their routines go on
        // shaping the digest.
        if (Entity_NPC* npc = world.SpawnNpc(p.Type, p.Variant, p.At, p.SubType))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
    uint64_t digest = 1469598103934665603ull;
    // Xor followed by a multiply depends on order, so the same entities in another list order give
    // another digest. The unsigned product wraps by definition.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (int frame = 0; frame < frames; ++frame)
    {
        // Refilling before each step keeps damage from adding up over the frames and ending the
        // run early.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Positions are rounded to sixteenths: 100.03 and 100.0 both give 1600, so tiny float
        // differences mostly disappear. A negative coordinate wraps to a large unsigned value,
        // which is just as repeatable.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        // The cast yields null for anything that is not an NPC, so shots and effects add their
        // type, variant and position but no state.
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(GorgingBossTest, ARoomOfThePinnedGorgingAndTransformingBossesGivesOneDigestAfter600Steps)
{
    // The digest is compared with a second run, not with a stored number, so a change of behaviour
    // passes as long as it repeats. What fails is state carried from one world into the next, or a
    // draw that does not follow the seed.
    const uint64_t first = FamilyDigest(64, 600);
    EXPECT_EQ(FamilyDigest(64, 600), first);
    EXPECT_NE(FamilyDigest(65, 600), first) << "the seed decides the room";
}

} // namespace
