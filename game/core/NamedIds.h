#pragma once

#include <cstdint>

// The ids of entities, items and rooms that the game's code names. Each subsystem adds the
// ids it uses here instead of keeping local numbers.

// Entity types with a class of their own; 10 to 999 are NPCs, every other value is served
// by the NPC pool too.
enum eEntityType : int32_t
{
    EntPlayer = 1,
    EntTear = 2,
    EntFamiliar = 3,
    EntBomb = 4,
    EntPickup = 5,
    EntSlot = 6,
    EntLaser = 7,
    EntKnife = 8,
    EntProjectile = 9,
    EntNpcFirst = 10,
    EntNpcLast = 999,
    EntEffect = 1000,
    EntText = 9001,
};

// Effect variants (entity type 1000).
enum eEffectVariant : int32_t
{
    EffectRockGib = 4,
    // Blood, bone, gut and eye gibs by subtype 0 to 3.
    EffectGib = 5,
    EffectBloodSplat = 7,
    EffectPoopGib = 58,
    EffectRockChip = 59,
    EffectWormGib = 63,
};

// The creep effect variants that belong to the players.
constexpr bool IsPlayerCreepEffect(int32_t variant)
{
    switch (variant)
    {
    case 32: case 37: case 44: case 45: case 46: case 53: case 54: case 78: case 90: case 92: case 93:
        return true;
    default:
        return false;
    }
}

// Room types.
enum eRoomType : int32_t
{
    RoomTypeCurse = 7,
    RoomTypeChallenge = 8,
};
