#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

// A kind placed in a routine world's room.
struct PlacedKind
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    ZIRK::Math::Vector2 At;
};

// Places each kind with health enough that none dies.
inline void PlaceToughened(RoutineWorld& world, std::initializer_list<PlacedKind> kinds)
{
    for (const PlacedKind& placed : kinds)
    {
        if (Entity_NPC* npc = world.SpawnNpc(placed.Type, placed.Variant, placed.At, placed.SubType))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
}

// The room after the steps, the player kept whole: every entity's kind, place, health and state
// mixed into one value.
inline uint64_t RoomDigest(std::initializer_list<PlacedKind> kinds, uint32_t seed, int frames)
{
    RoutineWorld world(seed);
    PlaceToughened(world, kinds);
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
