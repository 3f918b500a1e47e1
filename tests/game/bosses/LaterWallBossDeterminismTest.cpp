#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace later_wall_boss_determinism_test {

using ZIRK::Math::Vector2;

// The head thrower and its head, the teleporting bomber with a chaser and a hole of each kind, and
// the face on the top wall, and the orbit bouncer with its orbiters.
struct Placed
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    Vector2 At;
};

const Placed kRoom[] = {
    {405, 0, 0, {120.0f, 200.0f}}, {405, 0, 2, {520.0f, 200.0f}}, {405, 1, 0, {320.0f, 300.0f}},
    {404, 0, 0, {200.0f, 360.0f}}, {404, 0, 1, {440.0f, 360.0f}}, {404, 1, 0, {320.0f, 360.0f}},
    {291, 0, 0, {160.0f, 280.0f}}, {291, 1, 0, {480.0f, 280.0f}}, {291, 2, 0, {320.0f, 220.0f}},
    {266, 0, 0, {320.0f, 160.0f}}, {409, 0, 0, {400.0f, 240.0f}},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t RoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    for (const Placed& placed : kRoom)
    {
        if (Entity_NPC* npc = world.SpawnNpc(placed.Type, placed.Variant, placed.At, placed.SubType))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
    uint64_t digest = 1469598103934665603ull;
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (int frame = 0; frame < frames; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(LaterWallBossDeterminismTest, ARoomOfEveryLaterBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(95, 600);
    EXPECT_EQ(RoomDigest(95, 600), first);
    EXPECT_NE(RoomDigest(96, 600), first) << "the seed decides the room";
}

} // namespace later_wall_boss_determinism_test
