/*
 * Runs a fixed list of monster kinds through a simulated room and checks properties that hold for
 * each of them rather than exact behaviour. One test folds the final state of a crowded room into
 * a single number and compares runs by seed. The other two walk the same list with one monster at
 * a time, checking that it gets past its first state and that walls hold it in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every kind of the stationary heads, the turning eyes, the winged laser floaters, the shelled
// head shooters and drifters, the dodger, cougher and guarded shooter, the bleeding sprayer and
// the axis hopper.
const int32_t kKinds[][2] = {
    {42, 0},  {42, 1},  {203, 0}, {235, 0}, {236, 0}, {60, 0},  {60, 1},  {271, 0}, {272, 0}, {204, 0},
    {247, 0}, {212, 0}, {212, 1}, {286, 0}, {258, 0}, {288, 0}, {300, 0}, {290, 0}, {303, 0},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t RoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    world.Player().Position = CellCentre(7, 8);
    int slot = 0;
    for (const auto& kind : kKinds)
    {
        // Thirteen kinds fit in a row and the next row starts two cells lower: slot 12 lands at
        // (13, 1), slot 13 at (1, 3).
        const Vector2 at = CellCentre(1 + (slot % 13), 1 + 2 * (slot / 13));
        if (Entity_NPC* npc = world.SpawnNpc(kind[0], kind[1], at))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        ++slot;
    }
    world.Step(frames);
    uint64_t digest = 1469598103934665603ull;
    // The multiply after each XOR makes the order count, so the same entities listed in another
    // order give another digest.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Rounding to sixteenths ignores tiny drifts: 100.03 becomes 1600.48 and then 1600, the
        // same as 100.0.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(ShootersAndHeadsRoomTest, ARoomOfEveryKindGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(91, 600);
    EXPECT_EQ(RoomDigest(91, 600), first);
    // Without this check, a digest that ignored the seed would pass the line above.
    EXPECT_NE(RoomDigest(92, 600), first) << "the seed decides the room";
}

TEST(ShootersAndHeadsRoomTest, EveryKindLeavesItsSetUpFrame)
{
    RoutineWorld world(93);
    for (const auto& kind : kKinds)
    {
        Entity_NPC* npc = world.SpawnAwake(kind[0], kind[1], CellCentre(7, 4));
        ASSERT_NE(npc, nullptr) << kind[0] << "." << kind[1];
        EXPECT_NE(npc->State, 0) << kind[0] << "." << kind[1] << " left its set-up frame";
        // All kinds share one world and one cell, so each is taken away before the next is
        // spawned.
        npc->Remove();
    }
}

TEST(ShootersAndHeadsRoomTest, EveryKindStaysInsideTheRoomWhenPressedIntoACorner)
{
    for (const auto& kind : kKinds)
    {
        RoutineWorld world(94);
        world.Player().Position = CellCentre(0, 0);
        Entity_NPC* npc = world.SpawnAwake(kind[0], kind[1], CellCentre(0, 0) + Vector2(-10.0f, -10.0f));
        ASSERT_NE(npc, nullptr) << kind[0] << "." << kind[1];
        npc->Velocity = Vector2(-30.0f, -30.0f);
        world.Step(90);
        // A kind may remove itself during the 90 steps, and then it has no place to check.
        if (!npc->Exists())
            continue;
        EXPECT_TRUE(std::isfinite(npc->Position.X) && std::isfinite(npc->Position.Y)) << kind[0] << "." << kind[1];
        EXPECT_GT(npc->Position.X, 0.0f) << kind[0] << "." << kind[1];
        EXPECT_GT(npc->Position.Y, 80.0f) << kind[0] << "." << kind[1];
    }
}

} // namespace
