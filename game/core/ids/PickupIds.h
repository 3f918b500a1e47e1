#pragma once

#include <cstdint>

// Pickup variants (entity type 5).
enum ePickupVariant : int32_t
{
    // Any pickup, drawn when it spawns.
    PickupRandom = 0,
    PickupHeart = 10,
    PickupCoin = 20,
    PickupKey = 30,
    PickupBomb = 40,
    PickupChest = 50,
    // The chest that counts the openings still to come.
    PickupCountingChest = 53,
    PickupLockedChest = 60,
    PickupPill = 70,
    PickupCollectible = 100,
    PickupShopItem = 150,
    PickupCard = 300,
    PickupTrinket = 350,
};

// Pickup variants the rooms name.
enum eRoomPickupVariant : int32_t
{
    // A card drawn when the room spawns it.
    PickupRandomCard = 301,
    PickupEternalChest = 360,
    PickupTrophy = 370,
};

// Heart and coin subtypes.
enum ePickupSubType : int32_t
{
    CoinDouble = 1,
    HeartFull = 1,
    HeartSoul = 3,
    HeartBlended = 6,
};

// Pickups a reroll of the floor's pickups leaves alone.
constexpr bool KeepsVariantOnPickupReroll(int32_t variant)
{
    return variant == PickupCollectible || variant == 340 || variant == 370 || variant == 380;
}

// Chests the attractor leaves closed where they stand.
constexpr bool IsAttractorProofChest(int32_t variant)
{
    return variant == PickupChest || variant == PickupLockedChest || variant == 360;
}

// Chests and pedestals: empty (subtype 0) once opened or taken.
constexpr bool IsContainerPickup(int32_t variant)
{
    switch (variant)
    {
    case PickupChest: case 51: case 52: case PickupCountingChest: case 54: case PickupLockedChest:
    case PickupCollectible: case 360:
        return true;
    default:
        return false;
    }
}

// Slot variants (entity type 6).
enum eSlotVariant : int32_t
{
    // Kept in its room even once broken or paid out.
    SlotKeptWhenBroken = 8,
    // Counts on two counters.
    SlotWithTwoCounters = 10,
};
