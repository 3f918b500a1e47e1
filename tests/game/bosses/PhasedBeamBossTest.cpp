/*
 * Checks the boss of type 102, run by AI_Vemor, in its three variants. Most tests write a stage of
 * the fight into the boss by hand, call the routine directly and look at the state, shots or beams
 * that follow. The fight's phase and attack timer share the field I2, and V2 holds the health last
 * seen in X and the rage in Y, so tests that need no rage set X to the present health and Y to 0.
 * Where the room is not stepped, the sprite has to be advanced by hand for its animation to move
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Clears the velocity after the spawn so that a test starts with the boss at rest. The result can
// be null, which callers assert on.
Entity_NPC* Phased(RoutineWorld& world, int32_t variant, Vector2 at = CellCentre(7, 3))
{
    Entity_NPC* boss = world.SpawnAwake(102, variant, at);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// The phase is the low byte of I2, counted from 0, so the third phase is 2.
int32_t FightPhaseOf(const Entity_NPC& boss)
{
    return boss.I2 & 0xff;
}

// Packs the phase into the low byte and the timer into bits 16 to 23: phase 2 with timer 50 gives
// 2 + 50 * 65536 = 3276802. It overwrites the whole field, and both values should stay within 0 to
// 255, because they are read back through a mask of one byte.
void SetPhasedFight(Entity_NPC& boss, int32_t phase, int32_t timer)
{
    boss.I2 = phase | (timer << 16);
}

// Steps the room until the boss's age is a multiple of the period.
void StepPhasedToAge(RoutineWorld& world, Entity_NPC& boss, int32_t period)
{
    // An age that is already a multiple takes no step at all. The limit of 200 stops the loop if
    // the boss no longer ages.
    for (int i = 0; i < 200 && boss.GetFrameCount() % period != 0; ++i)
        world.Step();
}

TEST(PhasedBeamBossTest, AtFullHealthItNeverAttacks)
{
    RoutineWorld world(71);
    Entity_NPC* boss = Phased(world, 0);
    ASSERT_NE(boss, nullptr);
    // Calls the routine alone, 400 times, which is more than enough for the timer to reach 0. It
    // then stays at 0 with the boss idle in state 3, so it is the full health that holds the
    // attack back.
    for (int frame = 0; frame < 400; ++frame)
    {
        AI_Vemor(*boss);
        ASSERT_EQ(boss->State, 3) << "frame " << frame;
    }
    EXPECT_EQ(boss->I2 >> 16 & 0xff, 0) << "its timer ran out long ago";
    // One point is enough: the timer has already run out, so the next call starts the attack.
    boss->HitPoints -= 1.0f;
    AI_Vemor(*boss);
    EXPECT_EQ(boss->State, 8) << "the first hurt lets it attack";
}

TEST(PhasedBeamBossTest, ThePhasesChangeAtTheirThresholdsByForm)
{
    // The limits are strict: at exactly 0.75 the base form stays in phase 0 and at 0.74 it moves
    // on. The other two forms change at 0.7 instead and bring two flies with them.
    const struct
    {
        int32_t Variant;
        int32_t From;
        float Fraction;
        int32_t To;
        size_t Flies;
    } cases[] = {
        {0, 0, 0.75f, 0, 0}, {0, 0, 0.74f, 1, 0}, {1, 0, 0.7f, 0, 0}, {1, 0, 0.69f, 1, 2},
        {2, 0, 0.69f, 1, 2}, {0, 1, 0.5f, 1, 0}, {0, 1, 0.49f, 2, 0},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(72);
        Entity_NPC* boss = Phased(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        // A timer of 50 keeps a normal attack from starting in this call, so a boss that does not
        // change phase is still in state 3.
        SetPhasedFight(*boss, c.From, 50);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        // The health last seen is set to the lowered health, so the drop is not taken for a hit
        // that feeds the rage.
        boss->V2.X = boss->HitPoints;
        AI_Vemor(*boss);
        EXPECT_EQ(FightPhaseOf(*boss), c.To) << c.Variant << " at " << c.Fraction;
        EXPECT_EQ(boss->State, c.To != c.From ? 16 : 3);
        const auto flies = world.Living(96);
        EXPECT_EQ(flies.size(), c.Flies);
        for (const Entity* fly : flies)
            EXPECT_EQ(fly->GetParent(), boss);
    }
}

TEST(PhasedBeamBossTest, TheBaseFormSweepsOnceBelowEachLaterPhasesShareOfItsHealth)
{
    // The even phases 2, 4 and 6 wait for health below 0.5, 0.3 and 0.1. Crossing the limit starts
    // the sweep, state 9, and moves to the odd phase after it, which is what makes each sweep
    // happen once.
    const struct
    {
        int32_t Phase;
        float Fraction;
        bool Sweeps;
    } cases[] = {
        {2, 0.5f, false}, {2, 0.49f, true}, {4, 0.3f, false}, {4, 0.29f, true}, {6, 0.1f, false}, {6, 0.09f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.Phase << " at " << c.Fraction);
        RoutineWorld world(73);
        Entity_NPC* boss = Phased(world, 0);
        ASSERT_NE(boss, nullptr);
        SetPhasedFight(*boss, c.Phase, 50);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        boss->V2.X = boss->HitPoints;
        AI_Vemor(*boss);
        EXPECT_EQ(FightPhaseOf(*boss), c.Sweeps ? c.Phase + 1 : c.Phase);
        EXPECT_EQ(boss->State, c.Sweeps ? 9 : 3);
    }
}

TEST(PhasedBeamBossTest, RageAnswersWithUpToThreeShotsAndIsPaidForEach)
{
    // Rage must be above 10 to get an answer at all. The base form pays 10 for each shot, so 180
    // with three shots leaves 180 - 3 * 10 = 150; the second form pays 5, which leaves 165.
    const struct
    {
        int32_t Variant;
        float Rage;
        size_t Shots;
        float After;
    } cases[] = {
        {0, 10.0f, 0, 10.0f}, {0, 11.0f, 1, 1.0f}, {0, 101.0f, 2, 81.0f}, {0, 180.0f, 3, 150.0f}, {1, 180.0f, 3, 165.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(73);
        Entity_NPC* boss = Phased(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(7, 7);
        // The boss answers only at certain ages, so it is brought to a multiple of 20 first. Shots
        // fired on the way are removed, so that the count below belongs to the one call.
        StepPhasedToAge(world, *boss, 20);
        for (Entity* shot : world.Living(9))
            shot->Remove();
        SetPhasedFight(*boss, 0, 50);
        boss->State = 3;
        boss->HitPoints = boss->MaxHitPoints * 0.9f;
        boss->V2 = Vector2(boss->HitPoints, c.Rage);
        AI_Vemor(*boss);
        EXPECT_EQ(world.Living(9).size(), c.Shots) << c.Variant << " rage " << c.Rage;
        EXPECT_FLOAT_EQ(boss->V2.Y, c.After);
    }
}

TEST(PhasedBeamBossTest, RageNeverPassesTwoHundred)
{
    RoutineWorld world(74);
    Entity_NPC* boss = Phased(world, 0);
    ASSERT_NE(boss, nullptr);
    StepPhasedToAge(world, *boss, 20);
    // One more step takes the boss off the age at which it answers, so no shot is paid for and the
    // cap can be read exactly.
    world.Step();
    SetPhasedFight(*boss, 0, 50);
    boss->HitPoints = boss->MaxHitPoints * 0.8f;
    // The health last seen is the maximum while the present health is 0.8 of it, so the call sees
    // a fifth lost at once. That would lift the rage from 50 past the cap, and it must stop at
    // 200.
    boss->V2 = Vector2(boss->MaxHitPoints, 50.0f);
    AI_Vemor(*boss);
    EXPECT_FLOAT_EQ(boss->V2.Y, 200.0f);
}

TEST(PhasedBeamBossTest, InTheThirdPhaseTheIdleBossAnswersOnItsPeriodWithoutRage)
{
    // The second form answers about twice as often: every 12 frames of age against every 25.
    const struct
    {
        int32_t Variant;
        int32_t Period;
    } cases[] = {{0, 25}, {1, 12}};
    for (const auto& c : cases)
    {
        RoutineWorld world(75);
        Entity_NPC* boss = Phased(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(2, 7);
        StepPhasedToAge(world, *boss, c.Period);
        for (Entity* shot : world.Living(9))
            shot->Remove();
        SetPhasedFight(*boss, 2, 200);
        boss->State = 3;
        boss->HitPoints = boss->MaxHitPoints * 0.45f;
        // Rage is 0, so the shot can come only from the third phase's own rhythm.
        boss->V2 = Vector2(boss->HitPoints, 0.0f);
        AI_Vemor(*boss);
        EXPECT_EQ(world.Living(9).size(), 1u) << c.Variant;
        // Moves the age one frame past the multiple. The room's step may fire or change state, so
        // the shots are cleared and the idle state put back before the second call.
        world.Step();
        for (Entity* shot : world.Living(9))
            shot->Remove();
        boss->State = 3;
        AI_Vemor(*boss);
        EXPECT_TRUE(world.Living(9).empty()) << "not off its period";
    }
}

TEST(PhasedBeamBossTest, TheLightBeamsFallAwayFromThePlayer)
{
    RoutineWorld world(76);
    Entity_NPC* boss = Phased(world, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(7, 4);
    SetPhasedFight(*boss, 1, 200);
    boss->State = 3;
    boss->HitPoints = boss->MaxHitPoints * 0.6f;
    boss->V2 = Vector2(boss->HitPoints, 0.0f);
    boss->ProjectileCooldown = 1000;
    // The countdown of a beam shower already under way. With 10 frames left, beams fall on the
    // fifth and the tenth call, which are indexes 4 and 9 of the loop.
    boss->StateFrame = 10;
    // One falls on every fifth frame of the count, the last as it runs out.
    const size_t expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    // The room itself is not stepped, so the player stays put and the beams do not age while they
    // are counted.
    for (int frame = 0; frame < 10; ++frame)
    {
        AI_Vemor(*boss);
        EXPECT_EQ(world.Living(1000, 19).size(), expected[frame]) << "frame " << frame;
    }
    const auto beams = world.Living(1000, 19);
    EXPECT_EQ(beams.size(), 2u);
    for (const Entity* beam : beams)
        EXPECT_GT((beam->Position - world.Player().Position).Length(), 140.0f);
}

TEST(PhasedBeamBossTest, ItsOwnLightBeamsNeverHurtIt)
{
    RoutineWorld world(77);
    Entity_NPC* boss = Phased(world, 0);
    ASSERT_NE(boss, nullptr);
    // The beam is spawned with the boss as its parent, which makes it the boss's own.
    Entity* beam = world.GetFloor().Spawn(1000, 19, CellCentre(2, 2), Vector2(), boss, 0, 5);
    ASSERT_NE(beam, nullptr);
    boss->TakeDamage(8.0f, 0, EntityRef::FromEntity(beam), 0);
    boss->TakeDamage(3.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Vemor(*boss);
    // The entry from the beam stays in the queue with its amount set to 0 instead of being taken
    // out, so the count is still 2 and the player's hit keeps its place and its 3 points.
    ASSERT_EQ(boss->GetPendingDamageCount(), 2u);
    EXPECT_EQ(boss->GetPendingDamage()[0].Amount, 0.0f);
    EXPECT_EQ(boss->GetPendingDamage()[1].Amount, 3.0f);
}

// The ages of the attack at which its waves fire, by pattern, in the third phase.
TEST(PhasedBeamBossTest, TheWavePatternSetsTheWavesAndTheirSpacing)
{
    // Pattern 0 fires two waves three frames apart, with 20 shots in each. Patterns 29 and 27 fire
    // seven waves from 25 to 61, six frames apart, with fewer shots in each: 8 and 10.
    const struct
    {
        int32_t Pattern;
        std::vector<int32_t> Timers;
        size_t ShotsPerWave;
    } cases[] = {
        {0, {22, 25}, 20},
        {29, {25, 31, 37, 43, 49, 55, 61}, 8},
        {27, {25, 31, 37, 43, 49, 55, 61}, 10},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(78);
        Entity_NPC* boss = Phased(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->HitPoints = boss->MaxHitPoints * 0.45f;
        SetPhasedFight(*boss, 2, 0);
        boss->State = 8;
        boss->I1 = c.Pattern;
        std::vector<int32_t> timers;
        size_t seen = 0;
        for (int frame = 0; frame < 200 && boss->State == 8; ++frame)
        {
            // Read before the call, since the routine moves the timer on; the value kept is the
            // one the wave fired at.
            const int32_t timer = boss->I2 >> 16 & 0xff;
            // Rage is cleared on each frame so that no answering shot is counted as part of a
            // wave.
            boss->V2 = Vector2(boss->HitPoints, 0.0f);
            AI_Vemor(*boss);
            boss->GetSprite().Update();
            const size_t now = world.Living(9).size();
            // The room is not stepped, so earlier shots stay in the list and the growth of the
            // count is the size of the new wave.
            if (now > seen)
            {
                timers.push_back(timer);
                EXPECT_EQ(now - seen, c.ShotsPerWave) << "pattern " << c.Pattern;
            }
            seen = now;
        }
        EXPECT_EQ(timers, c.Timers) << "pattern " << c.Pattern;
        EXPECT_EQ(boss->State, 3);
    }
}

TEST(PhasedBeamBossTest, TheSweepHidesTheBossLaysLinesAndBringsItBackAwayFromThePlayer)
{
    CapturedLog log;
    RoutineWorld world(79);
    Entity_NPC* boss = Phased(world, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(7, 4);
    boss->HitPoints = boss->MaxHitPoints * 0.45f;
    SetPhasedFight(*boss, 3, 100);
    boss->State = 9;
    boss->I1 = 0;
    bool hidden = false;
    for (int frame = 0; frame < 400 && boss->State == 9; ++frame)
    {
        boss->V2 = Vector2(boss->HitPoints, 0.0f);
        AI_Vemor(*boss);
        boss->GetSprite().Update();
        // I1 also carries the stage of the sweep: from 1000 on the boss is away, invisible,
        // without collision and parked at the origin. The flag proves that the loop really went
        // through this stage.
        if (boss->I1 >= 1000)
        {
            hidden = true;
            EXPECT_FALSE(boss->Visible);
            EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
            EXPECT_EQ(boss->Position, Vector2());
        }
    }
    EXPECT_TRUE(hidden);
    EXPECT_GT(world.Living(1000, 19).size(), 10u) << "lines of beams fell";
    // The sweep does not return to idle but goes straight into the wave attack with pattern 27,
    // visible again and at least 100 units from the player.
    EXPECT_EQ(boss->State, 8);
    EXPECT_EQ(boss->I1, 27);
    EXPECT_TRUE(boss->Visible);
    EXPECT_GE((boss->Position - world.Player().Position).Length(), 100.0f);
    EXPECT_TRUE(log.Contains("Vemor teleport: "));
}

TEST(PhasedBeamBossTest, TheSecondFormTeleportsBesideAStillTarget)
{
    CapturedLog log;
    RoutineWorld world(80);
    // Starts far from the player, in another corner of the room, so that the teleport has a real
    // distance to cover.
    Entity_NPC* boss = Phased(world, 1, CellCentre(2, 2));
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(7, 4);
    world.Player().Velocity = Vector2();
    boss->HitPoints = boss->MaxHitPoints * 0.45f;
    SetPhasedFight(*boss, 2, 100);
    boss->State = 6;
    boss->I1 = 0;
    for (int frame = 0; frame < 200 && boss->State == 6; ++frame)
    {
        boss->V2 = Vector2(boss->HitPoints, 0.0f);
        AI_Vemor(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_EQ(boss->State, 3);
    const float distance = (boss->Position - world.Player().Position).Length();
    // The place is chosen beside the target but has to keep 150 units from it.
    EXPECT_GE(distance, 150.0f) << "never onto a player";
    int tries = 0;
    const std::string text = log.Text();
    const size_t at = text.find("??? teleport: ");
    ASSERT_NE(at, std::string::npos);
    // Reads the number of tries out of the log line; a result of 1 means that the one number was
    // found. The search for a free place must end within 20 tries.
    ASSERT_EQ(std::sscanf(text.c_str() + at, "??? teleport: %d tries", &tries), 1);
    EXPECT_GE(tries, 1);
    EXPECT_LE(tries, 20);
}

TEST(PhasedBeamBossTest, TheLastFormsDeathClearsTheShotsAndBringsTheDarkBoss)
{
    RoutineWorld world(81);
    Entity_NPC* boss = Phased(world, 2);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(7, 7);
    Entity_NPC::ProjectileParams params;
    // Gives the death something to clear: the assertion makes sure that six shots are in the room
    // first.
    boss->FireProjectiles(boss->Position, Vector2(5.0f, 6.0f), 9, params);
    ASSERT_EQ(world.Living(9).size(), 6u);
    world.Step();
    boss->HitPoints = 0.0f;
    boss->Die();
    // The routine has to run once after Die, because this is the call that removes the shots, sets
    // the maximum health to 0 and brings in the next boss.
    AI_Vemor(*boss);
    EXPECT_TRUE(world.Living(9).empty());
    EXPECT_EQ(boss->MaxHitPoints, 0.0f);
    const auto next = world.Living(407);
    ASSERT_EQ(next.size(), 1u);
    // Brought in 60 below the room's top, then kept by its own set-up no higher than 260.
    EXPECT_FLOAT_EQ(next[0]->Position.Y, 260.0f);
    EXPECT_FLOAT_EQ(next[0]->Position.X, world.Grid().GetCenterPos().X);
}

TEST(PhasedBeamBossTest, TheLastFormsDamageIsRateLimited)
{
    RoutineWorld world(82);
    // The forms share one room, so each boss is removed before the next is spawned. Only the last
    // form has a limit, of 20 seconds; 0 stands for none in the other two.
    for (const int32_t variant : {0, 1, 2})
    {
        Entity_NPC* boss = Phased(world, variant);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->DamageLimitSeconds, variant == 2 ? 20.0f : 0.0f) << variant;
        boss->Remove();
    }
}

} // namespace

// The second form's waves hold big shots, one in five by the draw, only in its first three
// patterns; later patterns are all glowing shots.
TEST(PhasedBeamBossTest, TheSecondFormsWavesHoldBigShotsOnlyInTheFirstThreePatterns)
{
    // Patterns 2 and 3 are the two sides of the limit, as patterns count from 0.
    const struct
    {
        int32_t Pattern;
        bool Big;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Pattern);
        RoutineWorld world(79);
        Entity_NPC* boss = Phased(world, 1);
        ASSERT_NE(boss, nullptr);
        SetPhasedFight(*boss, 0, 0);
        // The attack state is written in directly, so the waves come although the boss is at full
        // health, where it would not start one by itself.
        boss->State = 8;
        boss->I1 = c.Pattern;
        for (int frame = 0; frame < 200 && boss->State == 8; ++frame)
        {
            // Without rage no answering shots are fired, so the shots counted below come from the
            // waves.
            boss->V2 = Vector2(boss->HitPoints, 0.0f);
            AI_Vemor(*boss);
            boss->GetSprite().Update();
        }
        size_t big = 0;
        size_t glowing = 0;
        // Variant 4 is the glowing shot, and any other variant is counted as big. The conditional
        // picks which counter to raise.
        for (const Entity* shot : world.Living(9))
            (shot->Variant == 4 ? glowing : big) += 1;
        EXPECT_GT(glowing, 0u);
        EXPECT_EQ(big > 0, c.Big) << big << " big of " << big + glowing;
    }
}
