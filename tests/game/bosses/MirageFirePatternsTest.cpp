/*
 * Drives AI_Mirage_FirePatterns call by call and reads the outcome from the projectiles in the
 * room and from the NPC's eight-byte OwnAttackState. In that memory byte 0 is the pattern, byte 1
 * the volleys left, byte 2 the keep chance in percent, byte 3 the frame counter and byte 4 the
 * rotation. The pattern and the counter decide whether a call fires; once the volleys are used up,
 * the keep chance decides between the same pattern and another. The tests preset these bytes to
 * start right at the state they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/MirageParts.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace mirage_fire_patterns_test {

using ZIRK::Math::Vector2;
using Memory = std::array<uint8_t, 8>;

constexpr float kPi = std::numbers::pi_v<float>;
// The type that fires at the full rate; 65 is used beside it as a form that fires a quarter as
// often.
constexpr int32_t kOwnForm = 412;
// A keep chance that survives fifteen decisions: the pattern stays while a test counts volleys.
constexpr uint8_t kStays = 250;

// An NPC standing in for the boss: the routine reads only its type, position, sprite and memory.
Entity_NPC* Shooter(RoutineWorld& world, int32_t type, const Memory& memory)
{
    // Spawned as 65.0 and relabelled afterwards, so the entity is set up the same way whichever
    // type the routine then sees.
    Entity_NPC* npc = world.SpawnAwake(65, 0, CellCentre(7, 4));
    if (npc == nullptr)
        return nullptr;
    npc->Type = type;
    npc->OwnAttackState = memory;
    return npc;
}

// Collects the living entities of type 9; one that is not a projectile would become a null entry.
// Tests that index the result rely on older shots being listed first.
std::vector<Entity_Projectile*> Shots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// The frames (of the calls made) on which a volley was fired.
std::vector<int> FiringCalls(RoutineWorld& world, Entity_NPC& npc, int calls)
{
    // A call counts as firing when the number of living shots grows. Nothing updates or removes
    // shots between the calls, so earlier volleys stay in the count and only a new one can raise
    // it.
    std::vector<int> fired;
    for (int i = 0; i < calls; ++i)
    {
        const size_t before = Shots(world).size();
        AI_Mirage_FirePatterns(npc);
        if (Shots(world).size() > before)
            fired.push_back(i);
    }
    return fired;
}

// atan2 gives -pi to pi; negative results are moved up by a full turn so that they compare with
// angles counted from 0. The vector (0, -1) gives 1.5 pi instead of -0.5 pi.
float AngleOf(const Vector2& v)
{
    float a = std::atan2(v.Y, v.X);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// Pattern 2 comes every 5 frames in the own form and every 20 in another, so 21 calls hold five
// volleys or two. Each of its volleys is also a decision that takes 10 off the keep chance, which
// ends at 200 or 230.
TEST(MirageFirePatternsTest, InItsOwnFormTheBossFiresFourTimesAsOften)
{
    const struct
    {
        int32_t Type;
        std::vector<int> Fired;
    } cases[] = {
        {kOwnForm, {0, 5, 10, 15, 20}},
        {65, {0, 20}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(20);
        // Bytes 5 to 7 start at 9, so the zeros expected later in 5 and 7 must have been written
        // by the routine.
        Entity_NPC* npc = Shooter(world, c.Type, {2, 255, kStays, 0, 0, 9, 9, 9});
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(FiringCalls(world, *npc, 21), c.Fired) << c.Type;
        EXPECT_EQ(npc->OwnAttackState[0], 2) << c.Type;
        EXPECT_EQ(npc->OwnAttackState[2], kStays - 10 * c.Fired.size()) << c.Type;
        EXPECT_EQ(npc->OwnAttackState[3], 21) << c.Type;
        EXPECT_EQ(npc->OwnAttackState[5], 0);
        EXPECT_EQ(npc->OwnAttackState[7], 0);
        EXPECT_EQ(Shots(world).size(), 6u * c.Fired.size()) << c.Type;
    }
}

TEST(MirageFirePatternsTest, TheRingPatternsFireTheirCountSpeedAndFlags)
{
    RoutineWorld world(21);
    Entity_NPC* npc = Shooter(world, kOwnForm, {1, 255, kStays, 0, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    AI_Mirage_FirePatterns(*npc);
    const std::vector<Entity_Projectile*> shots = Shots(world);
    ASSERT_EQ(shots.size(), 8u);
    for (const Entity_Projectile* shot : shots)
    {
        EXPECT_NEAR(shot->Velocity.Length(), 4.0f, 1e-3f);
        EXPECT_TRUE(shot->HasFlag(ProjectileExplosive));
        EXPECT_FLOAT_EQ(shot->GetColor().Colorize[0], 2.0f);
        EXPECT_FLOAT_EQ(shot->GetColor().Colorize[1], 2.8f);
        EXPECT_FLOAT_EQ(shot->GetColor().Colorize[3], 1.0f);
        // The shooter's place is kept as the target position of every shot, whichever way it
        // flies.
        EXPECT_EQ(shot->TargetPosition, npc->Position);
    }
}

TEST(MirageFirePatternsTest, TheFirstPatternAlternatesColourAndCurveByVolley)
{
    RoutineWorld world(22);
    Entity_NPC* npc = Shooter(world, kOwnForm, {0, 255, kStays, 0, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    for (int volley = 0; volley < 4; ++volley)
    {
        const size_t before = Shots(world).size();
        // Pattern 0 fires every 18 frames and the counter starts at 0, so each block of 18 calls
        // holds exactly one volley.
        for (int i = 0; i < 18; ++i)
            AI_Mirage_FirePatterns(*npc);
        const std::vector<Entity_Projectile*> shots = Shots(world);
        ASSERT_EQ(shots.size(), before + 20) << volley;
        const bool even = volley % 2 == 0;
        // Shots are only added in this test, so those from index before onwards belong to the
        // current volley.
        for (size_t i = before; i < shots.size(); ++i)
        {
            EXPECT_FLOAT_EQ(shots[i]->GetColor().Colorize[0], even ? 3.0f : 2.0f) << volley;
            EXPECT_EQ(shots[i]->HasFlag(ProjectileCurveClockwise), even) << volley;
            EXPECT_EQ(shots[i]->HasFlag(ProjectileCurveCounterClockwise), !even) << volley;
            EXPECT_TRUE(shots[i]->HasFlag(ProjectileAccelerating));
            EXPECT_NEAR(shots[i]->Velocity.Length(), 2.5f, 1e-3f);
        }
    }
}

TEST(MirageFirePatternsTest, TheCrossPatternTurnsSixtyDegreesEveryTenFrames)
{
    RoutineWorld world(23);
    Entity_NPC* npc = Shooter(world, kOwnForm, {3, 255, kStays, 0, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    // The crosses follow a cycle of 25 frames, at 0, 10 and 20. The fourth, on call 25, already
    // opens the next cycle, which is why the turn below goes 0, 60, 120 and back to 0 degrees.
    EXPECT_EQ(FiringCalls(world, *npc, 26), (std::vector<int>{0, 10, 20, 25}));
    const std::vector<Entity_Projectile*> shots = Shots(world);
    ASSERT_EQ(shots.size(), 16u);
    for (int cross = 0; cross < 4; ++cross)
    {
        const float turn = static_cast<float>(cross % 3) * kPi / 3.0f;
        std::set<int> quarters;
        for (int k = 0; k < 4; ++k)
        {
            const Vector2& v = shots[static_cast<size_t>(cross * 4 + k)]->Velocity;
            EXPECT_NEAR(v.Length(), 4.0f, 1e-3f);
            float offset = AngleOf(v) - turn;
            // fmod keeps the sign of its dividend, so two full turns are added first; the offset
            // then lies between 0 and 2 pi.
            offset = std::fmod(offset + 4.0f * kPi, 2.0f * kPi);
            const float quarter = offset / (kPi / 2.0f);
            EXPECT_NEAR(quarter, std::round(quarter), 1e-3f) << cross << " " << k;
            // A shot just short of a full turn rounds to 4, which % 4 folds back to 0. Four
            // distinct quarters then show that no arm of the cross is doubled.
            quarters.insert(static_cast<int>(std::lround(quarter)) % 4);
        }
        EXPECT_EQ(quarters.size(), 4u) << "a cross of four: " << cross;
    }
}

TEST(MirageFirePatternsTest, TheRotationByteTurnsTheRingAndSteppingPatternsAdvanceIt)
{
    const struct
    {
        uint8_t Pattern;
        uint8_t Step;
    } cases[] = {{4, 3}, {5, 2}, {8, 4}, {9, 2}, {6, 0}, {1, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(24);
        // Counter 1: no pattern fires, so the rotation step alone changes the memory.
        Entity_NPC* npc = Shooter(world, kOwnForm, {c.Pattern, 255, kStays, 1, 254, 0, 0, 0});
        ASSERT_NE(npc, nullptr);
        AI_Mirage_FirePatterns(*npc);
        // Starting at 254 lets the byte wrap: pattern 4 adds 3, and 257 is stored as 1. Patterns
        // with a step of 0 keep 254.
        EXPECT_EQ(npc->OwnAttackState[4], static_cast<uint8_t>(254 + c.Step)) << int(c.Pattern);
        EXPECT_TRUE(Shots(world).empty()) << int(c.Pattern);
    }
    // The cross's first shot starts at the rotation's angle: 85 of 255 is a third of a turn.
    RoutineWorld world(25);
    Entity_NPC* npc = Shooter(world, kOwnForm, {3, 255, kStays, 0, 85, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    AI_Mirage_FirePatterns(*npc);
    const std::vector<Entity_Projectile*> shots = Shots(world);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_NEAR(AngleOf(shots[0]->Velocity), 2.0f * kPi / 3.0f, 1e-3f);
}

TEST(MirageFirePatternsTest, TheAimedFanFliesAtThePlayer)
{
    RoutineWorld world(26);
    Entity_NPC* npc = Shooter(world, kOwnForm, {10, 255, kStays, 0, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    // With the NPC at rest, the only direction in the scene is the one to the player.
    npc->Velocity = Vector2();
    world.Player().Position = npc->Position + Vector2(0.0f, 120.0f);
    AI_Mirage_FirePatterns(*npc);
    const std::vector<Entity_Projectile*> shots = Shots(world);
    ASSERT_EQ(shots.size(), 5u);
    // In a fan spread evenly about its middle the sideways parts cancel, so the sum points along
    // the aim. The player is 120 units along +Y, which makes that pi / 2.
    Vector2 sum;
    for (const Entity_Projectile* shot : shots)
        sum += shot->Velocity;
    EXPECT_NEAR(std::atan2(sum.Y, sum.X), kPi / 2.0f, 0.05f) << "the fan's middle points down at the player";
}

TEST(MirageFirePatternsTest, AfterItsVolleysAPatternStaysOnAFallingChanceOrChanges)
{
    // Volleys left 0 from a reset: the first volley already decides. Chance 0 always changes.
    RoutineWorld world(27);
    Entity_NPC* npc = Shooter(world, kOwnForm, {1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    AI_Mirage_FirePatterns(*npc);
    // The change must pick a different pattern out of 0 to 10, set the volley byte to 255, put the
    // keep chance at 30 and leave a rotation below 255.
    EXPECT_NE(npc->OwnAttackState[0], 1);
    EXPECT_LT(npc->OwnAttackState[0], 11);
    EXPECT_EQ(npc->OwnAttackState[1], 255);
    EXPECT_EQ(npc->OwnAttackState[2], 30);
    EXPECT_LT(npc->OwnAttackState[4], 255);

    // A seeded run: every decision keeps the pattern with 10 points less, or changes it and
    // goes back to 30.
    std::vector<int> chances;
    npc->OwnAttackState = {1, 255, 30, 0, 0, 0, 0, 0};
    for (int call = 0; call < 2000; ++call)
    {
        const Memory before = npc->OwnAttackState;
        AI_Mirage_FirePatterns(*npc);
        // Removed after every call so that 2000 calls do not pile shots up in the room.
        for (Entity_Projectile* shot : Shots(world))
            shot->Remove();
        const Memory& after = npc->OwnAttackState;
        // A call without a decision leaves both bytes alone. A change that goes from 30 to 30
        // still shows in byte 0, because the new pattern differs from the old one.
        if (after[2] == before[2] && after[0] == before[0])
            continue;
        // Repeated keeping takes the chance from 30 to 20, 10 and 0, and at 0 the pattern has to
        // change.
        if (after[0] == before[0])
            EXPECT_EQ(after[2], before[2] - 10) << call;
        else
            EXPECT_EQ(after[2], 30) << call;
        chances.push_back(after[2]);
    }
    // Without this the loop could pass having checked nothing. The 20 searched for next can only
    // come from 30 - 10, so it proves that the keeping branch ran.
    EXPECT_GT(chances.size(), 20u);
    EXPECT_NE(std::find(chances.begin(), chances.end(), 20), chances.end()) << "some pattern survived once";
}

TEST(MirageFirePatternsTest, TheFirstCallAfterAResetPicksAPatternPinnedBySeed)
{
    RoutineWorld world(28);
    // 255 in byte 0 is outside the eleven patterns and makes the call draw one. The replay
    // compares with the generator's very first draw, so the pick has to come before any other use
    // of it.
    Entity_NPC* npc = Shooter(world, 65, {255, 255, 0, 1, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    SeedRandom(7);
    AI_Mirage_FirePatterns(*npc);
    std::mt19937 replay(7);
    EXPECT_EQ(npc->OwnAttackState[0], replay() % 11);
    EXPECT_EQ(npc->OwnAttackState[3], 2);
}

TEST(MirageFirePatternsTest, TheFrameCounterWrapsSoAPeriodThatMissesTwoFiftySixFiresEarly)
{
    RoutineWorld world(29);
    // The byte runs 252, 253, 254, 255, 0, so calls 0 and 4 fire although 18 frames otherwise lie
    // between two volleys. Six calls leave it at 2.
    Entity_NPC* npc = Shooter(world, kOwnForm, {0, 255, kStays, 252, 0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    // 252 is a multiple of 18; after the wrap 0 is one again, four frames later.
    EXPECT_EQ(FiringCalls(world, *npc, 6), (std::vector<int>{0, 4}));
    EXPECT_EQ(npc->OwnAttackState[3], 2);
}

TEST(MirageFirePatternsTest, EveryPatternFiresItsRowOfTheTable)
{
    // A Speed of 0 means that the speed is not checked, and a Flag of -1 that none of the bits in
    // patternBits may be set. NextFire is the call that brings the second volley, Volleys the
    // number of the volley at which the keep chance first changes.
    const struct
    {
        uint8_t Pattern;
        size_t FirstShots;
        float Speed;
        int NextFire;
        int Volleys;
        float Red, Green;
        int Flag;
    } cases[] = {
        {0, 20, 2.5f, 18, 2, 3.0f, 3.0f, ProjectileAccelerating},
        {1, 8, 4.0f, 25, 1, 2.0f, 2.8f, ProjectileExplosive},
        {2, 6, 4.5f, 5, 1, 2.6f, 2.6f, ProjectileZigzagWide},
        {3, 4, 4.0f, 10, 3, 3.4f, 3.4f, -1},
        {4, 20, 5.0f, 20, 4, 2.4f, 2.4f, ProjectileWiggle},
        {5, 10, 3.0f, 20, 2, 2.2f, 2.2f, ProjectileGrowingWiggle},
        {6, 14, 5.0f, 25, 2, 3.8f, 3.8f, ProjectileSpiralClockwise},
        {7, 14, 5.0f, 25, 2, 4.0f, 4.0f, ProjectileSpiralCounterClockwise},
        {8, 10, 4.0f, 10, 3, 2.6f, 2.6f, ProjectilePulseAlongPath},
        {9, 14, 4.0f, 5, 1, 2.6f, 2.6f, -1},
        {10, 5, 0.0f, 18, 4, 3.6f, 3.6f, -1},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(30);
        Entity_NPC* npc = Shooter(world, kOwnForm, {c.Pattern, 255, kStays, 0, 0, 0, 0, 0});
        ASSERT_NE(npc, nullptr);
        npc->Velocity = Vector2();
        world.Player().Position = npc->Position + Vector2(100.0f, 0.0f);
        AI_Mirage_FirePatterns(*npc);
        const std::vector<Entity_Projectile*> shots = Shots(world);
        ASSERT_EQ(shots.size(), c.FirstShots) << int(c.Pattern);
        uint64_t flags = 0;
        for (const Entity_Projectile* shot : shots)
        {
            if (c.Speed > 0.0f)
            {
                EXPECT_NEAR(shot->Velocity.Length(), c.Speed, 1e-3f) << int(c.Pattern);
            }
            EXPECT_FLOAT_EQ(shot->GetColor().Colorize[0], c.Red) << int(c.Pattern);
            EXPECT_FLOAT_EQ(shot->GetColor().Colorize[1], c.Green) << int(c.Pattern);
            flags |= shot->ProjectileFlags;
        }
        // Only these bits are compared. Others may be set as well, such as the curve flag that
        // pattern 0 carries.
        const uint64_t patternBits = ProjectileFlag(ProjectileAccelerating) | ProjectileFlag(ProjectileExplosive) |
                                     ProjectileFlag(ProjectileZigzagWide) | ProjectileFlag(ProjectileWiggle) |
                                     ProjectileFlag(ProjectileGrowingWiggle) |
                                     ProjectileFlag(ProjectileSpiralClockwise) |
                                     ProjectileFlag(ProjectileSpiralCounterClockwise) |
                                     ProjectileFlag(ProjectilePulseAlongPath);
        // -1 is sorted out before the cast, so it never reaches ProjectileFlag as a flag number.
        const uint64_t wanted = c.Flag < 0 ? 0 : ProjectileFlag(static_cast<eProjectileFlag>(c.Flag));
        EXPECT_EQ(flags & patternBits, wanted) << int(c.Pattern);

        // The next volley's frame, and the volley on which the keep chance is first drawn.
        int firing = 1;
        // The first volley was fired above, so a pattern with a single volley has already decided:
        // its chance has gone from 250 to 240.
        int decidedAt = npc->OwnAttackState[2] != kStays ? 1 : 0;
        int next = 0;
        // 0 stands for not seen yet in both variables. The limit on the calls ends the loop even
        // if an event never comes, and the checks below then report the 0.
        for (int call = 1; call < 100 && (next == 0 || decidedAt == 0); ++call)
        {
            const size_t before = Shots(world).size();
            AI_Mirage_FirePatterns(*npc);
            if (Shots(world).size() == before)
                continue;
            ++firing;
            if (next == 0)
                next = call;
            // firing already includes this call's volley, so the result counts from 1.
            if (decidedAt == 0 && npc->OwnAttackState[2] != kStays)
                decidedAt = firing;
        }
        EXPECT_EQ(next, c.NextFire) << int(c.Pattern);
        EXPECT_EQ(decidedAt, c.Volleys) << int(c.Pattern);
        EXPECT_EQ(npc->OwnAttackState[0], c.Pattern) << "a keep chance above 100 keeps the pattern";
    }
}

} // namespace mirage_fire_patterns_test
