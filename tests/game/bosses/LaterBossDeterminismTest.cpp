#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

struct LaterPlaced
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    Vector2 At;
};

// Every form of the sliding summoners, the burrowers and the moody blob, with a pulse mine.
const LaterPlaced kLaterRoom[] = {
    {261, 0, 0, {120.0f, 200.0f}}, {261, 1, 0, {520.0f, 200.0f}}, {261, 0, 1, {120.0f, 360.0f}},
    {261, 0, 2, {520.0f, 360.0f}}, {269, 0, 0, {200.0f, 280.0f}}, {269, 0, 1, {440.0f, 280.0f}},
    {269, 0, 2, {320.0f, 180.0f}}, {401, 0, 0, {320.0f, 380.0f}}, {401, 0, 1, {240.0f, 380.0f}},
    {402, 0, 0, {400.0f, 380.0f}}, {402, 0, 1, {320.0f, 280.0f}}, {295, 0, 0, {160.0f, 160.0f}},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t LaterRoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    for (const LaterPlaced& placed : kLaterRoom)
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

TEST(LaterBossDeterminismTest, ARoomOfEveryLaterBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = LaterRoomDigest(97, 600);
    EXPECT_EQ(LaterRoomDigest(97, 600), first);
    EXPECT_NE(LaterRoomDigest(98, 600), first) << "the seed decides the room";
}

// Minions and mines taken away while the bosses use them leave nothing dangling.
TEST(LaterBossDeterminismTest, MinionsRemovedMidAttackLeaveTheBossesWhole)
{
    RoutineWorld world(99);
    for (const LaterPlaced& placed : kLaterRoom)
    {
        if (Entity_NPC* npc = world.SpawnNpc(placed.Type, placed.Variant, placed.At, placed.SubType))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
    for (int frame = 0; frame < 400; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        if (frame % 7 != 0)
            continue;
        for (const int32_t minion : {217, 85, 23, 244, 58, 295})
            for (Entity* entity : world.Living(minion))
                entity->Remove();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(std::isfinite(entity->Position.X) && std::isfinite(entity->Position.Y)) << entity->Type;
    }
    EXPECT_FALSE(world.Living(402).empty() && world.Living(261).empty());
}

} // namespace
