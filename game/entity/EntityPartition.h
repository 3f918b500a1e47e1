#pragma once

#include <cstdint>

// The groups a radius query can ask for; several combine with | into a mask.
enum class EntityPartition : uint32_t
{
    Familiar = 1,
    EnemyProjectile = 2,
    TearOrKnife = 4,
    BombOrEnemy = 8,
    PickupOrSlot = 16,
    Player = 32,
    Effect = 64,
};

constexpr uint32_t operator|(EntityPartition a, EntityPartition b)
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}

constexpr uint32_t operator|(uint32_t mask, EntityPartition partition)
{
    return mask | static_cast<uint32_t>(partition);
}
