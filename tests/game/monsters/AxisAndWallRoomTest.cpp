/*
 * Fills one room with many kinds of monsters, steps it 600 frames and folds the outcome into a
 * single number. Running the same seed twice must give the same number, which catches behaviour
 * that depends on anything but the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every kind of the axis movers, the axis laser shooters, the mirror walker, the spike block, the
// horizontal chargers and the wall crawlers, where the rooms place them.
struct Placed
{
    int32_t Type;
    int32_t Variant;
    int Column;
    int Row;
};

// Each entry is type, variant, column and row.
const Placed kRoom[] = {
    {21, 0, 2, 2},   {23, 0, 4, 2},   {23, 1, 6, 2},  {23, 2, 8, 2},  {31, 0, 10, 2}, {55, 0, 12, 2},
    {55, 1, 2, 4},   {55, 2, 4, 4},   {237, 0, 6, 4}, {237, 1, 8, 4}, {237, 2, 10, 4}, {243, 0, 12, 4},
    {224, 0, 3, 6},  {225, 0, 11, 6}, {39, 0, 2, 6},  {39, 1, 5, 6},  {39, 2, 9, 6},  {39, 3, 13, 6},
    {49, 0, 4, 7},   {49, 1, 10, 7},  {53, 0, 7, 3},  {53, 1, 7, 5},  {44, 0, 3, 3},  {44, 1, 11, 3},
    {240, 0, 0, 1},  {241, 0, 14, 7}, {242, 0, 7, 0}, {304, 0, 0, 7},
};

uint64_t RoomDigest(uint32_t seed)
{
    RoutineWorld world(seed);
    for (const Placed& placed : kRoom)
        world.SpawnNpc(placed.Type, placed.Variant, CellCentre(placed.Column, placed.Row));
    world.Step(600);
    uint64_t digest = 1469598103934665603ull;
    // Multiplying after each xor makes the result depend on order, so a change in the order of the
    // room list alters the digest too.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Positions and hit points are rounded to sixteenths, so smaller differences normally go
        // unseen.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
        {
            mix(static_cast<uint64_t>(npc->State));
            mix(static_cast<uint64_t>(npc->StateFrame));
        }
    }
    return digest;
}

TEST(AxisAndWallRoomTest, EveryKindStepped600FramesTwiceFromOneSeedGivesOneDigest)
{
    const uint64_t first = RoomDigest(89);
    EXPECT_EQ(RoomDigest(89), first);
    // Guards against a digest that ignores the simulation, which would pass the equality check
    // above.
    EXPECT_NE(RoomDigest(90), first) << "the seed decides the room";
}

} // namespace
