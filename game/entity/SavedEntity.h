#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// An entity a room keeps while it is left and spawns again when it is entered. Most fields
// belong to one kind (pickups, bombs, slots); the defaults are those of a record no kind has
// filled in yet.
struct SavedEntity
{
    int32_t Type = 0;
    int32_t Variant = 0;
    int32_t SubType = 0;
    // Kind-specific: a slot's counter, a sturdy NPC's hit points, a pedestal's overlay frame.
    int32_t ExtraValue = 0;
    int32_t Charge = 0;
    int32_t Price = 0;
    int32_t ShopItemId = -1;
    bool Touched = false;
    int32_t Timeout = -1;
    ZIRK::Math::Vector2 Position;
    bool TheresOptionsPickup = false;
    uint32_t InitSeed = 0;
    // The state of the entity's drop generator.
    uint32_t DropSeed = 0;
    uint64_t BombFlags = 0;
    int32_t SpawnerType = 0;
    int32_t SpawnerVariant = 0;
    bool IsFetus = false;
    float ExplosionDamage = 60.0f;
    float RadiusMultiplier = 1.0f;
    bool AutoUpdatePrice = true;
};
