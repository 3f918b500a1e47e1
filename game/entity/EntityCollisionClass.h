#pragma once

#include <cstdint>

// Which other entities an entity collides with.
enum class EntityCollisionClass : int32_t
{
    None = 0,
    PlayerOnly = 1,
    PlayerObjects = 2,
    Enemies = 3,
    All = 4,
};
