/*
 * Two layers of the wall boss are tested: the WallBoss functions that only work out numbers
 * (pattern rows, ring angles, flags, attack weights) and the routines that move the body, type 274
 * or 275, and its two hands. For the second layer Arena places all three in State 3, and a test
 * writes State, StateFrame and the step or phase byte to begin right at the part it wants. Body
 * and hands act on each other: a busy hand holds the body's attack clock, the end of its attack
 * resets that clock, and the body's hide or death carries the hands along. ArenaIntro adds the
 * animated backdrop that the entrance waits for, and the last test compares whole rooms by digest.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/WallBoss.h"
#include "entity/Entity_NPC.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace wall_boss_test {

using ZIRK::Math::Vector2;
using WallBoss::Pattern;

// The body past its appearance with both hands hovering, every routine stepped by hand.
struct Arena
{
    // Spawns the body and both hands and puts them in State 3, the idle state in which attacks are
    // chosen. A failed spawn leaves its pointer null, so a test has to assert on the ones it uses.
    explicit Arena(uint32_t seed) : World(seed)
    {
        Body = World.SpawnAwake(274, 0, CellCentre(7, 2));
        Left = World.SpawnAwake(274, 1, CellCentre(4, 4));
        Right = World.SpawnAwake(274, 2, CellCentre(10, 4));
        for (Entity_NPC* npc : {Body, Left, Right})
        {
            if (npc == nullptr)
                continue;
            npc->State = 3;
            npc->StateFrame = 0;
            npc->Visible = true;
            npc->SetInvincible(false);
        }
    }
    // One update of the body and the hands, with their sprites.
    void Step()
    {
        // The body goes first, so within one update the hands already see the state it has just
        // taken.
        for (Entity_NPC* npc : {Body, Left, Right})
        {
            // A test may remove one of the three during the fight, so a null pointer or an NPC
            // that is gone is passed over.
            if (npc == nullptr || !npc->Exists())
                continue;
            if (npc->Variant == 0)
                AI_Type274(*npc);
            else
                AI_Type274_Variants1Up(*npc);
            npc->GetSprite().Update();
        }
    }
    size_t Shots()
    {
        return World.Living(9).size();
    }

    // World owns the NPCs and is declared first, so it is built before the constructor body spawns
    // into it. The three pointers only borrow; a test that removes an NPC and then steps the room
    // should null its pointer.
    RoutineWorld World;
    Entity_NPC* Body = nullptr;
    Entity_NPC* Left = nullptr;
    Entity_NPC* Right = nullptr;
};

// Compares a row with the wanted one, but the per-stream arrays only up to the wanted number of
// streams, so unused slots may hold anything. The curves get a tighter tolerance because values as
// small as 0.002 would hide errors in a wider one.
void ExpectRow(const Pattern& row, const Pattern& want, const char* what)
{
    EXPECT_EQ(row.Period, want.Period) << what;
    EXPECT_EQ(row.Count, want.Count) << what;
    EXPECT_FLOAT_EQ(row.Speed, want.Speed) << what;
    EXPECT_EQ(row.Streams, want.Streams) << what;
    for (int i = 0; i < want.Streams; ++i)
    {
        EXPECT_EQ(row.Offsets[i], want.Offsets[i]) << what << " stream " << i;
        EXPECT_FLOAT_EQ(row.Steps[i], want.Steps[i]) << what << " stream " << i;
        EXPECT_NEAR(row.Curves[i], want.Curves[i], 1e-7f) << what << " stream " << i;
    }
    EXPECT_EQ(row.Wave, want.Wave) << what;
    EXPECT_EQ(row.Duration, want.Duration) << what;
}

TEST(WallBossTest, EveryPatternRowHasItsNumbersForEachForm)
{
    const struct
    {
        int32_t Number;
        bool Second;
        // Reads as period, shots per ring, speed, number of streams, then offset, step and curve
        // for each stream, then wave and duration. The first row thus fires rings of six at speed
        // 6 every 10 frames in two streams, the second 5 frames later, for a duration of 150.
        // Steps are in radians, and an empty curve list means zeros.
        WallBoss::Pattern Row;
    } cases[] = {
        {2, false, {10, 6, 6.0f, 2, {0, 5, 0}, {0.0209440f, 0.0104720f, 0}, {}, 60, 150}},
        {2, true, {12, 6, 9.0f, 2, {0, 6, 0}, {0.0209440f, 0.0104720f, 0}, {}, 60, 150}},
        {3, false, {8, 5, 6.0f, 2, {0, 4, 0}, {0.0157080f, -0.0157080f, 0}, {}, 60, 150}},
        {3, true, {10, 5, 9.0f, 2, {0, 5, 0}, {0.0157080f, -0.0157080f, 0}, {}, 60, 150}},
        {4, false, {2, 3, 6.0f, 1, {0, 0, 0}, {0.146608f, 0, 0}, {}, 60, 150}},
        {4, true, {2, 3, 9.0f, 1, {0, 0, 0}, {0.146608f, 0, 0}, {}, 60, 150}},
        {5, false, {2, 6, 12.0f, 1, {0, 0, 0}, {0.628319f, 0, 0}, {}, 60, 150}},
        {5, true, {4, 6, 14.4f, 1, {0, 0, 0}, {0.418879f, 0, 0}, {}, 60, 150}},
        {6, false, {2, 8, 9.0f, 1, {0, 0, 0}, {0.628319f, 0, 0}, {}, 90, 150}},
        {6, true, {4, 8, 10.8f, 1, {0, 0, 0}, {0.523599f, 0, 0}, {}, 90, 150}},
        {7, false, {2, 9, 8.0f, 1, {0, 0, 0}, {0.523599f, 0, 0}, {}, 120, 150}},
        {7, true, {4, 9, 9.6f, 1, {0, 0, 0}, {0.628319f, 0, 0}, {}, 120, 150}},
        {8, false, {2, 12, 7.0f, 1, {0, 0, 0}, {0.418879f, 0, 0}, {}, 120, 150}},
        {8, true, {4, 12, 8.4f, 1, {0, 0, 0}, {0.733038f, 0, 0}, {}, 120, 150}},
        {9, false, {20, 30, 8.0f, 3, {0, 3, 6}, {0.00230383f, 0.00230383f, 0.00230383f}, {}, 60, 150}},
        {9, true, {30, 20, 12.0f, 3, {0, 5, 10}, {0.00230383f, 0.00230383f, 0.00230383f}, {}, 60, 150}},
        {10, false, {30, 10, 4.0f, 1, {0, 0, 0}, {0.0125664f, 0, 0}, {}, 60, 150}},
        {10, true, {25, 10, 4.0f, 1, {0, 0, 0}, {0.0125664f, 0, 0}, {}, 60, 150}},
        {11, true, {20, 20, 3.0f, 2, {0, 10, 0}, {0.00104720f, 0.00104720f, 0}, {0.002f, 0.002f, 0}, 60, 240}},
        {12, true, {20, 14, 3.0f, 2, {0, 0, 0}, {-0.00523599f, 0.00523599f, 0}, {0.003f, 0.003f, 0}, 60, 240}},
        {13, true, {12, 20, 3.0f, 2, {0, 10, 0}, {-0.00209440f, -0.00209440f, 0}, {0.0035f, 0.0035f, 0}, 60, 240}},
        {14, true, {10, 10, 4.0f, 2, {0, 5, 0}, {0, 0, 0}, {0.0035f, 0.0035f, 0}, 60, 150}},
        {15, true, {6, 10, 7.0f, 2, {0, 3, 0}, {0, 0, 0}, {0.0035f, 0.0035f, 0}, 60, 240}},
        {16, true, {10, 8, 5.0f, 2, {0, 5, 0}, {0, 0, 0}, {0.0035f, 0.0035f, 0}, 60, 240}},
        {17, true, {2, 6, 8.0f, 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 60, 240}},
        {18, true, {12, 10, 3.0f, 1, {0, 0, 0}, {0.00628319f, 0, 0}, {}, 60, 150}},
        {19, true, {3, 6, 5.0f, 1, {0, 0, 0}, {0.502655f, 0, 0}, {}, 120, 240}},
        {20, true, {50, 25, 3.0f, 1, {0, 0, 0}, {0, 0, 0}, {}, 60, 150}},
        {21, true, {5, 3, 6.0f, 1, {0, 0, 0}, {0.0349031f, 0, 0}, {}, 60, 150}},
        {22, true, {5, 6, 9.0f, 1, {0, 0, 0}, {0.392699f, 0, 0}, {}, 120, 120}},
        {23, true, {20, 5, 9.0f, 2, {0, 10, 0}, {0, 0, 0}, {}, 120, 150}},
        {24, true, {2, 4, 5.0f, 1, {0, 0, 0}, {1.570796f, 0, 0}, {}, 61, 150}},
        {25, true, {36, 20, 5.0f, 2, {0, 18, 0}, {0.392699f, 0.392699f, 0}, {}, 36, 150}},
        {26, true, {10, 15, 5.0f, 1, {0, 0, 0}, {0, 0, 0}, {}, 60, 150}},
        {27, true, {5, 10, 5.0f, 1, {0, 0, 0}, {0, 0, 0}, {}, 150, 150}},
        // Outside the table: the defaults.
        {1, true, {10, 6, 6.0f, 1, {0, 0, 0}, {0, 0, 0}, {}, 60, 150}},
        {28, false, {10, 6, 6.0f, 1, {0, 0, 0}, {0, 0, 0}, {}, 60, 150}},
    };
    for (const auto& c : cases)
    {
        const std::string what = "pattern " + std::to_string(c.Number) + (c.Second ? " second form" : " first form");
        // The progress is 0 here, so the rows that change over time are checked at their start;
        // the next test follows them further.
        ExpectRow(WallBoss::PatternOf(c.Number, c.Second, 0.0f), c.Row, what.c_str());
    }
    // The rows 11 to 27 are the same for the first form.
    ExpectRow(WallBoss::PatternOf(13, false, 0.0f), WallBoss::PatternOf(13, true, 0.0f), "pattern 13 both forms");
}

// Patterns 15 to 17 change with the progress U, which runs from 0 to 1. The curve of 15 fits
// 0.0035 / (1 - 0.6 U): at 0.5 that is 0.0035 / 0.7 = 0.005. Pattern 16 swings between 0.0035 and
// -0.0035 and is back after half the run. Pattern 17 swings its curve once over the run and slows
// from 8 to 6.4 at both peaks. Pattern 14 is there as one that stays constant.
TEST(WallBossTest, TheChangingRowsFollowTheProgressOfThePattern)
{
    const struct
    {
        int32_t Pattern;
        float U;
        float Speed;
        float Curve;
    } cases[] = {
        {15, 0.0f, 7.0f, 0.0035f}, {15, 0.5f, 7.0f, 0.005f}, {15, 1.0f, 7.0f, 0.00875f},
        {16, 0.0f, 5.0f, 0.0035f}, {16, 0.25f, 5.0f, -0.0035f}, {16, 0.125f, 5.0f, 0.0f},
        {17, 0.0f, 8.0f, 0.0f}, {17, 0.25f, 6.4f, 0.007f}, {17, 0.5f, 8.0f, 0.0f}, {17, 0.75f, 6.4f, -0.007f},
        {14, 0.5f, 4.0f, 0.0035f},
    };
    for (const auto& c : cases)
    {
        const Pattern row = WallBoss::PatternOf(c.Pattern, true, c.U);
        EXPECT_NEAR(row.Speed, c.Speed, 1e-4f) << c.Pattern << " at " << c.U;
        EXPECT_NEAR(row.Curves[0], c.Curve, 1e-6f) << c.Pattern << " at " << c.U;
        // Pattern 17 has a single stream, yet its second curve is expected to be filled in as
        // well.
        EXPECT_NEAR(row.Curves[1], c.Curve, 1e-6f) << c.Pattern << " at " << c.U;
    }
}

// A stream fires when the frame has reached its offset and the rest is a multiple of the period.
// Stream 1 of pattern 2 has offset 5 and period 10, so it fires on 5 and 15 but not on 0. Stream 2
// of that row has offset 0 but lies beyond its two streams, so it stays silent.
TEST(WallBossTest, AStreamFiresOnItsOffsetAndEveryPeriodAfter)
{
    const Pattern two = WallBoss::PatternOf(2, false, 0.0f);
    const Pattern nine = WallBoss::PatternOf(9, true, 0.0f);
    const struct
    {
        const Pattern* Row;
        int32_t Stream;
        int32_t Frame;
        bool Fires;
    } cases[] = {
        {&two, 0, 0, true},   {&two, 0, 9, false},  {&two, 0, 10, true},  {&two, 0, 11, false},
        {&two, 1, 0, false},  {&two, 1, 4, false},  {&two, 1, 5, true},   {&two, 1, 6, false},
        {&two, 1, 15, true},  {&two, 2, 0, false},  {&nine, 1, 5, true},  {&nine, 1, 35, true},
        {&nine, 2, 10, true}, {&nine, 2, 40, true}, {&nine, 2, 20, false}, {&nine, 0, 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WallBoss::StreamFires(*c.Row, c.Stream, c.Frame), c.Fires) << c.Stream << " at " << c.Frame;
}

// The angle follows from the plain frame, without taking off the stream's offset: stream 1 of
// pattern 2 on frame 15 gives 15 x 0.010472 = 0.15708. In the triangle, pattern 5 on frame 45
// gives |45 - 30| x 0.628319 / 30 = 0.31416. In pattern 9 frame 39 still counts as 20, the last
// volley. For pattern 22 a ring of six has gaps of pi/3, so half a gap is pi/6, which is all that
// is left on frame 30 where the cosine is 0.
TEST(WallBossTest, EachPatternGroupTurnsItsRingsByItsRule)
{
    const float pi = 3.14159265f;
    const struct
    {
        int32_t Pattern;
        bool Second;
        int32_t Stream;
        int32_t Frame;
        bool Set;
        float Angle;
    } cases[] = {
        // Straight: frame x step.
        {2, false, 0, 10, true, 0.209440f},
        {2, false, 1, 15, true, 0.157080f},
        {3, false, 1, 4, true, -0.0628320f},
        {21, true, 0, 100, true, 3.49031f},
        // The triangle of patterns 5 to 8: |f mod P - P/2| x step / (P/2).
        {5, false, 0, 0, true, 0.628319f},
        {5, false, 0, 30, true, 0.0f},
        {5, false, 0, 45, true, 0.314160f},
        {5, false, 0, 60, true, 0.628319f},
        {8, true, 0, 120, true, 0.733038f},
        // Pattern 9 holds its angle between volleys.
        {9, false, 0, 20, true, 0.0460766f},
        {9, false, 0, 39, true, 0.0460766f},
        {9, false, 0, 40, true, 0.0921532f},
        // Cosines: 19, 24 and 25.
        {19, true, 0, 0, true, 0.502655f},
        {19, true, 0, 60, true, -0.502655f},
        {24, true, 0, 0, true, 1.570796f},
        {25, true, 1, 18, true, -0.392699f},
        // 22 and 23: the even streams half a gap further.
        {22, true, 0, 0, true, 0.392699f + pi / 6.0f},
        {22, true, 0, 30, true, pi / 6.0f},
        {23, true, 0, 0, true, pi / 5.0f},
        {23, true, 1, 60, true, 0.0f},
        // 26 and 27 keep the record's random angle.
        {26, true, 0, 10, false, 0.0f},
        {27, true, 0, 5, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        const Pattern row = WallBoss::PatternOf(c.Pattern, c.Second, 0.0f);
        // No case expects -99, so an angle that was reported as set but never written would show.
        float angle = -99.0f;
        EXPECT_EQ(WallBoss::RingAngle(c.Pattern, row, c.Stream, c.Frame, angle), c.Set) << c.Pattern;
        if (c.Set)
        {
            EXPECT_NEAR(angle, c.Angle, 1e-4f) << c.Pattern << " stream " << c.Stream << " frame " << c.Frame;
        }
    }
}

// The flags are single bits that add up. Pattern 14 joins the bit of pattern 18 with the
// per-stream bits of pattern 11: 0x400000 and 0x80000 make 0x480000 for stream 0, and 0x400000 and
// 0x40000 make 0x440000 for stream 1. Pattern 25 marks its first stream only.
TEST(WallBossTest, EachPatternMarksItsRingsWithItsFlags)
{
    const struct
    {
        int32_t Pattern;
        int32_t Stream;
        uint64_t Flags;
    } cases[] = {
        {2, 0, 0},          {9, 2, 0},          {10, 0, 0x10000},   {11, 0, 0x80000},   {11, 1, 0x40000},
        {14, 0, 0x480000},  {14, 1, 0x440000},  {17, 0, 0x80000},   {18, 0, 0x400000},  {20, 0, 0x400000},
        {21, 0, 0x800000},  {23, 1, 0x800000},  {24, 0, 0},         {25, 0, 0x200000},  {25, 1, 0},
        {26, 0, 0x200000},  {27, 0, 0x600000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WallBoss::RingFlags(c.Pattern, c.Stream), c.Flags) << c.Pattern << " stream " << c.Stream;
}

// Pattern 2 of the first form: two rings of six every 10 frames, the second 5 frames later, only
// the shots that go downward, at speed 6; the loop ends after the update with StateFrame 151.
TEST(WallBossTest, PatternTwoFiresItsTwoStreamsDownwardUntilItsDurationRunsOut)
{
    Arena arena(7);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    body.State = 9;
    // In State 9 the step byte names the pattern that runs. It stays at 2 until the duration is
    // over and then becomes 100.
    WallBoss::SetStep(body, 2);
    body.StateFrame = 0;
    std::vector<int32_t> firingFrames;
    int updates = 0;
    while (WallBoss::Step(body) == 2 && updates < 400)
    {
        // Read before the update because the routine moves the counter on; this is the frame the
        // update works with.
        const int32_t frame = body.StateFrame;
        const size_t before = arena.Shots();
        AI_Type274(body);
        ++updates;
        const auto shots = arena.World.Living(9);
        if (shots.size() > before)
            firingFrames.push_back(frame);
        // The shots get no updates of their own here, so the earlier ones stay alive and the
        // entries from the old count onwards are the new ones.
        for (size_t i = before; i < shots.size(); ++i)
        {
            const Vector2 v = shots[i]->Velocity;
            EXPECT_NEAR(v.Length(), 6.0f, 1e-3f);
            // Y grows downward, so a share above 0.2 means that the shot heads down and not almost
            // level along the wall.
            EXPECT_GT(v.Y / v.Length(), 0.2f) << "frame " << frame;
        }
    }
    EXPECT_EQ(updates, 152) << "StateFrame 0 to 151";
    EXPECT_EQ(WallBoss::Step(body), 100);
    ASSERT_FALSE(firingFrames.empty());
    for (int32_t frame : firingFrames)
        EXPECT_EQ(frame % 5, 0) << frame;
    EXPECT_EQ(firingFrames.front(), 0);
    EXPECT_EQ(firingFrames.back(), 150);
    // The two streams take turns every 5 frames, from 0 to 150, which makes 150 / 5 + 1 = 31
    // firing frames.
    EXPECT_EQ(firingFrames.size(), 31u);
}

// Each of the phases 0, 1 and 2 has one mark, at 0.8, 0.6 and 0.4 of full health, and crossing it
// sets the health to 0.75, 0.5 or 0.25. Standing exactly on 0.8 does not count. A heavy blow is
// partly given back: in phase 0 a fall to 700 of 1000 is raised to 750, so one hit cannot skip a
// hide. Phase 3 has no mark.
TEST(WallBossTest, AHealthMarkCrossedSnapsHealthAndStartsTheHide)
{
    const struct
    {
        int32_t Phase;
        float Fraction;
        bool Hides;
        float After;
    } cases[] = {
        {0, 0.81f, false, 0.81f}, {0, 0.8f, false, 0.8f}, {0, 0.79f, true, 0.75f}, {0, 0.7f, true, 0.75f},
        {1, 0.61f, false, 0.61f}, {1, 0.59f, true, 0.5f}, {1, 0.3f, true, 0.5f},   {2, 0.41f, false, 0.41f},
        {2, 0.39f, true, 0.25f},  {2, 0.1f, true, 0.25f},  {3, 0.05f, false, 0.05f},
    };
    for (const auto& c : cases)
    {
        Arena arena(11);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        body.MaxHitPoints = 1000.0f;
        body.HitPoints = c.Fraction * 1000.0f;
        // Byte 0 holds the phase, which decides the mark that applies.
        WallBoss::SetByte(body, 0, c.Phase);
        AI_Type274(body);
        EXPECT_EQ(body.State == 13, c.Hides) << c.Phase << " at " << c.Fraction;
        EXPECT_NEAR(body.HitPoints, c.After * 1000.0f, 1e-2f) << c.Phase << " at " << c.Fraction;
        if (c.Hides)
        {
            // Only the body has been updated, so it is the body that sends both hands into the
            // hide with it.
            EXPECT_EQ(arena.Left->State, 13);
            EXPECT_EQ(arena.Right->State, 13);
            EXPECT_EQ(arena.World.CountSounds(242), 1u);
            EXPECT_EQ(arena.World.CountSounds(243), 1u);
        }
    }
}

TEST(WallBossTest, TheSecondFormNeverHides)
{
    Arena arena(12);
    ASSERT_NE(arena.Body, nullptr);
    arena.Body->Morph(275, 0, 0, -1);
    // State is written after the change of type, so that the update begins in the idle state,
    // where the first form would check its marks.
    arena.Body->State = 3;
    // A tenth of full health lies under all three marks of the first form.
    arena.Body->HitPoints = 0.1f * arena.Body->MaxHitPoints;
    AI_Type274(*arena.Body);
    EXPECT_NE(arena.Body->State, 13);
}

TEST(WallBossTest, AKilledHandCostsTheBodyAHundredOnce)
{
    Arena arena(13);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    body.MaxHitPoints = body.HitPoints = 1000.0f;
    arena.Left->Die();
    AI_Type274_Variants1Up(*arena.Left);
    // The odd frame value marks a death that has already been charged. Without it each further
    // update of the dead hand would cost the body another hundred.
    EXPECT_EQ(arena.Left->StateFrame, -12345);
    AI_Type274_Variants1Up(*arena.Left);
    AI_Type274_Variants1Up(*arena.Left);
    // Health is read after a room step, and the two extra updates before it must not have added to
    // the loss: 1000 - 100 = 900.
    arena.World.Step();
    EXPECT_FLOAT_EQ(body.HitPoints, 900.0f);
}

TEST(WallBossTest, AMissingHandGrowsBackAfterThirtyCountsBesideTheBody)
{
    Arena arena(14);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    // With this much health the body stays far from its marks, so a hide cannot break into the
    // long wait.
    body.HitPoints = body.MaxHitPoints = 1.0e6f;
    arena.Right->Remove();
    // The pointer is dropped before the room steps, since the removed hand may not be there
    // afterwards.
    arena.Right = nullptr;
    int frames = 0;
    while (arena.World.Living(274, 2).empty() && frames < 1200)
    {
        // The body goes on attacking during these steps, so the player's health is refilled each
        // time to keep the fight running.
        arena.World.Player().HitPoints = arena.World.Player().MaxHitPoints;
        arena.World.Step();
        ++frames;
    }
    ASSERT_EQ(arena.World.Living(274, 2).size(), 1u);
    // One count is taken every 30 frames, so 30 counts need between 29 x 30 = 870 and 30 x 30 =
    // 900 steps, depending on where in the first thirty the hand went missing.
    EXPECT_GE(frames, 870);
    EXPECT_LE(frames, 900);
    EXPECT_GE(WallBoss::Byte(body, 3), 30);
}

// I2 names the last attack and AttackBefore the one before it, so repeats grow unlikely: after
// volleys their weight is 2, after two volleys in a row 0. The beam needs the target nearly below:
// at a sideways distance of 119 it weighs 70, at 120 nothing. At distance 350 the head smash and
// the summon gain while the single hand loses. Without hands both hand attacks weigh 0.
TEST(WallBossTest, TheWeightsOfTheChoiceFollowTheLastTwoAttacks)
{
    const struct
    {
        int32_t Last;
        int32_t Before;
        float Distance;
        float Dx;
        bool Hands;
        WallBoss::Weights Want;
    } cases[] = {
        // The first choice: no beam, volleys most likely.
        {-1, -1, 200.0f, 0.0f, true, {0, 175, 41, 20, 8, 15}},
        {9, -1, 200.0f, 0.0f, true, {20, 2, 41, 20, 8, 30}},
        {9, 9, 200.0f, 0.0f, true, {20, 0, 41, 20, 8, 30}},
        {8, -1, 350.0f, 50.0f, true, {4, 55, 21, 40, 12, 15}},
        {8, 8, 350.0f, 50.0f, true, {2, 55, 21, 40, 12, 15}},
        {7, -1, 100.0f, 119.0f, true, {70, 55, 41, 2, 8, 15}},
        {4096, -1, 100.0f, 120.0f, true, {0, 25, 41, 20, 8, 15}},
        {4097, 4097, 100.0f, 200.0f, true, {0, 25, 10, 20, 8, 15}},
        {4097, 4097, 100.0f, 200.0f, false, {0, 25, 0, 20, 8, 0}},
    };
    for (const auto& c : cases)
    {
        Arena arena(15);
        ASSERT_NE(arena.Body, nullptr);
        arena.Body->I2 = c.Last;
        WallBoss::SetAttackBefore(*arena.Body, c.Before);
        WallBoss::Found found;
        if (c.Hands)
        {
            found.Left = arena.Left;
            found.Right = arena.Right;
        }
        // Found is filled in by hand instead of by a search of the room. The 8 comes back
        // unchanged in the near rows and as 12 in the two rows at distance 350.
        found.SummonWeight = 8;
        const WallBoss::Weights w = WallBoss::AttackWeights(*arena.Body, found, c.Distance, c.Dx);
        EXPECT_EQ(w.Beam, c.Want.Beam) << c.Last << "/" << c.Before;
        EXPECT_EQ(w.Volleys, c.Want.Volleys) << c.Last << "/" << c.Before;
        EXPECT_EQ(w.OneHand, c.Want.OneHand) << c.Last << "/" << c.Before;
        EXPECT_EQ(w.HeadSmash, c.Want.HeadSmash) << c.Last << "/" << c.Before;
        EXPECT_EQ(w.Summon, c.Want.Summon) << c.Last << "/" << c.Before;
        EXPECT_EQ(w.BothHands, c.Want.BothHands) << c.Last << "/" << c.Before;
    }
}

TEST(WallBossTest, TheChoiceComesOnlyOnEveryThirtiethFrameOnceTheHandsAreBack)
{
    Arena arena(16);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    body.HitPoints = body.MaxHitPoints = 1.0e6f;
    body.StateFrame = 1;
    // A hand in any attack state counts as busy; once it is back in State 3 the clock moves again.
    arena.Right->State = 8;
    AI_Type274(body);
    EXPECT_EQ(body.StateFrame, 1) << "a busy hand holds the clock";
    arena.Right->State = 3;
    for (int i = 0; i < 28; ++i)
        AI_Type274(body);
    // From 1, 28 updates lead to 29, one short of the thirtieth frame. I2 is still -1, which means
    // that no attack has been chosen yet.
    EXPECT_EQ(body.StateFrame, 29);
    EXPECT_EQ(body.State, 3);
    EXPECT_EQ(body.I2, -1);
}

TEST(WallBossTest, TheFirstFormDiesIntoTheSecondAtFullHealth)
{
    Arena arena(17);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    // Phase 3 is the last one and has no health mark left, so the body can die without another
    // hide.
    WallBoss::SetByte(body, 0, 3);
    body.Die();
    AI_Type274(body);
    EXPECT_EQ(body.State, 16);
    // The routine takes back the death and plays State 16 instead; the hands are really killed,
    // since the second form fights without them.
    EXPECT_FALSE(body.IsDead());
    EXPECT_TRUE(arena.Left->IsDead());
    EXPECT_TRUE(arena.Right->IsDead());
    // The change comes when the dying animation has run, so the sprite is updated along with the
    // routine; the bound of 200 ends the loop should the type never change.
    for (int i = 0; i < 200 && body.Type == 274; ++i)
    {
        AI_Type274(body);
        body.GetSprite().Update();
    }
    ASSERT_EQ(body.Type, 275);
    EXPECT_EQ(body.Variant, 0);
    // The second form starts in State 2, the entrance state, at full health of its own and at a
    // fixed place whatever the first form's position was.
    EXPECT_EQ(body.State, 2);
    EXPECT_FLOAT_EQ(body.HitPoints, body.MaxHitPoints);
    EXPECT_GT(body.MaxHitPoints, 0.0f);
    EXPECT_NEAR(body.Position.X, 320.0f, 1e-3f);
    EXPECT_NEAR(body.Position.Y, 210.0f, 1e-3f);
}

// Steps the room until a kind stands; false when it never comes.
bool StepUntilStanding(Arena& arena, int32_t type)
{
    // A few steps are allowed because a removed enemy may still be counted for a moment, and the
    // hide goes on only when nothing else stands.
    for (int i = 0; i < 4 && arena.World.Living(type).empty(); ++i)
        arena.World.Step();
    return !arena.World.Living(type).empty();
}

void RemoveAll(Arena& arena, int32_t type)
{
    // Clears a whole kind at once, so that the next steps can find the room empty and bring the
    // following wave.
    for (Entity* e : arena.World.Living(type))
        e->Remove();
}

TEST(WallBossTest, APhaseZeroHideSpawnsItsTwoWavesOnlyWhenTheRoomIsEmpty)
{
    Arena arena(18);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    body.State = 13;
    // During the hide the step byte names the wave to come: 1 spawns kinds 63 and 64 and moves on
    // to 2, which spawns 65 and 66 and moves on to 3. In phase 0 there is nothing for 3, so it
    // leads to 10, the reveal.
    WallBoss::SetStep(body, 1);
    // One enemy of another kind is enough to hold the wave back. The two hands are not removed by
    // the test and do not count.
    Entity_NPC* other = arena.World.SpawnAwake(10, 0, CellCentre(2, 6));
    ASSERT_NE(other, nullptr);
    AI_Type274(body);
    EXPECT_TRUE(arena.World.Living(63).empty()) << "an enemy still stands";
    EXPECT_EQ(WallBoss::Step(body), 1);
    other->Remove();
    ASSERT_TRUE(StepUntilStanding(arena, 63));
    EXPECT_EQ(arena.World.Living(64).size(), 1u);
    EXPECT_EQ(WallBoss::Step(body), 2);
    RemoveAll(arena, 63);
    RemoveAll(arena, 64);
    ASSERT_TRUE(StepUntilStanding(arena, 65));
    EXPECT_EQ(arena.World.Living(66).size(), 1u);
    EXPECT_EQ(WallBoss::Step(body), 3);
    RemoveAll(arena, 65);
    RemoveAll(arena, 66);
    for (int i = 0; i < 4 && WallBoss::Step(body) != 10; ++i)
        arena.World.Step();
    EXPECT_EQ(WallBoss::Step(body), 10);
    EXPECT_TRUE(arena.World.Living(63).empty()) << "phase 0 has two waves";
}

TEST(WallBossTest, TheLeftHandOfAQuakeWaitsEighteenFramesAtItsSpot)
{
    Arena arena(19);
    ASSERT_NE(arena.Body, nullptr);
    arena.Body->HitPoints = arena.Body->MaxHitPoints = 1.0e6f;
    arena.Right->State = 9;
    arena.Right->StateFrame = 0;
    arena.Left->State = 9;
    // A negative frame is the delay. Eighteen updates bring it from -18 to 0, and the nineteenth
    // starts the animation, so the left hand strikes 18 frames after the right one.
    arena.Left->StateFrame = -18;
    for (int i = 0; i < 18; ++i)
    {
        AI_Type274_Variants1Up(*arena.Left);
        EXPECT_FALSE(arena.Left->GetSprite().IsPlaying("SmashQuake")) << i;
    }
    AI_Type274_Variants1Up(*arena.Left);
    EXPECT_TRUE(arena.Left->GetSprite().IsPlaying("SmashQuake"));
}

TEST(WallBossTest, AQuakeRunsItsAnimationThreeTimesAndSmashesEachTime)
{
    Arena arena(20);
    ASSERT_NE(arena.Body, nullptr);
    arena.Body->HitPoints = arena.Body->MaxHitPoints = 1.0e6f;
    // A value other than 0, so that the last check proves that the hand reset the body's clock;
    // the body itself is not updated in this loop.
    arena.Body->StateFrame = 77;
    arena.World.Player().Position = CellCentre(7, 7);
    arena.Right->State = 9;
    arena.Right->StateFrame = 0;
    int updates = 0;
    // The hand leaves State 9 by itself after its third run, and sound 52 is heard once in each.
    while (arena.Right->State == 9 && updates < 200)
    {
        AI_Type274_Variants1Up(*arena.Right);
        arena.Right->GetSprite().Update();
        ++updates;
    }
    EXPECT_EQ(updates, 60) << "three runs of 20 frames";
    EXPECT_EQ(arena.World.CountSounds(52), 3u);
    EXPECT_EQ(arena.Body->StateFrame, 0);
}

// At each start of "Idle" the first form blows its nose one time in ten, one in two once below half
// its health; the second form never does.
TEST(WallBossTest, TheNoseBlowComesOftenerBelowHalfHealthAndNeverInTheSecondForm)
{
    const struct
    {
        bool Second;
        float Fraction;
        int Least;
        int Most;
    } cases[] = {{false, 0.5f, 5, 40}, {false, 0.499f, 70, 130}, {true, 0.1f, 0, 0}};
    // Out of 200 starts a chance of one in ten gives about 20 blows and one in two about 100; the
    // limits leave room for chance on both sides. Exactly half health still uses the lower chance.
    for (const auto& c : cases)
    {
        Arena arena(45);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        if (c.Second)
            body.Morph(275, 0, 0, -1);
        body.State = 3;
        // Phase 3 has no mark. In an earlier phase a health of 0.499 would send the body into its
        // hide instead of letting it idle.
        WallBoss::SetByte(body, 0, 3);
        body.MaxHitPoints = 1000.0f;
        body.HitPoints = c.Fraction * 1000.0f;
        // A busy hand keeps the body from choosing, so that only the idle draws.
        arena.Right->State = 8;
        int blows = 0;
        for (int i = 0; i < 200; ++i)
        {
            // The animation is started afresh before each update, so each of the 200 updates is a
            // start of "Idle" and makes its own draw.
            body.GetSprite().Play("Idle", true);
            AI_Type274(body);
            blows += body.GetSprite().IsPlaying("NoseBlow") ? 1 : 0;
        }
        EXPECT_GE(blows, c.Least) << c.Fraction << (c.Second ? " second form" : "");
        EXPECT_LE(blows, c.Most) << c.Fraction << (c.Second ? " second form" : "");
    }
}

// Runs the body's attack state to its end, with the hands and sprites; the updates it took.
int RunUntilIdle(Arena& arena, int limit = 600)
{
    // The caller has to put the body into an attack state first, or the loop does not run and 0
    // comes back. A result equal to the limit means that the attack never ended.
    int updates = 0;
    while (arena.Body->State != 3 && updates < limit)
    {
        arena.Step();
        ++updates;
    }
    return updates;
}

// The reveal that ends a hide raises the phase by one and makes the body vulnerable again.
TEST(WallBossTest, TheRevealRaisesThePhaseByOne)
{
    for (const int32_t phase : {0, 2})
    {
        Arena arena(46);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        body.State = 13;
        WallBoss::SetByte(body, 0, phase);
        // Step 10 is where the waves leave off, so the hide goes straight to its reveal without
        // spawning anything.
        WallBoss::SetStep(body, 10);
        RunUntilIdle(arena);
        EXPECT_EQ(body.State, 3);
        // Phases 0 and 2 turn into 1 and 3, so the next health mark, or none, applies from here
        // on.
        EXPECT_EQ(WallBoss::Phase(body), phase + 1);
        EXPECT_FALSE(body.IsInvincible());
    }
}

// A hiding hand plays "Hide", then holds "Hiding" out of reach for as long as the body hides, and
// only once the body is out again plays "Reveal" and comes back into the fight.
TEST(WallBossTest, AHandStaysHiddenUntilTheBodyComesOut)
{
    Arena arena(47);
    ASSERT_NE(arena.Body, nullptr);
    ASSERT_NE(arena.Left, nullptr);
    Entity_NPC& body = *arena.Body;
    Entity_NPC& hand = *arena.Left;
    ANM2& sprite = hand.GetSprite();
    // Only the hand steps: the body stays in its hide as long as the test holds it there.
    const auto stepHand = [&hand, &sprite] {
        AI_Type274_Variants1Up(hand);
        sprite.Update();
    };
    // Both are put in the hide by hand, as the body would do on crossing a health mark; the hand
    // reads the body's state on each update to know when to come out.
    body.State = 13;
    hand.State = 13;
    hand.StateFrame = 0;
    for (int update = 0; update < 300 && !sprite.IsPlaying("Hiding"); ++update)
        stepHand();
    ASSERT_TRUE(sprite.IsPlaying("Hiding")) << "after its hide the hand waits hidden";
    // Two hundred further updates with the body held in its hide show that the hand waits for the
    // body and not for a timer of its own.
    for (int update = 0; update < 200; ++update)
        stepHand();
    EXPECT_TRUE(sprite.IsPlaying("Hiding"));
    EXPECT_EQ(hand.State, 13);
    EXPECT_TRUE(hand.IsInvincible());
    // Hidden, the hand can neither be hurt nor touched; both are undone only when the reveal has
    // run.
    EXPECT_EQ(hand.GetEntityCollisionClass(), EntityCollisionClass::None);

    body.State = 3;
    // One update sees the body out, the next plays the reveal.
    stepHand();
    stepHand();
    EXPECT_TRUE(sprite.IsPlaying("Reveal")) << "the hand comes out after the body";
    for (int update = 0; update < 300 && hand.State == 13; ++update)
        stepHand();
    EXPECT_EQ(hand.State, 3);
    EXPECT_FALSE(hand.IsInvincible());
    EXPECT_EQ(hand.GetEntityCollisionClass(), EntityCollisionClass::All);
}

// The end of a hand's smash starts the body's attack clock again from nought, so that its next
// choice waits a full thirty updates.
TEST(WallBossTest, AHandsSmashRestartsTheBodysAttackClock)
{
    Arena arena(48);
    ASSERT_NE(arena.Body, nullptr);
    ASSERT_NE(arena.Right, nullptr);
    Entity_NPC& body = *arena.Body;
    Entity_NPC& hand = *arena.Right;
    // The body is not updated here, so only the hand can turn this 17 into 0.
    body.StateFrame = 17;
    hand.State = 8;
    hand.StateFrame = 0;
    for (int update = 0; update < 300 && hand.State == 8; ++update)
    {
        AI_Type274_Variants1Up(hand);
        hand.GetSprite().Update();
    }
    ASSERT_EQ(hand.State, 3) << "the smash ends";
    EXPECT_EQ(body.StateFrame, 0);
}

// The bigger the step of the head smash, the fewer its shots: one burst of 50, 25 or 20.
TEST(WallBossTest, TheHeadSmashBurstsOnceWithTheCountOfItsStep)
{
    const struct
    {
        int32_t Step;
        size_t Shots;
    } cases[] = {{1, 50}, {3, 25}, {5, 20}};
    for (const auto& c : cases)
    {
        Arena arena(40);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        body.State = 7;
        WallBoss::SetStep(body, c.Step);
        const int updates = RunUntilIdle(arena);
        // Fewer updates than the limit of the helper means that the smash came to its own end.
        EXPECT_LT(updates, 600) << c.Step;
        // The step of the test moves only body and hands, so the shots of the burst are still
        // there to be counted when it is over.
        EXPECT_EQ(arena.Shots(), c.Shots) << "step " << c.Step;
        EXPECT_EQ(arena.World.CountSounds(52), 1u) << "step " << c.Step;
        EXPECT_EQ(body.StateFrame, 0);
    }
}

// The beam charges with its sound held, then one laser goes straight down for 40 frames, drawn in
// front of everything.
TEST(WallBossTest, TheChargeBeamFiresOneLaserStraightDown)
{
    Arena arena(41);
    ASSERT_NE(arena.Body, nullptr);
    Entity_NPC& body = *arena.Body;
    body.HitPoints = body.MaxHitPoints = 1.0e6f;
    body.State = 8;
    WallBoss::SetStep(body, 0);
    // The length of the charge is read from the animation, so the check still holds when the
    // animation gets longer or shorter.
    const AnimationData* charging = body.GetSprite().GetAnimationData("Charging");
    ASSERT_NE(charging, nullptr);
    Entity_Laser* beam = nullptr;
    int updates = 0;
    int firedOn = -1;
    while (body.State == 8 && updates < 600)
    {
        arena.Step();
        ++updates;
        // Keeps the first laser found; the count after the loop makes sure that there was no
        // second one.
        for (Entity* entity : arena.World.Living(7))
            beam = beam == nullptr ? dynamic_cast<Entity_Laser*>(entity) : beam;
        if (beam != nullptr && firedOn < 0)
            firedOn = updates;
    }
    EXPECT_GT(firedOn, charging->FrameNum) << "the laser comes after the whole charge";
    EXPECT_EQ(body.State, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(arena.World.Living(7).size(), 1u);
    EXPECT_FLOAT_EQ(beam->AngleDegrees, 90.0f);
    EXPECT_FLOAT_EQ(beam->DepthOffset, 10000.0f);
    // An upper bound, because the laser may have used up part of its time by the end of the
    // attack.
    EXPECT_LE(beam->Timeout, 40);
    EXPECT_GE(arena.World.CountSounds(240), 1u);
}

// The seed decides the summoned group: the four small crawlers, the lone chaser or a pair, all
// along the bottom of the room.
TEST(WallBossTest, TheSummonSpawnsTheGroupTheSeedDraws)
{
    const struct
    {
        uint32_t Seed;
        std::vector<int32_t> Types;
    } cases[] = {
        {50, {19, 19, 19, 19}},
        {51, {47}},
        {52, {49, 51}},
    };
    for (const auto& c : cases)
    {
        Arena arena(c.Seed);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        body.State = 14;
        RunUntilIdle(arena);
        std::vector<int32_t> types;
        for (Entity* entity : arena.World.List().GetRoomList())
        {
            // Types below 10, such as lasers (7) and projectiles (9), are left out, and so are the
            // boss and its hands, which leaves the summoned enemies. They are compared in list
            // order, so a pair has to come in the order of the table.
            if (entity->Exists() && entity->Type >= 10 && entity->Type < 1000 && entity->Type != 274)
            {
                types.push_back(entity->Type);
                EXPECT_GT(entity->Position.Y, 300.0f) << "seed " << c.Seed << " type " << entity->Type;
            }
        }
        EXPECT_EQ(types, c.Types) << "seed " << c.Seed;
        EXPECT_EQ(arena.World.CountSounds(243), 1u);
    }
}

// The seed pins the first choice on the thirtieth frame; a second form always opens its mouth at
// the start animation, skipping the charge.
TEST(WallBossTest, TheSeedPinsTheChoiceAndTheSecondFormAlwaysVolleys)
{
    const struct
    {
        uint32_t Seed;
        bool Second;
        // The state after the choice. The two hand attacks leave the body in State 3 and show only
        // in I2, as 4096 for both hands and 4097 for one, while the body's own attacks change
        // State.
        int32_t State;
        int32_t Code;
        int32_t Step;
    } cases[] = {
        // Both hands quake; one hand smashes; volleys start with the charge; the head smash of step 3.
        {60, false, 3, 4096, 0}, {61, false, 3, 4097, 0}, {63, false, 9, 9, 0}, {64, false, 7, 7, 3},
        // The second form on the same seeds: volleys from the start animation.
        {60, true, 9, 9, 1}, {61, true, 9, 9, 1},
    };
    for (const auto& c : cases)
    {
        Arena arena(c.Seed);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        if (c.Second)
        {
            for (Entity_NPC* hand : {arena.Left, arena.Right})
                hand->Remove();
            // The second form has no hands, so they are removed before the change of type and
            // their pointers dropped.
            arena.Left = arena.Right = nullptr;
            body.Morph(275, 0, 0, -1);
            body.State = 3;
        }
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        // Sets the clock right on the frame of choice, so a single update decides. The result
        // hangs on the seed, and an added random draw before the choice would shift the table.
        body.StateFrame = 30;
        AI_Type274(body);
        EXPECT_EQ(body.State, c.State) << "seed " << c.Seed;
        EXPECT_EQ(body.I2, c.Code) << "seed " << c.Seed;
        EXPECT_EQ(WallBoss::Step(body), c.Step) << "seed " << c.Seed;
        EXPECT_EQ(WallBoss::AttackBefore(body), -1) << "the first choice had none before";
    }
}

// The second form waits while more than five of its shots are near it.
TEST(WallBossTest, TheSecondFormHoldsItsChoiceWhileMoreThanFiveShotsAreNear)
{
    for (int shots : {5, 6})
    {
        Arena arena(42);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        for (Entity_NPC* hand : {arena.Left, arena.Right})
            hand->Remove();
        arena.World.Step();
        body.Morph(275, 0, 0, -1);
        body.State = 3;
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        body.StateFrame = 1;
        // The shots stand from 100 to at most 150 below the body, near enough to be counted, and
        // each gets its own seed.
        for (int i = 0; i < shots; ++i)
            arena.World.GetFloor().Spawn(9, 0, body.Position + Vector2(0.0f, 100.0f + 10.0f * i), Vector2(), &body, 0,
                                        700u + static_cast<uint32_t>(i));
        // One room step sorts the shots into their partition.
        arena.World.Step();
        ASSERT_EQ(arena.Shots(), static_cast<size_t>(shots));
        // The room step has run the body's routine as well, so State and clock are written again
        // before the update that is measured.
        body.State = 3;
        body.StateFrame = 1;
        AI_Type274(body);
        // With five shots the clock moves from 1 to 2; with six it stays at 1, and as long as it
        // stands still no attack can be chosen.
        EXPECT_EQ(body.StateFrame, shots <= 5 ? 2 : 1) << shots << " shots near";
    }
}

// Neither a hand removed in the middle of its smash nor the body removed in the middle of a quake
// leaves the others stuck or chasing what is gone.
TEST(WallBossTest, TheBodyAndItsHandsStandEachOtherRemovedMidAttack)
{
    {
        Arena arena(43);
        ASSERT_NE(arena.Body, nullptr);
        Entity_NPC& body = *arena.Body;
        body.HitPoints = body.MaxHitPoints = 1.0e6f;
        body.StateFrame = 5;
        arena.Right->State = 8;
        arena.Right->StateFrame = 0;
        for (int i = 0; i < 5; ++i)
            arena.World.Step();
        EXPECT_EQ(body.StateFrame, 5) << "held while the hand smashes";
        arena.Right->Remove();
        arena.Right = nullptr;
        for (int i = 0; i < 120; ++i)
        {
            arena.World.Player().HitPoints = arena.World.Player().MaxHitPoints;
            arena.World.Step();
        }
        // Either sign will do, because a choice may have set the clock back below 5 again; I2 then
        // no longer reads -1. The 120 steps leave time for several thirties.
        EXPECT_TRUE(body.StateFrame > 5 || body.I2 != -1) << "the body goes on choosing";
    }
    {
        Arena arena(44);
        ASSERT_NE(arena.Body, nullptr);
        arena.Right->State = 9;
        arena.Right->StateFrame = 0;
        arena.Left->State = 9;
        arena.Left->StateFrame = -18;
        // After ten steps the left hand is at about -8, still in its delay, so the body disappears
        // while one hand strikes and the other waits.
        for (int i = 0; i < 10; ++i)
            arena.World.Step();
        arena.Body->Remove();
        arena.Body = nullptr;
        for (int i = 0; i < 150; ++i)
        {
            arena.World.Player().HitPoints = arena.World.Player().MaxHitPoints;
            arena.World.Step();
        }
        for (Entity_NPC* hand : {arena.Left, arena.Right})
        {
            EXPECT_EQ(hand->State, 3) << "the quake ends without the body";
            // A hand takes its place from the body, so without one the position must not turn into
            // an invalid number that would spread through later steps.
            EXPECT_TRUE(std::isfinite(hand->Position.X) && std::isfinite(hand->Position.Y));
        }
    }
}

// The body in its arena with the moss backdrop, stepped by hand after the backdrop's tick, as the
// room steps them.
struct ArenaIntro
{
    explicit ArenaIntro(uint32_t seed) : World(seed)
    {
        // The backdrop is set before the body is spawned and updated, because the set-up decides
        // between waiting for the intro and showing the body at once by what it finds there.
        World.GetRoom().View().SetBackdropType(18, World.GetFloor().GetLevel());
        Backdrop = World.GetRoom().RoomBackdropSprite();
        Body = World.SpawnNpc(274, 0, CellCentre(7, 2));
        // Its first update runs the set-up.
        if (Body != nullptr)
            Body->Update();
    }
    void Step()
    {
        // The backdrop moves on after the body, so the body learns of a finished backdrop
        // animation only on the following update. Neither pointer is checked, so a test has to
        // assert on both before stepping.
        AI_Type274(*Body);
        Body->GetSprite().Update();
        Backdrop->Update();
    }
    int32_t Frames(const char* animation) const
    {
        const AnimationData* data = Backdrop->GetAnimationData(animation);
        // A missing animation gives -1, which no count of updates can equal.
        return data != nullptr ? data->FrameNum : -1;
    }

    RoutineWorld World;
    ANM2* Backdrop = nullptr;
    Entity_NPC* Body = nullptr;
};

// The arena's first look plays once and holds; the player coming above the wake line starts the
// intro, which holds the player still; when it has run the body shows itself, and only when its
// own entrance has run does it fight.
TEST(WallBossTest, TheBodyShowsItselfOnlyAfterTheArenaIntroHasRun)
{
    ArenaIntro arena(31);
    ASSERT_NE(arena.Backdrop, nullptr);
    ASSERT_NE(arena.Body, nullptr);
    for (const char* name : {"Idle1", "Intro", "Idle2"})
    {
        ASSERT_NE(arena.Backdrop->GetAnimationData(name), nullptr) << name;
        EXPECT_FALSE(arena.Backdrop->GetAnimationData(name)->Loop) << name << " must end for the boss to go on";
    }
    Entity_NPC& body = *arena.Body;
    Entity_Player& player = arena.World.Player();
    // The wake line lies at Y 540 and the player has to be above it, so 540 itself keeps the boss
    // waiting and 539 starts the intro.
    player.Position = Vector2(320.0f, 540.0f);
    ASSERT_TRUE(arena.Backdrop->IsPlaying("Idle1"));
    int updates = 0;
    while (!arena.Backdrop->IsFinished("Idle1") && updates < 1000)
    {
        arena.Step();
        ++updates;
        EXPECT_EQ(body.State, 2);
        EXPECT_FALSE(body.Visible);
        EXPECT_TRUE(body.IsInvincible());
    }
    EXPECT_EQ(updates, arena.Frames("Idle1"));
    // On the wake line itself the boss keeps waiting.
    for (int i = 0; i < 30; ++i)
        arena.Step();
    EXPECT_FALSE(arena.Backdrop->IsPlaying("Intro"));
    EXPECT_FALSE(body.Visible);
    EXPECT_EQ(arena.World.CountSounds(238), 0u);

    player.Position.Y = 539.0f;
    arena.Step();
    EXPECT_TRUE(arena.Backdrop->IsPlaying("Intro"));
    EXPECT_EQ(arena.World.CountSounds(238), 1u);
    // Starts at 1 because the update that began the intro has already been made.
    int introUpdates = 1;
    while (!body.Visible && introUpdates < 1000)
    {
        arena.Step();
        ++introUpdates;
        // Checked only while the body is hidden, since the update that shows it also gives the
        // controls back.
        if (!body.Visible)
        {
            EXPECT_FALSE(player.ControlsEnabled) << "held during the intro, update " << introUpdates;
        }
    }
    // After as many updates as the intro has frames the backdrop is finished, but the body has
    // already run in that update and sees it on the next one, hence the 1.
    EXPECT_EQ(introUpdates, arena.Frames("Intro") + 1) << "the body shows on the update after the intro ends";
    EXPECT_TRUE(player.ControlsEnabled);
    EXPECT_TRUE(arena.Backdrop->IsPlaying("Idle2"));
    EXPECT_TRUE(body.GetSprite().IsPlaying("Appear"));
    EXPECT_EQ(arena.World.CountSounds(241), 1u);
    EXPECT_EQ(arena.World.CountSounds(238), 1u);
    EXPECT_EQ(body.State, 2);
    EXPECT_TRUE(body.IsInvincible());

    const AnimationData* appear = body.GetSprite().GetAnimationData("Appear");
    ASSERT_NE(appear, nullptr);
    int appearUpdates = 0;
    while (body.State == 2 && appearUpdates < 1000)
    {
        arena.Step();
        ++appearUpdates;
    }
    // No extra update here: the sprite had already taken its first step in the update that showed
    // the body, so the count is exactly the number of frames.
    EXPECT_EQ(appearUpdates, appear->FrameNum);
    EXPECT_EQ(body.State, 3);
    EXPECT_FALSE(body.IsInvincible());
    EXPECT_EQ(arena.World.CountSounds(241), 1u) << "shown once";
}

// A room drawn from a picture has no intro to wait for: the body shows itself at once.
TEST(WallBossTest, WithoutTheArenaBackdropTheBodyShowsItselfOnItsFirstUpdate)
{
    RoutineWorld world(32);
    ASSERT_EQ(world.GetRoom().RoomBackdropSprite(), nullptr);
    Entity_NPC* body = world.SpawnNpc(274, 0, CellCentre(7, 2));
    ASSERT_NE(body, nullptr);
    body->Update();
    EXPECT_TRUE(body->Visible);
    EXPECT_EQ(body->State, 2);
    EXPECT_TRUE(body->GetSprite().IsPlaying("Appear"));
    EXPECT_EQ(world.CountSounds(241), 1u);
    // A second update in the same entrance state must not start the entrance and its sound again.
    AI_Type274(*body);
    EXPECT_EQ(world.CountSounds(241), 1u) << "shown once";
}

TEST(WallBossTest, ARoomOfTheBossAndItsHandsGivesOneDigestAfter600Steps)
{
    // Both forms stand in one room, with the two hands, so 600 steps run through both routines and
    // what they spawn.
    const std::initializer_list<PlacedKind> room = {
        {274, 0, 0, {320.0f, 200.0f}}, {274, 1, 0, {200.0f, 300.0f}}, {274, 2, 0, {440.0f, 300.0f}},
        {275, 0, 0, {320.0f, 300.0f}}};
    const uint64_t first = RoomDigest(room, 41, 600);
    // The same seed has to give the same digest again, so nothing in the routines may depend on
    // the clock, on addresses or on state left over from the first run.
    EXPECT_EQ(RoomDigest(room, 41, 600), first);
    EXPECT_NE(RoomDigest(room, 42, 600), first) << "the seed decides the room";
}

} // namespace wall_boss_test
