/*
 * Checks flies that act as a group: the ring of type 222, the homing type 256 and the swarm of
 * type 281. Ring flies share a leader through their parent link and keep their centre in
 * TargetPosition and their own place in V2, so spacing can be read from those fields without
 * waiting for the flies to arrive. A swarm hands its leadership and target on when the leader
 * dies. Most tests call the routine directly to see one call's effect; world.Step is used where
 * the room has to take notice of a change first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

constexpr float kPi = 3.14159265f;

// Spawns along row 4 from column 5 on. A failed spawn is left out rather than stored as null, so
// callers must check the size before they index.
std::vector<Entity_NPC*> MakeRing(RoutineWorld& world, int count)
{
    std::vector<Entity_NPC*> flies;
    for (int i = 0; i < count; ++i)
    {
        Entity_NPC* fly = world.SpawnAwake(222, 0, CellCentre(5 + i, 4));
        if (fly != nullptr)
            flies.push_back(fly);
    }
    return flies;
}

// The angle of each fly's place on the ring round its centre, in degrees 0..360, sorted.
std::vector<float> RingAngles(const std::vector<Entity_NPC*>& flies)
{
    std::vector<float> angles;
    for (const Entity_NPC* fly : flies)
    {
        const Vector2 d = fly->V2 - fly->TargetPosition;
        // atan2 returns -180 to 180, so a place at -90 is stored as 270. Without this shift the
        // sorted order would not run once round the ring from 0.
        float degrees = std::atan2(d.Y, d.X) * 180.0f / kPi;
        angles.push_back(degrees < 0.0f ? degrees + 360.0f : degrees);
    }
    std::sort(angles.begin(), angles.end());
    return angles;
}

TEST(FlySwarmTest, FiveRingFliesSitSeventyTwoDegreesApartAndRespaceWhenOneDies)
{
    RoutineWorld world(91);
    std::vector<Entity_NPC*> flies = MakeRing(world, 5);
    ASSERT_EQ(flies.size(), 5u);
    for (Entity_NPC* fly : flies)
        AI_RingOfFlies(*fly);
    // With five flies 360 / 5 = 72. The loop compares four gaps, and the fifth, from the last
    // angle back to the first, follows from the sum: 360 - 4 * 72 = 72.
    std::vector<float> angles = RingAngles(flies);
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i] - angles[i - 1], 72.0f, 0.05f);
    for (Entity_NPC* fly : flies)
        EXPECT_EQ(fly->GetParent(), flies[0]) << "the first found leads";

    // The order matters: remove the fly, let two steps pass so the room catches up, then drop its
    // pointer before the routine runs over the vector again. Four flies are left, so the gaps
    // widen to 360 / 4 = 90.
    flies[2]->Remove();
    world.Step(2);
    flies.erase(flies.begin() + 2);
    for (Entity_NPC* fly : flies)
        AI_RingOfFlies(*fly);
    angles = RingAngles(flies);
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i] - angles[i - 1], 90.0f, 0.05f);
}

TEST(FlySwarmTest, TheRingBreathesBetweenFortyAndSeventyByHalves)
{
    RoutineWorld world(92);
    std::vector<Entity_NPC*> flies = MakeRing(world, 1);
    ASSERT_EQ(flies.size(), 1u);
    Entity_NPC& fly = *flies[0];
    EXPECT_EQ(fly.V1.Y, 40.0f);
    float highest = 0.0f;
    float lowest = 100.0f;
    float previous = fly.V1.Y;
    for (int frame = 0; frame < 200; ++frame)
    {
        AI_RingOfFlies(fly);
        // V1.Y is the ring's radius and moves by half a unit on each call, the turning points
        // included.
        EXPECT_NEAR(std::fabs(fly.V1.Y - previous), 0.5f, 1e-4f);
        previous = fly.V1.Y;
        highest = std::max(highest, fly.V1.Y);
        lowest = std::min(lowest, fly.V1.Y);
    }
    // The radius turns after it has passed a limit, so it reaches half a unit beyond 70 and 40.
    // Rising from 40 to 70.5 takes 61 calls and falling to 39.5 another 62, which fits into the
    // 200 frames.
    EXPECT_NEAR(highest, 70.5f, 1e-4f);
    EXPECT_NEAR(lowest, 39.5f, 1e-4f);
}

TEST(FlySwarmTest, TheFlyFormTakesFliesBeforeTheFlyFriendTurnsThemPlain)
{
    RoutineWorld world(93);
    Entity_NPC* ring = world.SpawnAwake(222, 0, CellCentre(5, 4));
    Entity_NPC* homing = world.SpawnAwake(256, 0, CellCentre(9, 4));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(homing, nullptr);
    // Both conditions hold at once here, so the result shows which one the routine tests first.
    world.Player().Inventory.CollectibleNum[9] = 1;
    world.Player().Inventory.PlayerFormCounters[1] = 3;
    const int32_t before = world.Player().NumBlueFlies;
    AI_RingOfFlies(*ring);
    EXPECT_FALSE(ring->Exists()) << "the fly form comes first";
    EXPECT_EQ(world.Player().NumBlueFlies - before, 1);
    // One item below the three needed: the fly form drops out and the friend alone decides,
    // turning the homing fly into type 13 with V1 cleared.
    world.Player().Inventory.PlayerFormCounters[1] = 2;
    AI_Type256(*homing);
    EXPECT_EQ(homing->Type, 13);
    EXPECT_EQ(homing->V1.Length(), 0.0f);
}

TEST(FlySwarmTest, TheHomingFlyNeverFliesFasterThanEight)
{
    RoutineWorld world(94);
    Entity_NPC* fly = world.SpawnAwake(256, 0, CellCentre(1, 1));
    ASSERT_NE(fly, nullptr);
    world.Player().Position = CellCentre(13, 7);
    world.Player().Velocity = Vector2(6.0f, 4.0f);
    // Starts just under the limit with a moving player far away, so the first pushes would already
    // carry it over 8 if the speed were not cut. The small tolerance is for rounding.
    fly->Velocity = Vector2(7.9f, 0.0f);
    for (int frame = 0; frame < 90; ++frame)
    {
        AI_Type256(*fly);
        EXPECT_LE(fly->Velocity.Length(), 8.0f + 1e-4f) << frame;
        // V1.X is an angle in radians that has to be folded back before it reaches a full turn.
        EXPECT_LT(fly->V1.X, 2.0f * kPi);
        EXPECT_EQ(fly->GetSprite().FlipX, fly->Velocity.X > 0.0f);
    }
}

TEST(FlySwarmTest, ASwarmHasALeaderAndFourFollowersAndSurvivesItsLeader)
{
    RoutineWorld world(95);
    Entity_NPC* leader = world.SpawnAwake(281, 0, CellCentre(7, 4));
    ASSERT_NE(leader, nullptr);
    std::vector<Entity*> swarm = world.Living(281);
    // One spawn call yields five: the leader itself and the four followers it brings.
    ASSERT_EQ(swarm.size(), 5u);
    for (Entity* fly : swarm)
    {
        if (fly == leader)
            continue;
        EXPECT_EQ(fly->GetParent(), leader);
        EXPECT_NEAR((fly->Position - leader->Position).Length(), 10.0f, 1e-3f);
    }
    world.Step(3);
    // An unmistakable target, so that finding 123 on the successor later proves it was handed
    // over.
    leader->TargetPosition = Vector2(123.0f, 234.0f);
    leader->Die();
    // Called directly after Die, so the handover is done by this call alone. The old leader may
    // still be in the living list, hence the checks that skip it.
    AI_Type281(*leader);
    Entity* successor = nullptr;
    int followers = 0;
    for (Entity* fly : world.Living(281))
    {
        if (fly == leader)
            continue;
        if (fly->GetParent() == nullptr)
        {
            // The new leader is the one without a parent. A second one would fail here, and the
            // remaining 4 - 1 = 3 must be followers.
            EXPECT_EQ(successor, nullptr) << "one new leader";
            successor = fly;
        }
        else
        {
            followers += 1;
        }
    }
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(followers, 3);
    for (Entity* fly : world.Living(281))
        if (fly != leader && fly != successor)
        {
            EXPECT_EQ(fly->GetParent(), successor);
        }
    EXPECT_NEAR(successor->TargetPosition.X, 123.0f, 1e-4f);
}

TEST(FlySwarmTest, TheLeaderMovesTheCentreFiveUnitsAFrameTowardItsTarget)
{
    RoutineWorld world(96);
    Entity_NPC* leader = world.SpawnAwake(281, 0, CellCentre(3, 4));
    ASSERT_NE(leader, nullptr);
    // The player is on the same row, so the whole step of 5 falls on X.
    world.Player().Position = CellCentre(12, 4);
    const Vector2 before = leader->TargetPosition;
    AI_Type281(*leader);
    EXPECT_NEAR(leader->TargetPosition.X - before.X, 5.0f, 1e-3f);
    EXPECT_NEAR(leader->Friction, 0.9f * 0.8f, 0.2f);
}

} // namespace
