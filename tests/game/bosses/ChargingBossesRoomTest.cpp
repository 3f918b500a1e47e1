#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every form of the lane dasher, the slowing summoner, the leaping laser beast, the charging
// pair, the darkening charger, the screaming flyer and the phased beam boss.
const int32_t kChargingKinds[][2] = {
    {65, 0}, {65, 1}, {65, 10}, {66, 0}, {66, 30}, {81, 0}, {81, 1}, {82, 0}, {83, 0}, {267, 0}, {268, 0}, {102, 0}, {102, 1},
};

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t ChargingRoomDigest(uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    world.Player().Position = CellCentre(7, 8);
    int slot = 0;
    for (const auto& kind : kChargingKinds)
    {
        const Vector2 at = CellCentre(1 + (slot % 6) * 2, 1 + 3 * (slot / 6));
        if (Entity_NPC* npc = world.SpawnNpc(kind[0], kind[1], at))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        ++slot;
    }
    world.Step(frames);
    uint64_t digest = 1469598103934665603ull;
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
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

TEST(ChargingBossesRoomTest, ARoomOfEveryChargingBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = ChargingRoomDigest(94, 600);
    EXPECT_EQ(ChargingRoomDigest(94, 600), first);
    EXPECT_NE(ChargingRoomDigest(95, 600), first) << "the seed decides the room";
}

// A minion, a copy or a partner whose linked boss is removed mid-attack goes on without it.
TEST(ChargingBossesRoomTest, EveryLinkedPartOutlivesItsPartner)
{
    const struct
    {
        int32_t PartType;
        int32_t PartVariant;
        int32_t PartState;
        int32_t BossType;
        int32_t BossVariant;
        bool Survives;
    } cases[] = {
        {66, 10, 4, 66, 0, false},
        {66, 20, 4, 66, 30, true},
        // A copy in its dash still leaves at its first lane change.
        {65, 1, 9, 65, 1, false},
        {83, 0, 8, 82, 0, true},
        {81, 0, 10, 81, 0, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(96);
        Entity_NPC* boss = world.SpawnAwake(c.BossType, c.BossVariant, CellCentre(3, 3));
        ASSERT_NE(boss, nullptr);
        Entity_NPC* part = world.SpawnNpc(c.PartType, c.PartVariant, CellCentre(9, 5), 0, boss);
        ASSERT_NE(part, nullptr);
        part->ClearEntityFlags(EntityFlag::Appearing);
        part->SetParent(boss);
        world.Step(3);
        part->State = c.PartState;
        part->StateFrame = 2;
        world.Step(5);
        boss->Remove();
        for (int frame = 0; frame < 120; ++frame)
        {
            world.Step();
            ASSERT_TRUE(std::isfinite(part->Position.X) && std::isfinite(part->Position.Y)) << c.PartType;
        }
        EXPECT_EQ(part->GetParent(), nullptr);
        EXPECT_EQ(part->Exists() && !part->IsDead(), c.Survives) << c.PartType << "." << c.PartVariant;
    }
}

} // namespace
