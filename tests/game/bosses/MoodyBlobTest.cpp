/*
 * Drives the type 402 boss and the type 295 mine by calling their routines directly in a seeded
 * RoutineWorld, then checks state, health and spawned entities. Tests set the boss's state and the
 * counters packed into I1 and I2, run one or more frames and read them back. In I1, byte 0 counts
 * answered 2 % steps, byte 1 answered 10 % bands, byte 2 marks a move under way and byte 3 holds
 * wanted shots. In I2, byte 0 is the armed burst and byte 2 the last attack. Each world has a
 * fixed seed, so random choices repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// Gives the boss 500 health so that thresholds are round numbers: a 2 % step is 10 points and a 10
// % band is 50. Velocity is cleared so that no drift from the spawn enters the checks. A failed
// spawn comes back as null, which callers must assert on.
Entity_NPC* MoodyBlobAt(RoutineWorld& world, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(402, 0, at, subtype);
    if (boss != nullptr)
    {
        boss->Velocity = Vector2();
        boss->MaxHitPoints = 500.0f;
        boss->HitPoints = 500.0f;
    }
    return boss;
}

// Byte 0 is the lowest. The cast to unsigned keeps the shift from dragging in sign bits: for a
// word of -1, index 3 gives 255. The index must be 0 to 3.
uint32_t BlobByte(int32_t word, int index)
{
    return (static_cast<uint32_t>(word) >> (8 * index)) & 0xffu;
}

// Clears one byte and puts the value in its place, leaving the other three alone, so calls can be
// nested to set several counters. The value is not masked and must be at most 255, or it spills
// into the bytes above.
int32_t WithBlobByte(int32_t word, int index, uint32_t value)
{
    const uint32_t mask = 0xffu << (8 * index);
    return static_cast<int32_t>((static_cast<uint32_t>(word) & ~mask) | (value << (8 * index)));
}

// Returns the number of routine calls made, counting the one that left the state. A result equal
// to the limit can also mean that the state was never left, so tests check the state afterwards.
int RunBlobWhile(Entity_NPC& boss, int32_t state, int most)
{
    int frames = 0;
    while (boss.State == state && frames < most)
    {
        AI_Type402(boss);
        // The sprite advances along with the routine because states such as the dash wait for
        // animation events; without this they would stay on one frame until the limit.
        boss.GetSprite().Update();
        ++frames;
    }
    return frames;
}

TEST(MoodyBlobTest, SetUpArmsNoBurstAndRemembersNoAttack)
{
    RoutineWorld world(1);
    Entity_NPC* boss = world.SpawnNpc(402, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    // State 0 makes the single call below run the setup, which must end in state 3. An unarmed
    // burst reads 255, while an armed one is below 12.
    boss->State = 0;
    AI_Type402(*boss);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(BlobByte(boss->I2, 0), 255u);
    EXPECT_EQ(BlobByte(boss->I2, 2), 3u);
    EXPECT_EQ(boss->RenderZOffset, 2000);
}

// Every 2 % step of lost health sheds minions: five at a time while nearly unhurt, else one.
TEST(MoodyBlobTest, EachTwoPercentStepShedsMinionsByHowHurtItIs)
{
    const struct
    {
        int32_t SubType;
        float Fraction;
        int PresentBefore;
        size_t Shed;
        // At 500 health, 0.98 is 490 and lies exactly on the first step, while 0.981 is 490.5 and
        // just misses it. At 0.96 two steps are passed, yet one call answers only one. The last
        // four cases show the ceilings: 12 blobs present leave room for 3 of the 5, 15 leave room
        // for none, and the dark form stops at 3 worms.
        int32_t Type;
    } cases[] = {
        {0, 0.98f, 0, 5, 217}, {0, 0.981f, 0, 0, 217}, {0, 0.96f, 0, 5, 217}, {0, 0.95f, 0, 1, 217},
        {0, 0.98f, 12, 3, 217}, {0, 0.98f, 15, 0, 217}, {1, 0.98f, 0, 1, 23}, {1, 0.98f, 3, 0, 23},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(2);
        Entity_NPC* boss = MoodyBlobAt(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.PresentBefore; ++i)
            world.SpawnAwake(c.Type, 0, CellCentre(1 + i % 13, 1 + i / 13));
        boss->HitPoints = 500.0f * c.Fraction;
        AI_Type402(*boss);
        EXPECT_EQ(world.Living(c.Type).size(), c.PresentBefore + c.Shed)
            << c.SubType << " at " << c.Fraction << " with " << c.PresentBefore;
        // A step counts as answered even when the ceiling lets no minion out, as with 15 blobs
        // present. Otherwise it would stay pending and shed later, once some had died.
        EXPECT_EQ(BlobByte(boss->I1, 0), c.Shed > 0 || c.PresentBefore > 0 ? 1u : 0u) << c.Fraction;
        for (Entity* minion : world.Living(c.Type))
            EXPECT_FALSE(minion->HasEntityFlags(EntityFlag::Appearing));
        // The blobs it sheds are the orange ones; the worms the plain ones.
        const size_t placedOfShedLook = c.Type == 217 ? 0u : static_cast<size_t>(c.PresentBefore);
        // Placed minions have variant 0. Shed blobs have variant 2 and can be counted apart from
        // them, but shed worms also have variant 0, so the placed worms must be added to the
        // expected number.
        EXPECT_EQ(world.Living(c.Type, c.Type == 217 ? 2 : 0).size(), placedOfShedLook + c.Shed) << c.Fraction;
    }
}

TEST(MoodyBlobTest, AtAQuarterOfItsHealthItStartsDying)
{
    const struct
    {
        float Fraction;
        int32_t State;
    } cases[] = {{0.25f, 16}, {0.251f, 3}, {0.0f, 16}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        // Every 2 % and 10 % step already answered.
        boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 1, 9);
        // With 49 steps and 9 bands answered, the next of either lies at zero health, so neither
        // shedding nor an attack can hide the change to state 16.
        boss->HitPoints = 500.0f * c.Fraction;
        AI_Type402(*boss);
        EXPECT_EQ(boss->State, c.State) << c.Fraction;
        EXPECT_EQ(boss->GetEntityCollisionClass() == EntityCollisionClass::None, c.State == 16);
    }
}

TEST(MoodyBlobTest, ItDiesIntoTheGassySummonerWithAFifthOfItsHealth)
{
    RoutineWorld world(4);
    Entity_NPC* boss = MoodyBlobAt(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 16;
    // The same entity is turned into another type rather than replaced, so the pointer stays good
    // and the loop ends when its state becomes 0. A fifth of 500 gives the 100 health expected
    // below, and the health peak kept by the list must be cleared as well.
    RunBlobWhile(*boss, 16, 200);
    EXPECT_EQ(boss->Type, 261);
    EXPECT_EQ(boss->Variant, 1);
    EXPECT_EQ(boss->State, 0);
    EXPECT_FLOAT_EQ(boss->MaxHitPoints, 100.0f);
    EXPECT_FLOAT_EQ(boss->HitPoints, 100.0f);
    EXPECT_FALSE(boss->IsDead());
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_FLOAT_EQ(world.List().GetBossHealthPeak(), 0.0f);
}

TEST(MoodyBlobTest, TheDarkFormDiesIntoTwoSlidingBlobs)
{
    RoutineWorld world(5);
    Entity_NPC* boss = MoodyBlobAt(world, 1);
    ASSERT_NE(boss, nullptr);
    boss->State = 16;
    // Here the end is a death and not a change of state, so the loop watches IsDead instead of
    // using RunBlobWhile.
    for (int frame = 0; frame < 200 && !boss->IsDead(); ++frame)
    {
        AI_Type402(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_TRUE(boss->IsDead());
    const auto blobs = world.Living(220, 1);
    ASSERT_EQ(blobs.size(), 2u);
    // Only the sum is checked, so the order of the two blobs doesn't matter. With the boss at Y
    // 200, their Y values must add up to 410.
    EXPECT_FLOAT_EQ(blobs[0]->Position.Y + blobs[1]->Position.Y, 2.0f * boss->Position.Y + 10.0f);
}

// The idle face follows the health's place inside its 10 % band.
TEST(MoodyBlobTest, TheIdleFaceShowsTheMood)
{
    const struct
    {
        float HitPoints;
        // The band from 500 to 450 is split into thirds at about 483.3 and 466.7, and the cases
        // sit on both sides of each split. The lowest value, 451, stays above 450, so no band is
        // crossed and no attack replaces the idle face.
        const char* Face;
    } cases[] = {{500.0f, "Idle_Happy"}, {484.0f, "Idle_Happy"}, {483.0f, "Idle_Upset"}, {467.0f, "Idle_Upset"},
                 {466.0f, "Idle_Angry"}, {451.0f, "Idle_Angry"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        boss->I1 = WithBlobByte(boss->I1, 0, 49);
        boss->HitPoints = c.HitPoints;
        AI_Type402(*boss);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), std::string(c.Face)) << c.HitPoints;
    }
}

// A band crossed answers with an attack: a spin more often the more hurt (35 % at 449 of 500,
// 65 % at 150), half as often right after a spin; the spins seeds 1 to 100 give.
TEST(MoodyBlobTest, TheSpinChanceGrowsWithHurtAndHalvesAfterASpin)
{
    const struct
    {
        float HitPoints;
        uint32_t BandSteps;
        uint32_t LastAttack;
        // Six answered bands put the next one at 500 - 7 * 50 = 150, so the last two cases stand
        // exactly on it. Halving 65 % gives about 32 %, in line with the 32 spins. The counts are
        // exact: adding or reordering random draws in the routine can change them even if the
        // chance stays the same.
        int Spins;
    } cases[] = {{449.0f, 0, 8, 35}, {150.0f, 6, 8, 69}, {150.0f, 6, 10, 32}};
    for (const auto& c : cases)
    {
        int spins = 0;
        for (uint32_t seed = 1; seed <= 100; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = MoodyBlobAt(world);
            ASSERT_NE(boss, nullptr);
            boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 1, c.BandSteps);
            boss->I2 = WithBlobByte(boss->I2, 2, c.LastAttack);
            boss->HitPoints = c.HitPoints;
            boss->StateFrame = 31;
            AI_Type402(*boss);
            // The answer is either a spin, state 10, or a dash, state 8. It must use up one band
            // and be remembered as the last attack, since the next choice depends on that.
            ASSERT_TRUE(boss->State == 10 || boss->State == 8) << boss->State;
            EXPECT_EQ(BlobByte(boss->I1, 1), c.BandSteps + 1);
            EXPECT_EQ(BlobByte(boss->I2, 2), static_cast<uint32_t>(boss->State));
            spins += boss->State == 10 ? 1 : 0;
            if (boss->State == 10)
            {
                EXPECT_GE(BlobByte(boss->I2, 1), 3u);
                EXPECT_LE(BlobByte(boss->I2, 1), 12u);
            }
        }
        EXPECT_EQ(spins, c.Spins) << c.HitPoints << " after " << c.LastAttack;
    }
}

TEST(MoodyBlobTest, AHitWhileNearlyUnhurtMakesItFart)
{
    const struct
    {
        float HitPoints;
        int32_t State;
    } cases[] = {{476.0f, 9}, {475.0f, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        boss->I1 = WithBlobByte(boss->I1, 0, 49);
        boss->HitPoints = c.HitPoints;
        boss->StateFrame = 31;
        boss->TakeDamage(0.5f, 0, EntityRef::FromEntity(&world.Player()), 0);
        // A frame number on which the idle roam never starts.
        while (boss->IsFrame(30, boss->Index))
            world.Step();
        // Stepping the world above may use up the first hit and move the state's frame count, so
        // both are set again right before the call being tested.
        boss->StateFrame = 31;
        boss->TakeDamage(0.5f, 0, EntityRef::FromEntity(&world.Player()), 0);
        AI_Type402(*boss);
        EXPECT_EQ(boss->State, c.State) << c.HitPoints;
    }
}

TEST(MoodyBlobTest, TheFartHurtsPlayersCloserThan120)
{
    const struct
    {
        float Distance;
        bool Hurt;
    } cases[] = {{119.0f, true}, {121.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(8);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(c.Distance, 0.0f);
        // A cooldown left from earlier damage could swallow the hit, and the near case would then
        // fail for the wrong reason.
        world.Player().ResetDamageCooldown();
        boss->State = 9;
        RunBlobWhile(*boss, 9, 200);
        // The damage source is compared instead of the player's health, so the check doesn't
        // depend on how much the fart hurts.
        EXPECT_EQ(world.Player().LastDamageSource.GetEntity() == boss, c.Hurt) << c.Distance;
        EXPECT_EQ(boss->State, 3);
    }
}

TEST(MoodyBlobTest, TheFartSkipsEveryBandAlreadyPassed)
{
    RoutineWorld world(9);
    Entity_NPC* boss = MoodyBlobAt(world);
    ASSERT_NE(boss, nullptr);
    boss->I1 = WithBlobByte(boss->I1, 0, 49);
    boss->HitPoints = 275.0f;
    boss->State = 9;
    // A value other than zero shows that leaving the state really resets the frame count.
    boss->StateFrame = 5;
    RunBlobWhile(*boss, 9, 200);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->StateFrame, 0);
    // The bands down to 300 are passed; 250 is not.
    EXPECT_EQ(BlobByte(boss->I1, 1), 4u);
}

TEST(MoodyBlobTest, TheSpinShotWantsMoreShotsTheMoreHurt)
{
    const struct
    {
        float Fraction;
        uint32_t Least;
        // The range stays three wide and moves up as health falls. The last fraction is 130
        // health, just above the 125 at which the blob would start dying instead of spinning.
        uint32_t Most;
    } cases[] = {{1.0f, 3, 5}, {0.5f, 6, 8}, {0.26f, 7, 9}};
    for (const auto& c : cases)
    {
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = MoodyBlobAt(world);
            ASSERT_NE(boss, nullptr);
            boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 1, 9);
            boss->HitPoints = 500.0f * c.Fraction;
            boss->State = 10;
            AI_Type402(*boss);
            EXPECT_EQ(BlobByte(boss->I1, 2), 1u);
            EXPECT_GE(BlobByte(boss->I1, 3), c.Least) << c.Fraction;
            EXPECT_LE(BlobByte(boss->I1, 3), c.Most) << c.Fraction;
            // Anything below 12 means that a burst is armed, as opposed to the 255 that stands for
            // none.
            EXPECT_LT(BlobByte(boss->I2, 0), 12u);
        }
    }
}

TEST(MoodyBlobTest, ASpinAbsorbsTheMinionsItLandsOn)
{
    RoutineWorld world(10);
    Entity_NPC* boss = MoodyBlobAt(world);
    ASSERT_NE(boss, nullptr);
    boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 1, 9);
    boss->HitPoints = 300.0f;
    // The two minions stand on either side of the absorbing range, which grows with the boss's own
    // size.
    Entity_NPC* near = world.SpawnAwake(217, 2, boss->Position + Vector2(boss->Size * 1.05f, 0.0f));
    Entity_NPC* far = world.SpawnAwake(217, 2, boss->Position + Vector2(boss->Size * 1.2f, 0.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Read before the routine runs, because the minion is dead afterwards and its health may no
    // longer be what the boss gained.
    const float gained = near->HitPoints;
    boss->State = 10;
    boss->SetEntityCollisionClass(EntityCollisionClass::None);
    // Marks the spin as already under way, and the collision class is None as in mid-move, so this
    // call handles the landing. It must restore collision and leave a direction of length 1 in
    // TargetPosition.
    boss->I1 = WithBlobByte(boss->I1, 2, 1);
    AI_Type402(*boss);
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(far->IsDead());
    EXPECT_FLOAT_EQ(boss->HitPoints, 300.0f + gained);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_NEAR(boss->TargetPosition.Length(), 1.0f, 1e-4f);
}

TEST(MoodyBlobTest, ABlobWithNoHealthAtAllStaysFinite)
{
    RoutineWorld world(11);
    Entity_NPC* boss = MoodyBlobAt(world);
    ASSERT_NE(boss, nullptr);
    // Health as a share of its maximum would be 0 / 0 here, which is not a number and would spread
    // into speed and position if used unguarded.
    boss->MaxHitPoints = 0.0f;
    boss->HitPoints = 0.0f;
    for (int frame = 0; frame < 120; ++frame)
    {
        AI_Type402(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_TRUE(std::isfinite(boss->Position.X) && std::isfinite(boss->Velocity.X));
}

// The pulse mine: it waits until a player comes within 60 or 180 frames pass, then bursts.
TEST(MoodyBlobTest, APulseMineBurstsWhenAPlayerComesNearOrItsTimeRunsOut)
{
    const struct
    {
        float Distance;
        int PulsesAfter;
    } cases[] = {{59.0f, 1}, {61.0f, 181}, {300.0f, 181}};
    for (const auto& c : cases)
    {
        RoutineWorld world(12);
        Entity_NPC* mine = world.SpawnAwake(295, 0, CellCentre(7, 4));
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->HasEntityFlags(EntityFlag::StatusImmune));
        world.Player().Position = mine->Position + Vector2(c.Distance, 0.0f);
        int frames = 0;
        while (mine->State == 3 && frames < 400)
        {
            AI_Type295(*mine);
            ++frames;
        }
        EXPECT_EQ(frames, c.PulsesAfter) << c.Distance;
        EXPECT_EQ(mine->State, 8);
        // From here the sprite must advance too, since the burst plays out before the mine dies
        // and leaves its eight shots.
        for (int frame = 0; frame < 100 && !mine->IsDead(); ++frame)
        {
            AI_Type295(*mine);
            mine->GetSprite().Update();
        }
        EXPECT_TRUE(mine->IsDead());
        const auto shots = world.Living(9);
        EXPECT_EQ(shots.size(), 8u);
        for (Entity* shot : shots)
            EXPECT_EQ(shot->Variant, 5);
    }
}

TEST(MoodyBlobTest, APulseMineNearAPlayerSkipsToTheEndOfItsPulse)
{
    RoutineWorld world(13);
    Entity_NPC* mine = world.SpawnAwake(295, 0, CellCentre(7, 4));
    ASSERT_NE(mine, nullptr);
    world.Player().Position = mine->Position;
    AI_Type295(*mine);
    EXPECT_EQ(mine->GetSprite().MainAnimation.GetName(), "Pulse");
    // One call must jump the animation to frame 50 or later, so a player standing on the mine
    // doesn't have to wait for the whole pulse.
    EXPECT_GE(mine->GetSprite().GetFrame(), 50);
}

// The roams set out at once toward a random spot; the dash winds up, lunges at the player on its
// event and only then moves.
TEST(MoodyBlobTest, TheRoamsSetOutAtOnceAndTheDashWindsUpFirst)
{
    for (const int32_t state : {4, 11, 8})
    {
        RoutineWorld world(14);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        boss->I1 = WithBlobByte(boss->I1, 0, 49);
        world.Player().Position = boss->Position + Vector2(0.0f, 150.0f);
        boss->State = state;
        boss->StateFrame = 7;
        AI_Type402(*boss);
        if (state != 8)
        {
            EXPECT_EQ(BlobByte(boss->I1, 2), 1u) << state;
            EXPECT_EQ(boss->StateFrame, 0);
            EXPECT_EQ(world.CountSounds(420), 1u);
            // The roams are finished after one call; everything below concerns the dash only.
            continue;
        }
        EXPECT_EQ(BlobByte(boss->I1, 2), 0u);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "DashStart");
        EXPECT_EQ(boss->RenderZOffset, 1700);
        int frames = 0;
        while (BlobByte(boss->I1, 2) == 0 && frames < 100)
        {
            // Cleared before each call so that speed from an earlier frame can't build up during
            // the wind-up.
            boss->Velocity = Vector2();
            AI_Type402(*boss);
            boss->GetSprite().Update();
            ++frames;
        }
        EXPECT_EQ(BlobByte(boss->I1, 2), 1u);
        EXPECT_EQ(world.CountSounds(301), 1u) << "one lunge";
        EXPECT_EQ(BlobByte(boss->I2, 0), 255u) << "no burst armed as the dash begins";
    }
}

// The spinning roam runs 45 frames, the dash 90; then the blob farts or starts an attack anew.
TEST(MoodyBlobTest, EachMoveEndsAfterItsFrames)
{
    const struct
    {
        int32_t State;
        // One more than the length of the move: the count starts at 0, so the call that finds 45
        // or 90 is the 46th or 91st.
        int Frames;
    } cases[] = {{11, 46}, {8, 91}};
    for (const auto& c : cases)
    {
        RoutineWorld world(15);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 2, 1);
        boss->State = c.State;
        boss->StateFrame = 0;
        int frames = 0;
        // A dash may be followed by another dash, which leaves the state at 8. Byte 2 falls back
        // to 0 when a new attack begins, so watching it as well catches that case.
        while (boss->State == c.State && BlobByte(boss->I1, 2) == 1 && frames < 200)
        {
            AI_Type402(*boss);
            boss->GetSprite().Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.Frames) << c.State;
        EXPECT_TRUE(boss->State == 9 || boss->State == 10 || boss->State == 8) << boss->State;
        // A move may change the playback speed, and it must be back to normal for whatever
        // follows.
        EXPECT_FLOAT_EQ(boss->GetSprite().PlaybackSpeed, 1.0f);
    }
}

// From its forty-fifth frame the fast spin ends at once, the slow one only once its spin has come
// round to its first frame.
TEST(MoodyBlobTest, TheSlowRoamWaitsForItsSpinToComeRound)
{
    const struct
    {
        int32_t State;
        int32_t StateFrame;
        int32_t SpinFrame;
        bool Ends;
    } cases[] = {{4, 45, 0, true}, {4, 45, 3, false}, {4, 44, 0, false}, {11, 45, 3, true}, {11, 45, 0, true}, {11, 44, 3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(16);
        Entity_NPC* boss = MoodyBlobAt(world);
        ASSERT_NE(boss, nullptr);
        boss->I1 = WithBlobByte(WithBlobByte(boss->I1, 0, 49), 2, 1);
        boss->State = c.State;
        boss->StateFrame = c.StateFrame;
        boss->GetSprite().Play("Spinning", true);
        for (int32_t tick = 0; tick < c.SpinFrame; ++tick)
            boss->GetSprite().Update();
        // Confirms that one update moves the spin by one frame, without which the cases would not
        // test the frame they name.
        ASSERT_EQ(boss->GetSprite().GetFrame(), c.SpinFrame);
        AI_Type402(*boss);
        EXPECT_EQ(boss->State != c.State, c.Ends)
            << "state " << c.State << " at " << c.StateFrame << ", spin frame " << c.SpinFrame;
    }
}

} // namespace
