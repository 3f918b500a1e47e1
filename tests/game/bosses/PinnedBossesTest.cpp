/*
 * Checks the routines for boss types 262 and 263 by putting a boss into a chosen state inside a
 * RoutineWorld, running it, and reading back its state, its shots, its minions and the recorded
 * sounds. Decision tests bring the world to a chosen frame remainder, make a single routine call
 * from idle state 3 and look at the state picked. Attack tests enter the attack state directly and
 * run until it is left or a frame limit ends the loop. Where the choice is random, a fresh world
 * is built for each seed and the outcomes are gathered in a set.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace pinned_bosses_test {

using ZIRK::Math::Vector2;

constexpr int32_t kSpitter = 262;
constexpr int32_t kCaster = 263;
// A state no routine of these bosses knows: the boss stands still while the world steps.
constexpr int32_t kParked = 99;

using Routine = void (*)(Entity_NPC&);

// Any type other than 262 gets the routine of 263, so a third boss type would need its own branch
// here.
Routine RoutineOf(int32_t type)
{
    return type == kSpitter ? &AI_Type262 : &AI_Type263;
}

int32_t FrameNow()
{
    return CurrentStepFacts().FrameCount;
}

// Steps the world, the boss parked, until the frame count leaves the remainder mod period.
void StepToFrame(RoutineWorld& world, Entity_NPC& boss, int32_t period, int32_t remainder)
{
    // Parking keeps the boss from starting an attack of its own while frames pass.
    boss.State = kParked;
    // The limit of 200 stops a remainder that never comes up from hanging the test. No step is
    // taken if the frame count already fits.
    for (int i = 0; i < 200 && FrameNow() % period != remainder; ++i)
        world.Step();
    // Back to idle, so that the caller's next routine call is the first one to make a decision on
    // the wanted frame.
    boss.State = 3;
}

// Runs the routine and the sprite until the state leaves `state` or the frames run out.
void RunState(Entity_NPC& boss, int32_t state, int frames)
{
    const Routine routine = RoutineOf(boss.Type);
    // The world itself is not stepped here, only the routine and the sprite. The loop also ends as
    // soon as the state changes, so callers check the state afterwards to tell a finished attack
    // from a spent frame limit.
    for (int frame = 0; frame < frames && boss.State == state; ++frame)
    {
        routine(boss);
        boss.GetSprite().Update();
    }
}

std::vector<Entity_Projectile*> Shots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    // Living(9) selects by entity type 9, which these tests read as projectiles.
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// Enemies that stand about so that the boss counts them alive.
void AddBystanders(RoutineWorld& world, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Entity_NPC* hopper = world.SpawnAwake(29, 0, CellCentre(1 + i, 7));
        if (hopper != nullptr)
            hopper->State = kParked;
    }
}

// Puts the boss at cell (7, 3) and the player at (7, 7), straight below it, which gives the attack
// choices a known target. Returns null if the spawn failed, so callers assert on the result before
// using it.
Entity_NPC* Boss(RoutineWorld& world, int32_t type, int32_t subtype = 0)
{
    Entity_NPC* boss = world.SpawnAwake(type, 0, CellCentre(7, 3), subtype);
    if (boss != nullptr)
        world.Player().Position = CellCentre(7, 7);
    return boss;
}

// State 0 is the set-up state: a single call must end in state 3 with the anchor stored in
// TargetPosition. The plain spitter is raised by 60 and the plain caster by 40, while form 412
// leaves both at the height they were spawned at.
TEST(PinnedBossesTest, SetUpLiftsTheAnchorUnlessTheBossIsWornAsAForm)
{
    const struct
    {
        int32_t Type;
        int32_t FormType;
        float Lift;
    } cases[] = {{kSpitter, 0, 60.0f}, {kSpitter, 412, 0.0f}, {kCaster, 0, 40.0f}, {kCaster, 412, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = world.SpawnNpc(c.Type, 0, at);
        ASSERT_NE(boss, nullptr);
        // The appearing flag is cleared and state 0 forced so that the very next routine call
        // performs the set-up.
        boss->ClearEntityFlags(EntityFlag::Appearing);
        boss->State = 0;
        boss->FormType = c.FormType;
        RoutineOf(c.Type)(*boss);
        EXPECT_EQ(boss->State, 3) << c.Type;
        EXPECT_FLOAT_EQ(boss->Position.Y, at.Y - c.Lift) << c.Type << " form " << c.FormType;
        EXPECT_EQ(boss->TargetPosition, boss->Position);
        // Pushed away, the anchor pulls it straight back.
        boss->Position += Vector2(30.0f, -20.0f);
        RoutineOf(c.Type)(*boss);
        // The velocity expected is anchor minus position: a push of (30, -20) must give (-30, 20),
        // the whole way back in one frame.
        EXPECT_FLOAT_EQ(boss->Velocity.X, -30.0f);
        EXPECT_FLOAT_EQ(boss->Velocity.Y, 20.0f);
    }
}

// The limit is strict. At 0.30 health, remainder 10 leaves the boss idle and only remainder 0
// makes it act, a look every 20 frames; at 0.29 both remainders act, a look every 10. Remainder 5
// fits neither period.
TEST(PinnedBossesTest, BelowThirtyPercentHealthTheBossLooksForAnAttackTwiceAsOften)
{
    // Alone in the room the beam caster always summons on a looking frame.
    const struct
    {
        float Health;
        int32_t Remainder;
        int32_t State;
    } cases[] = {{0.30f, 10, 3}, {0.29f, 10, 13}, {0.30f, 0, 13}, {0.29f, 0, 13}, {0.29f, 5, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(5);
        Entity_NPC* boss = Boss(world, kCaster);
        ASSERT_NE(boss, nullptr);
        // With a maximum of 100 the table's fraction becomes the health ratio directly.
        boss->MaxHitPoints = 100.0f;
        boss->HitPoints = 100.0f * c.Health;
        StepToFrame(world, *boss, 20, c.Remainder);
        AI_Type263(*boss);
        EXPECT_EQ(boss->State, c.State) << "health " << c.Health << " frame mod 20 " << c.Remainder;
    }
}

TEST(PinnedBossesTest, TheCasterSummonsLessAndCastsMoreAsEnemiesGather)
{
    // enemies alive (the boss counted) -> the states seen on the looking frames of many seeds
    const struct
    {
        int Alive;
        std::set<int32_t> States;
    } cases[] = {
        {1, {13}},
        {5, {3, 8, 9}},
        {7, {8}},
        {9, {8}},
    };
    for (const auto& c : cases)
    {
        // The set is compared for equality below, so twelve seeds must produce each listed state
        // at least once and nothing else. With 5 alive, that includes staying in state 3.
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = Boss(world, kCaster);
            ASSERT_NE(boss, nullptr);
            // The boss counts itself among the living, hence one bystander fewer than the row asks
            // for.
            AddBystanders(world, c.Alive - 1);
            StepToFrame(world, *boss, 20, 0);
            // Guards the premise: if a bystander failed to spawn or died while the frames passed,
            // the states seen would belong to another row.
            ASSERT_EQ(boss->GetAliveEnemyCount(), c.Alive);
            AI_Type263(*boss);
            seen.insert(boss->State);
        }
        EXPECT_EQ(seen, c.States) << c.Alive << " alive";
    }
}

// Seven bystanders and the boss make eight alive. The plain caster picks state 8 at both seven and
// nine alive in the test above, so this is a crowd in which a beam would be expected if subtype 2
// were allowed one.
TEST(PinnedBossesTest, TheSpiderFormOfTheCasterNeverCastsItsBeam)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = Boss(world, kCaster, 2);
        ASSERT_NE(boss, nullptr);
        AddBystanders(world, 7);
        StepToFrame(world, *boss, 20, 0);
        AI_Type263(*boss);
        EXPECT_NE(boss->State, 8) << seed;
        EXPECT_NE(boss->State, 13) << seed;
    }
}

TEST(PinnedBossesTest, ThePatternedSpitterFiresARingWheneverItIsIdle)
{
    const struct
    {
        int32_t SubType;
        int32_t State;
    } cases[] = {{1, 9}, {0, 3}, {2, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* boss = Boss(world, kSpitter, c.SubType);
        ASSERT_NE(boss, nullptr);
        // Not a looking frame: only the patterned form attacks.
        StepToFrame(world, *boss, 20, 7);
        AI_Type262(*boss);
        EXPECT_EQ(boss->State, c.State) << "subtype " << c.SubType;
    }
}

// The height limit is strict: a target 41 below can be spat at, one exactly 40 below cannot, and
// neither can one above the boss.
TEST(PinnedBossesTest, TheSpitterSpitsOnlyAtATargetWellBelowIt)
{
    // target's height against the boss -> whether any looking frame of many seeds spits
    const struct
    {
        float Below;
        bool Spits;
    } cases[] = {{41.0f, true}, {40.0f, false}, {-100.0f, false}};
    for (const auto& c : cases)
    {
        bool spat = false;
        // One spitting seed is enough to prove the positive row, so the loop stops there. The
        // negative rows have to go through all sixteen seeds.
        for (uint32_t seed = 1; seed <= 16 && !spat; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = Boss(world, kSpitter);
            ASSERT_NE(boss, nullptr);
            StepToFrame(world, *boss, 20, 0);
            // Placed after the frames have passed, so the offset is measured from where the boss
            // stands at the moment of the call.
            world.Player().Position = boss->Position + Vector2(0.0f, c.Below);
            AI_Type262(*boss);
            spat = boss->State == 8;
        }
        EXPECT_EQ(spat, c.Spits) << c.Below;
    }
}

TEST(PinnedBossesTest, TheSpitVolleyThrowsFifteenShotsAndTheRingsFollowTheirPattern)
{
    RoutineWorld world(11);
    Entity_NPC* boss = Boss(world, kSpitter);
    ASSERT_NE(boss, nullptr);
    // Entering state 8 directly skips the idle choice and its randomness about whether to spit.
    boss->State = 8;
    RunState(*boss, 8, 120);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(Shots(world).size(), 15u);
    EXPECT_EQ(world.CountSounds(114), 1u);
    // Without at least one such sound the loop below would check nothing and still pass.
    ASSERT_GE(world.CountSounds(310), 1u);
    for (const RoutineWorld::PlayedSound& sound : world.Sounds)
    {
        if (sound.Id == 310)
        {
            EXPECT_EQ(sound.Delay, 60);
        }
    }

    // The plain rings: nine or ten shots of the glowing variant, never touching the grid.
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 16; ++seed)
    {
        RoutineWorld ringWorld(seed);
        Entity_NPC* ringer = Boss(ringWorld, kSpitter);
        ASSERT_NE(ringer, nullptr);
        ringer->State = 9;
        RunState(*ringer, 9, 120);
        EXPECT_EQ(ringer->State, 3);
        const auto shots = Shots(ringWorld);
        counts.insert(shots.size());
        for (const Entity_Projectile* shot : shots)
        {
            EXPECT_EQ(shot->Variant, 2);
            // Comparing the masked value with the whole mask requires both bits, 0x2000 and 0x80;
            // a plain non-zero test would accept either one.
            EXPECT_EQ(shot->ProjectileFlags & 0x2080u, 0x2080u);
        }
    }
    // Equality demands that both ring sizes turn up within the sixteen seeds and that no third
    // size does.
    EXPECT_EQ(counts, (std::set<size_t>{9u, 10u}));
}

TEST(PinnedBossesTest, ThePatternedSpitterFiresOneOfFourPatterns)
{
    // The shots of a patterned ring over many seeds: one ring of 9, four rings of 10, or the
    // rings cut to the shots that face the target.
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 24; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = Boss(world, kSpitter, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        RunState(*boss, 9, 120);
        const auto shots = Shots(world);
        counts.insert(shots.size());
        for (const Entity_Projectile* shot : shots)
        {
            EXPECT_FLOAT_EQ(shot->Scale, 1.5f);
        }
    }
    // Four rings of ten give 40. Both whole patterns must be seen at least once over the 24 seeds;
    // on failure the number of distinct counts is printed.
    EXPECT_TRUE(counts.count(9u) == 1 && counts.count(40u) == 1) << counts.size();
    for (const size_t count : counts)
    {
        // For the cut rings only the bounds are fixed: at least one shot and no more than 40.
        EXPECT_TRUE(count == 9u || count == 40u || (count > 0u && count < 40u)) << count;
    }
}

// Each row runs the summon state from its start until the boss is idle again, then looks for
// living entities of the minion type. A negative MinionState marks the rows that end after the
// type check, without looking at the spawner.
TEST(PinnedBossesTest, TheSummonsCallTheirKind)
{
    const struct
    {
        int32_t Type;
        int32_t SubType;
        int32_t Minion;
        int32_t MinionState;
    } cases[] = {{kSpitter, 0, 29, 4}, {kSpitter, 2, 85, -1}, {kCaster, 0, 34, 6}, {kCaster, 2, 94, -1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(13);
        Entity_NPC* boss = Boss(world, c.Type, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 13;
        boss->I1 = 0;
        RunState(*boss, 13, 200);
        EXPECT_EQ(boss->State, 3) << c.Type;
        EXPECT_EQ(boss->I1, 0);
        const auto minions = world.Living(c.Minion);
        // Has to hold before front() is called, which is undefined on an empty vector.
        ASSERT_FALSE(minions.empty()) << c.Type << "." << c.SubType;
        EXPECT_EQ(world.CountSounds(114), 1u);
        auto* minion = dynamic_cast<Entity_NPC*>(minions.front());
        ASSERT_NE(minion, nullptr);
        if (c.MinionState < 0)
            continue;
        EXPECT_EQ(minion->SpawnerType, c.Type);
        if (c.Type == kCaster)
        {
            EXPECT_EQ(minion->RenderZOffset, 100000);
            EXPECT_GT(minion->TargetPosition.Length(), 0.0f);
        }
    }
}

TEST(PinnedBossesTest, TheCasterBeamIsAHomingBeamStraightDown)
{
    RoutineWorld world(17);
    Entity_NPC* boss = Boss(world, kCaster);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->I1 = 0;
    Entity_Laser* laser = nullptr;
    // Written out instead of using RunState because the laser must be looked for after each frame;
    // the last one found is kept for the checks.
    for (int frame = 0; frame < 120 && boss->State == 8; ++frame)
    {
        AI_Type263(*boss);
        boss->GetSprite().Update();
        for (Entity* entity : world.Living(7))
            laser = dynamic_cast<Entity_Laser*>(entity);
    }
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->GetHomingType(), 1);
    EXPECT_FLOAT_EQ(laser->DepthOffset, 100.0f);
    // Together with the next check this confines the timeout to 1 through 10, which rules out a
    // beam with no time limit set.
    EXPECT_GT(laser->Timeout, 0);
    EXPECT_LE(laser->Timeout, 10);
    EXPECT_EQ(world.CountSounds(305), 1u);
    EXPECT_EQ(boss->State, 3);
}

// The volley must end in state 3 with StateFrame at 30. Thirty idle calls then leave the state
// alone and the 31st enters state 9 again, which is why the count expected is 31 and not 30.
TEST(PinnedBossesTest, ThePatternedCasterWaitsThirtyFramesBetweenVolleys)
{
    RoutineWorld world(19);
    Entity_NPC* boss = Boss(world, kCaster, 1);
    ASSERT_NE(boss, nullptr);
    boss->State = 9;
    boss->I1 = 1;
    boss->I2 = 0;
    RunState(*boss, 9, 200);
    ASSERT_EQ(boss->State, 3);
    EXPECT_EQ(boss->StateFrame, 30);
    int idle = 0;
    // The limit of 100 ends the loop even if the boss never attacks again; the count check then
    // fails.
    while (boss->State == 3 && idle < 100)
    {
        AI_Type263(*boss);
        ++idle;
    }
    EXPECT_EQ(idle, 31);
    EXPECT_EQ(boss->State, 9);
    EXPECT_GE(boss->I2, 0);
    EXPECT_LE(boss->I2, 3);
    EXPECT_TRUE(boss->V1.Y == 1.0f || boss->V1.Y == -1.0f);
    EXPECT_GE(boss->V1.X, -180.0f);
    EXPECT_LT(boss->V1.X, 180.0f);
}

TEST(PinnedBossesTest, ThePatternedCasterFiresItsRingsOnTheirBeat)
{
    // pattern -> shots in one ring, and how many frames apart the rings leave
    const struct
    {
        int32_t Pattern;
        size_t Ring;
        int Beat;
    } cases[] = {{0, 8, 3}, {1, 8, 3}, {2, 7, 3}, {3, 5, 10}};
    for (const auto& c : cases)
    {
        RoutineWorld world(23);
        Entity_NPC* boss = Boss(world, kCaster, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->I1 = 1;
        boss->I2 = c.Pattern;
        boss->V1 = Vector2(15.0f, 1.0f);
        std::vector<int32_t> volleyFrames;
        // An address alone cannot identify a shot, since a new one may reuse the memory of one
        // that is gone. Pairing it with InitSeed keeps such a shot counted as new.
        std::set<std::pair<const Entity*, uint32_t>> seen;
        for (int frame = 0; frame < 200 && boss->State == 9; ++frame)
        {
            // This test steps the whole world instead of calling RunState, so the shots move and
            // expire while the rings are being timed.
            world.Step();
            size_t fresh = 0;
            // insert reports true in second only for a pair not met before, so fresh is the number
            // of shots that appeared in this frame.
            for (const Entity_Projectile* shot : Shots(world))
                fresh += seen.insert({shot, shot->InitSeed}).second ? 1u : 0u;
            if (fresh == 0)
                continue;
            EXPECT_EQ(fresh, c.Ring) << "pattern " << c.Pattern;
            volleyFrames.push_back(frame);
        }
        // A beat needs at least two volleys to be measured; with fewer, the loop below would pass
        // without comparing anything.
        ASSERT_GE(volleyFrames.size(), 2u) << c.Pattern;
        for (size_t i = 1; i < volleyFrames.size(); ++i)
        {
            // For pattern 3, rings first seen on frames 12, 22 and 32 would give gaps of 10 and
            // 10.
            EXPECT_EQ(volleyFrames[i] - volleyFrames[i - 1], c.Beat) << "pattern " << c.Pattern;
        }
    }
}

} // namespace pinned_bosses_test
