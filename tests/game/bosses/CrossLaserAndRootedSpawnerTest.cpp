/*
 * Pins the frame-by-frame rules of two boss routines, AI_Type52 and AI_Type36, in small seeded
 * worlds. Most tests write State, StateFrame or I1 by hand and call the routine directly, so one
 * frame's outcome can be read without playing up to it. The world is stepped only where set-up,
 * the room's count of monsters or positions must settle first. Spawned bombs, lasers, shots and
 * minions are then found again through the world's living entities by type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// These are entity types: the spawn calls take them, and bombs and minions carry the same number
// in SpawnerType, which is how a test tells whose they are.
constexpr int32_t kCrossLaser = 52;
constexpr int32_t kRooted = 36;

// A stopped animation is what the routine takes as finished, so this lets a test reach the end of
// an idle or an attack without playing its frames.
void FinishRooted(Entity_NPC& npc)
{
    npc.GetSprite().MainAnimation.Playing = false;
}

// Type 9 entities have to be projectiles here, since the callers read Velocity from each pointer
// without a null check.
std::vector<Entity_Projectile*> CrossVolley(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// A seed whose first draw taken mod 3 is (or is not) 0.
uint32_t SeedWithFirstThirdDraw(bool zero)
{
    // The search starts at 1, so a result of 0 can only mean that no seed below 1000 fits. Each
    // try reseeds the shared generator and takes one draw from it, so the caller has to pass the
    // result to SeedRandom again before the routine runs.
    for (uint32_t seed = 1; seed < 1000; ++seed)
    {
        SeedRandom(seed);
        if ((Random() % 3 == 0) == zero)
            return seed;
    }
    return 0;
}

// --- The cross laser wanderer ---

TEST(CrossLaserBossTest, ItDropsWhatItsOwnKindDealsAndKeepsTheRest)
{
    RoutineWorld world(31);
    Entity_NPC* boss = world.SpawnAwake(kCrossLaser, 0, CellCentre(7, 4));
    Entity_NPC* other = world.SpawnAwake(kCrossLaser, 0, CellCentre(2, 2));
    ASSERT_TRUE(boss != nullptr && other != nullptr);
    EXPECT_EQ(boss->State, 4);
    // The bomb's spawner is the second boss, not the one being hit, so the case tests the kind and
    // not the individual.
    Entity* ownBomb = world.GetFloor().Spawn(4, 3, CellCentre(2, 6), Vector2(), other, 0, 5);
    Entity* playerBomb = world.GetFloor().Spawn(4, 3, CellCentre(3, 6), Vector2(), &world.Player(), 0, 6);
    ASSERT_TRUE(ownBomb != nullptr && playerBomb != nullptr);
    const struct
    {
        Entity* Source;
        float Expected;
        const char* Why;
    } cases[] = {
        {ownBomb, 0.0f, "a bomb its kind laid"},
        {playerBomb, 9.0f, "the player's bomb"},
        {&world.Player(), 9.0f, "the player"},
    };
    for (const auto& c : cases)
    {
        // Pending hits would pile up over the cases; clearing them makes entry 0 this case's hit.
        boss->ClearPendingDamage();
        boss->TakeDamage(9.0f, 0x4, EntityRef::FromEntity(c.Source), 0);
        ASSERT_EQ(boss->GetPendingDamageCount(), 1u) << c.Why;
        // The routine filters hits that are still pending. A refused hit stays in the list with
        // its amount set to 0, which is why entry 0 can be read afterwards in every case.
        AI_Type52(*boss);
        EXPECT_FLOAT_EQ(boss->GetPendingDamage()[0].Amount, c.Expected) << c.Why;
    }
}

TEST(CrossLaserBossTest, AWanderSometimesTurnsIntoTheLasersOrTheBombsWithTheirAnimation)
{
    RoutineWorld world(32);
    Entity_NPC* boss = world.SpawnAwake(kCrossLaser, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    int lasers = 0;
    int bombs = 0;
    for (int frame = 0; frame < 5000; ++frame)
    {
        // Putting the same state and frame back on each pass makes the 5000 calls equal trials,
        // whatever the call before them chose.
        boss->State = 4;
        boss->StateFrame = 77;
        AI_Type52(*boss);
        if (boss->State == 4)
        {
            ASSERT_EQ(boss->StateFrame, 78);
            continue;
        }
        EXPECT_EQ(boss->StateFrame, 1) << "restarted, then counted";
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), boss->State == 8 ? "Attack01" : "Attack02");
        (boss->State == 8 ? lasers : bombs) += 1;
    }
    // 1 in 50 of 5000 frames: about 100 attacks, split by a coin.
    EXPECT_GT(lasers, 25);
    // About 50 of each attack are expected, so the limits are wide enough for chance and still
    // catch a wrong rate or a choice that favours one side.
    EXPECT_GT(bombs, 25);
    EXPECT_LT(lasers + bombs, 180);
}

TEST(CrossLaserBossTest, FourDiagonalLasersAtFrameTwentyAndTheSecondFormAddsARing)
{
    // Shots is the size of the extra ring: none for variant 0 and six for variant 1. The four
    // lasers are the same for both.
    const struct
    {
        int32_t Variant;
        size_t Shots;
    } cases[] = {{0, 0}, {1, 6}};
    for (const auto& c : cases)
    {
        RoutineWorld world(33);
        Entity_NPC* boss = world.SpawnAwake(kCrossLaser, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        boss->StateFrame = 12;
        AI_Type52(*boss);
        EXPECT_EQ(world.CountSounds(13), 1u);
        // The routine acts on the StateFrame it is given and counts afterwards, so 19 must still
        // give no laser and 20 must give all four.
        boss->StateFrame = 19;
        AI_Type52(*boss);
        EXPECT_TRUE(world.Living(7).empty());
        boss->StateFrame = 20;
        AI_Type52(*boss);
        std::vector<float> angles;
        for (Entity* entity : world.Living(7))
        {
            auto* laser = dynamic_cast<Entity_Laser*>(entity);
            ASSERT_NE(laser, nullptr);
            EXPECT_EQ(laser->Variant, 4);
            // Adding 360 before the remainder brings a negative angle into 0 to 360: -45 becomes
            // 315. Sorted, the four must then read 45, 135, 225 and 315.
            angles.push_back(std::fmod(laser->AngleDegrees + 360.0f, 360.0f));
        }
        std::sort(angles.begin(), angles.end());
        ASSERT_EQ(angles.size(), 4u) << c.Variant;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(angles[i], 45.0f + 90.0f * static_cast<float>(i), 0.01f);
        const auto shots = CrossVolley(world);
        EXPECT_EQ(shots.size(), c.Shots) << c.Variant;
        for (Entity_Projectile* shot : shots)
            EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 0.01f);
        EXPECT_EQ(boss->State, 8);
    }
}

TEST(CrossLaserBossTest, AnAttackEndsAfterFrameFortyFive)
{
    // Both attacks share one ending. The call that starts at 45 still belongs to the attack and
    // leaves 46; the next call finds 46 and returns to state 4.
    for (const int32_t state : {8, 9})
    {
        RoutineWorld world(34);
        Entity_NPC* boss = world.SpawnAwake(kCrossLaser, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = state;
        boss->StateFrame = 45;
        AI_Type52(*boss);
        EXPECT_EQ(boss->State, state);
        EXPECT_EQ(boss->StateFrame, 46);
        AI_Type52(*boss);
        EXPECT_EQ(boss->State, 4);
    }
}

TEST(CrossLaserBossTest, BombsFallEveryFiveFramesFromFrameSixByForm)
{
    const struct
    {
        int32_t Variant;
        std::vector<int32_t> Frames;
        // Variant 2 drops nothing, so its bomb variant is never compared.
        int32_t BombVariant;
    } cases[] = {{0, {6, 11, 16, 21}, 3}, {1, {6, 11}, 4}, {2, {}, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(35);
        Entity_NPC* boss = world.SpawnAwake(kCrossLaser, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        std::vector<int32_t> dropped;
        // StateFrame is overwritten before each call, so every frame is visited once whatever the
        // routine counts. The loop stops at 45 because 46 would end the attack.
        for (int32_t frame = 0; frame <= 45; ++frame)
        {
            // A drop shows as growth in the number of living bombs. The world is not stepped in
            // this loop, so earlier bombs do not run on and hide a new one.
            const size_t before = world.Living(4).size();
            boss->StateFrame = frame;
            AI_Type52(*boss);
            if (world.Living(4).size() > before)
                dropped.push_back(frame);
        }
        EXPECT_EQ(dropped, c.Frames) << "variant " << c.Variant;
        // The sound belongs to the attack and not to the bombs: it comes once for four bombs, for
        // two and for none.
        EXPECT_EQ(world.CountSounds(308), 1u);
        for (Entity* bomb : world.Living(4))
        {
            EXPECT_EQ(bomb->Variant, c.BombVariant);
            EXPECT_EQ(bomb->SpawnerType, kCrossLaser);
            // The cell under a bomb must also carry the path value 900, so a drop that left the
            // grid untouched would fail here.
            const int cell = world.Grid().GetGridIndex(bomb->Position);
            EXPECT_EQ(world.Grid().GetGridPath(cell), 900);
        }
    }
}

// --- The rooted spawner ---

TEST(RootedSpawnerBossTest, SetUpSinksItALittleAndItKeepsToThatSpot)
{
    RoutineWorld world(41);
    const Vector2 at = CellCentre(7, 1);
    // The player starts away from the boss's column, so a set-up that called the player over would
    // show.
    world.Player().Position = CellCentre(2, 5);
    Entity_NPC* boss = world.SpawnAwake(kRooted, 0, at);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->TargetPosition, at + Vector2(0.0f, 25.0f));
    EXPECT_EQ(world.Player().Position, CellCentre(2, 5)) << "not placed by a layout";
    boss->Position = at + Vector2(30.0f, 0.0f);
    AI_Type36(*boss);
    // The velocity is the whole way back to the kept spot: from 30 right of the start to 25 below
    // it is (-30, 25).
    EXPECT_EQ(boss->Velocity, Vector2(-30.0f, 25.0f));
}

TEST(RootedSpawnerBossTest, APlacedBossInAnOrdinaryRoomCallsThePlayerBelowItAndNotInAnotherRoom)
{
    const struct
    {
        int RoomType;
        bool Moved;
    } cases[] = {{1, true}, {5, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(42);
        world.GetRoom().Type = c.RoomType;
        world.Step();
        const Vector2 start = CellCentre(2, 5);
        world.Player().Position = start;
        Entity_NPC* boss = world.SpawnNpc(kRooted, 0, CellCentre(7, 1));
        ASSERT_NE(boss, nullptr);
        // This index marks the boss as placed by a layout, unlike the boss of the test above. It
        // is written before the step, because that step is where the player gets moved.
        boss->SpawnGridIndex = 22;
        boss->ClearEntityFlags(EntityFlag::Appearing);
        world.Step();
        // In the ordinary room the player lands in the boss's own column at y 400; in the other
        // room the starting place must be untouched.
        EXPECT_EQ(world.Player().Position, c.Moved ? Vector2(CellCentre(7, 1).X, 400.0f) : start) << c.RoomType;
    }
}

TEST(RootedSpawnerBossTest, ItsOwnMinionsNearItArePushedAwayButNotTheAnchors)
{
    // The push grows as the gap shrinks, as (80 - distance) * 0.03: 1.2 at 40 units, 0.03 at 79
    // and nothing from 80 on. Type 30 stands for the anchors, which stay put even at 40.
    const struct
    {
        int32_t Type;
        float Distance;
        float Push;
    } cases[] = {
        {18, 40.0f, 40.0f * 0.03f}, {18, 79.0f, 1.0f * 0.03f}, {18, 80.0f, 0.0f}, {30, 40.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        Entity_NPC* boss = world.SpawnAwake(kRooted, 0, CellCentre(7, 1));
        ASSERT_NE(boss, nullptr);
        Entity* minion = world.GetFloor().Spawn(c.Type, 0, boss->Position + Vector2(c.Distance, 0.0f), Vector2(), boss, 0, 3);
        ASSERT_NE(minion, nullptr);
        world.Step();
        // The step may have moved both, so the exact distance is restored, and the minion's
        // velocity is cleared so that only this call's push is measured.
        boss->Position = boss->TargetPosition;
        minion->Position = boss->Position + Vector2(c.Distance, 0.0f);
        minion->Velocity = Vector2();
        boss->Friction = 1.0f;
        AI_Type36(*boss);
        // The velocity read back is the push divided by 0.8, so a minion 40 units away gets 1.2 /
        // 0.8 = 1.5.
        EXPECT_NEAR(minion->Velocity.X, c.Push / 0.8f, 1e-4f) << c.Type << " at " << c.Distance;
        EXPECT_FLOAT_EQ(minion->Velocity.Y, 0.0f);
    }
}

TEST(RootedSpawnerBossTest, ItsIdleIsTheFirstOrThirdUnlessThePlayerWasHurt)
{
    RoutineWorld world(44);
    Entity_NPC* boss = world.SpawnAwake(kRooted, 0, CellCentre(7, 1));
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 20; ++i)
    {
        // StateFrame 0 is what makes the routine choose a new idle, so each pass is a fresh draw.
        boss->StateFrame = 0;
        AI_Type36(*boss);
        const auto name = boss->GetSprite().MainAnimation.GetName();
        EXPECT_TRUE(name == "Idle1" || name == "Idle3") << name;
        EXPECT_EQ(boss->StateFrame, 1);
    }
    // V1.X holds the player's health as the boss last saw it. One more than the present health
    // looks like a wound, which forces the second idle, and the routine then stores the new value.
    boss->V1.X = world.Player().HitPoints + 1.0f;
    boss->StateFrame = 0;
    AI_Type36(*boss);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Idle2");
    EXPECT_FLOAT_EQ(boss->V1.X, world.Player().HitPoints);
}

TEST(RootedSpawnerBossTest, ThePlayerBelowDrawsAVolleyTowardItsSide)
{
    // An Attack of -1 means no volley. The side decides the number: 4 to the left, 5 to the right,
    // 2 straight below. Seven alive still allow a volley and eight do not, and subtype 1 gets
    // none.
    const struct
    {
        Vector2 Offset;
        int32_t Alive;
        int32_t SubType;
        int32_t Attack;
    } cases[] = {
        {{-150, 60}, 0, 0, 4}, {{150, 60}, 0, 0, 5}, {{10, 160}, 0, 0, 2},
        {{-150, 60}, 7, 0, 4}, {{-150, 60}, 8, 0, -1}, {{-150, 60}, 0, 1, -1},
        // The player must stand below y 200: on it the boss summons instead.
        {{-150, 15}, 0, 0, -1}, {{-150, 15.5f}, 0, 0, 4},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(45);
        const Vector2 at = CellCentre(7, 1);
        Entity_NPC* boss = world.SpawnAwake(kRooted, 0, at, c.SubType);
        ASSERT_NE(boss, nullptr);
        // Alive counts the boss as well, so one fewer is added; with 0 the loop does not run.
        for (int i = 0; i < c.Alive - 1; ++i)
            world.SpawnAwake(10, 0, CellCentre(1 + i, 7));
        // The room counts a newcomer once more on the step that meets it.
        world.Step(2);
        // The player is placed after the steps, once the boss has settled 25 units lower at y 185.
        // An offset of 15 is then exactly y 200, and 15.5 is just below it.
        world.Player().Position = boss->Position + c.Offset;
        ASSERT_GE(world.Player().Position.Y, 200.0f);
        boss->State = 3;
        // Any value but 0 keeps the routine from starting a new idle, so the finished animation
        // leads to the choice of an attack.
        boss->StateFrame = 1;
        FinishRooted(*boss);
        // Finding the seed used up draws, so the generator is seeded afresh and the routine's
        // first draw is known in every case.
        SeedRandom(SeedWithFirstThirdDraw(false));
        AI_Type36(*boss);
        if (c.Attack < 0)
        {
            EXPECT_TRUE(boss->I1 == 1 || boss->I1 == 3 || boss->I1 == 6) << "a summon instead";
            continue;
        }
        EXPECT_EQ(boss->State, 8);
        EXPECT_EQ(boss->I1, c.Attack);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Attack" + std::to_string(c.Attack));
    }
}

TEST(RootedSpawnerBossTest, TooCrowdedARoomGetsNoAttackAndItPicksAgainLater)
{
    // Alive includes the boss: with 13 in the room it may still attack, with 14 it may not.
    const struct
    {
        int32_t Alive;
        bool Attacks;
    } cases[] = {{13, true}, {14, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(46);
        Entity_NPC* boss = world.SpawnAwake(kRooted, 0, CellCentre(7, 1));
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Alive - 1; ++i)
            world.SpawnAwake(10, 0, CellCentre(i % 15, 6 + i / 15));
        world.Step(2);
        boss->State = 3;
        boss->StateFrame = 1;
        // Starting from 0 lets a nonzero I1 at the end prove that an attack was picked in this
        // call.
        boss->I1 = 0;
        FinishRooted(*boss);
        SeedRandom(SeedWithFirstThirdDraw(true));
        AI_Type36(*boss);
        EXPECT_EQ(boss->State, c.Attacks ? 8 : 3) << c.Alive;
        // The frame is 0 either way: an attack starts there, and a refused one leaves the idle to
        // be chosen anew on the next call.
        EXPECT_EQ(boss->StateFrame, 0);
        EXPECT_EQ(boss->I1 != 0, c.Attacks);
    }
}

TEST(RootedSpawnerBossTest, EachAttackSpawnsOrFiresOnItsFrame)
{
    // For type 9 the rows give no count to compare, and Velocity is only the side the shots must
    // lean to. For minions both are exact.
    const struct
    {
        int32_t Attack;
        int32_t Frame;
        int32_t Type;
        size_t Count;
        Vector2 Velocity;
    } cases[] = {
        {3, 9, 14, 1, {10, 0}}, {1, 16, 18, 2, {0, -20}}, {6, 16, 30, 2, {0, 0}},
        {2, 15, 9, 0, {0, 10}}, {4, 15, 9, 0, {-10, 0}},  {5, 16, 9, 0, {10, 0}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(47);
        Entity_NPC* boss = world.SpawnAwake(kRooted, 0, CellCentre(7, 1));
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        boss->I1 = c.Attack;
        // Some animation has to be playing, or the routine would take the attack as finished and
        // go back to idle before the frame comes.
        boss->GetSprite().Play("Attack1", true);
        // Two calls are needed: for attack 3 they start at StateFrame 7 and 8, and the minion must
        // appear in the second only.
        boss->StateFrame = c.Frame - 2;
        AI_Type36(*boss);
        EXPECT_TRUE(world.Living(c.Type).empty()) << c.Attack << " one frame early";
        EXPECT_TRUE(CrossVolley(world).empty());
        AI_Type36(*boss);
        const auto spawned = world.Living(c.Type);
        if (c.Type != 9)
        {
            ASSERT_EQ(spawned.size(), c.Count) << c.Attack;
            for (Entity* minion : spawned)
            {
                EXPECT_EQ(minion->SpawnerType, kRooted);
                EXPECT_EQ(minion->Velocity, c.Velocity) << c.Attack;
                if (c.Type == 18)
                {
                    EXPECT_TRUE(dynamic_cast<Entity_NPC*>(minion)->DiesOnPlayerTouch);
                }
            }
            continue;
        }
        const auto shots = CrossVolley(world);
        ASSERT_FALSE(shots.empty()) << c.Attack;
        // Single shots may spread, so their mean is tested: a positive dot product with the wanted
        // direction means the volley as a whole goes that way.
        Vector2 mean;
        for (Entity_Projectile* shot : shots)
            mean += shot->Velocity;
        mean = mean * (1.0f / static_cast<float>(shots.size()));
        EXPECT_GT(mean.X * c.Velocity.X + mean.Y * c.Velocity.Y, 0.0f) << c.Attack << " fires toward its side";
    }
}

TEST(RootedSpawnerBossTest, AFinishedAttackGoesBackToIdle)
{
    RoutineWorld world(48);
    Entity_NPC* boss = world.SpawnAwake(kRooted, 0, CellCentre(7, 1));
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->I1 = 3;
    // From 8 this call would be the one that spawns for attack 3, so an empty room shows that the
    // finished animation is handled first.
    boss->StateFrame = 8;
    FinishRooted(*boss);
    AI_Type36(*boss);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->StateFrame, 0);
    EXPECT_TRUE(world.Living(14).empty()) << "nothing fires on the finishing frame";
}

} // namespace
