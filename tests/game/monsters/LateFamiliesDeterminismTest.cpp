/*
 * A room holding many monster kinds is run twice from one seed and boiled down to a number, so
 * that any stray source of randomness or order shows up as a mismatch. A second test spawns the
 * same kinds one at a time and checks that each gets past its set-up state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every kind of the splitting wanderers, the bouncing floaters, the swingers and hoverers, the
// puff walkers and axis spitters, the fly swarms, the weaving shooter and the layered blob.
const int32_t kKinds[][2] = {
    {57, 0},  {57, 1},  {90, 0},  {99, 0},  {223, 0}, {91, 0},  {229, 0}, {230, 0}, {253, 0},
    {231, 0}, {231, 1}, {232, 0}, {234, 0}, {226, 0}, {226, 1}, {226, 2}, {227, 0}, {277, 0},
    {222, 0}, {222, 0}, {222, 0}, {256, 0}, {281, 0}, {308, 0}, {308, 0}, {310, 0}, {310, 1},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t RoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    world.Player().Position = CellCentre(7, 8);
    int slot = 0;
    for (const auto& kind : kKinds)
    {
        // Thirteen kinds go to a row and every second row is used: slot 12 is column 13 of row 1,
        // slot 13 is column 1 of row 3. The slot advances even when a spawn fails, so later places
        // do not shift.
        const Vector2 at = CellCentre(1 + (slot % 13), 1 + 2 * (slot / 13));
        // A million health keeps hits from thinning out the room before the digest is taken.
        if (Entity_NPC* npc = world.SpawnNpc(kind[0], kind[1], at))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        ++slot;
    }
    world.Step(frames);
    uint64_t digest = 1469598103934665603ull;
    // Multiplying after each XOR makes the order count, so the same entities in a different list
    // order give another digest.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Rounding to sixteenths hides tiny float differences: 10.03 and 10.01 both give 160,
        // while 10.05 gives 161.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(LateFamiliesDeterminismTest, ARoomOfEveryKindGivesOneDigestAfter600Steps)
{
    // Both runs share one process, so state left behind by the first would also break the match.
    const uint64_t first = RoomDigest(88, 600);
    EXPECT_EQ(RoomDigest(88, 600), first);
    EXPECT_NE(RoomDigest(89, 600), first) << "the seed decides the room";
}

TEST(LateFamiliesDeterminismTest, EveryKindOfTheRoomIsSpawnedAndRoutedItsOwnWay)
{
    RoutineWorld world(90);
    for (const auto& kind : kKinds)
    {
        Entity_NPC* npc = world.SpawnAwake(kind[0], kind[1], CellCentre(7, 4));
        ASSERT_NE(npc, nullptr) << kind[0] << "." << kind[1];
        EXPECT_NE(npc->State, 0) << kind[0] << "." << kind[1] << " left its set-up frame";
        // The next kind spawns in the same cell, so this one has to go first.
        npc->Remove();
    }
}

} // namespace
