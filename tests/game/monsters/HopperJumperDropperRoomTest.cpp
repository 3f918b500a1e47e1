/*
 * Runs many monster kinds together in one room and checks that the outcome depends on the seed
 * alone. IssueRoomDigest fills the room, steps it and folds the state of the existing entities
 * into a 64-bit value, so two whole runs can be compared with one number. The second test takes
 * the kinds singly and checks that each has usable data, which helps to find a bad kind that the
 * digest would not name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every kind of the hoppers, the walkers that jump, the lobbing walkers, the leapers and
// layers, the ceiling droppers and darting blobs, and the sliders and pop-ups.
const int32_t kIssueKinds[][2] = {
    {29, 0},  {29, 1},  {34, 0},  {54, 0},  {86, 0},  {246, 0}, {305, 0}, {85, 0},  {94, 0},  {215, 0},
    {250, 0}, {87, 0},  {88, 0},  {88, 1},  {88, 2},  {206, 0}, {206, 1}, {207, 0}, {207, 1}, {209, 0},
    {221, 0}, {213, 0}, {287, 0}, {217, 0}, {217, 1}, {217, 2}, {220, 0}, {220, 1}, {216, 0}, {219, 0},
    {285, 0},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t IssueRoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    world.Player().Position = CellCentre(7, 8);
    int slot = 0;
    for (const auto& kind : kIssueKinds)
    {
        // Thirteen to a row from column 1, with a free row between: slot 14 lands in column 2, row
        // 3.
        const Vector2 at = CellCentre(1 + (slot % 13), 1 + 2 * (slot / 13));
        // The huge health keeps monsters from dying early and dropping out of the digest. A kind
        // that fails to spawn still uses up its slot, so the others keep their cells.
        if (Entity_NPC* npc = world.SpawnNpc(kind[0], kind[1], at))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        ++slot;
    }
    world.Step(frames);
    uint64_t digest = 1469598103934665603ull;
    // Xor and then multiply makes the value depend on order, so the same entities in another list
    // order give another digest.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Rounded to sixteenths of a unit, so smaller differences vanish: 100.01 * 16 = 1600.16
        // becomes 1600. A negative result wraps in the cast, which is well defined for unsigned
        // values.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(HopperJumperDropperRoomTest, ARoomOfEveryKindGivesOneDigestAfter600Steps)
{
    const uint64_t first = IssueRoomDigest(160, 600);
    // The second run builds a new world from the same seed; state left over from the first run
    // would show up as a difference.
    EXPECT_EQ(IssueRoomDigest(160, 600), first);
    EXPECT_NE(IssueRoomDigest(161, 600), first) << "the seed decides the room";
}

TEST(HopperJumperDropperRoomTest, EveryKindOfTheRoomIsSpawnedWithItsRecordAndSetUp)
{
    RoutineWorld world(162);
    for (const auto& kind : kIssueKinds)
    {
        Entity_NPC* npc = world.SpawnAwake(kind[0], kind[1], CellCentre(7, 4));
        ASSERT_NE(npc, nullptr) << kind[0] << "." << kind[1];
        EXPECT_NE(npc->State, 0) << kind[0] << "." << kind[1] << " left its set-up frame";
        EXPECT_GT(npc->MaxHitPoints, 0.0f) << kind[0] << "." << kind[1] << " has a record";
        EXPECT_NE(npc->GetSprite().MainAnimation.Data, nullptr) << kind[0] << "." << kind[1] << " has a sprite";
        // Cleared away before the next kind is spawned in the same cell.
        npc->Remove();
    }
}

} // namespace
