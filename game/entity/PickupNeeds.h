#pragma once

#include <cstdint>

// What a player holds that decides which pickup it needs most. Hearts count in halves.
struct PickupNeeds
{
    int32_t Hearts = 0;
    int32_t HeartContainers = 0;
    // The containers and, for the characters that can hold them, the bone hearts.
    int32_t EffectiveMaxHearts = 0;
    int32_t SoulHearts = 0;
    int32_t Keys = 0;
    int32_t Bombs = 0;
    int32_t Coins = 0;
    // The player's own reason to be given no trinket.
    bool RefusesTrinket = false;
    // A trinket already lies in the room.
    bool TrinketInRoom = false;
};

// Replaces a drop (pickup variant and subtype) by the pickup these needs call for most; a
// replacement of the same variant keeps the drop's subtype.
void ChooseNeededPickup(const PickupNeeds& needs, int32_t& variant, int32_t& subtype);
