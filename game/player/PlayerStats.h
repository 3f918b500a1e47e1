#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

// The statistics the item evaluation recomputes, the inputs it sums them from, and the cache
// flags that name what is waiting to be recomputed.
class PlayerStats
{
public:
    static constexpr int32_t kStatCount = 6;
    static constexpr int32_t kStatTimerCount = 5;
    static constexpr uint32_t kAllCacheFlags = 0xFFFFFFFFu;

    // The base statistics of a new player, with no step, modifier or timer, and nothing pending.
    void Reset();
    void AddCacheFlags(uint32_t flags) { CacheFlags |= flags; }

    // Frames until the next shot.
    int32_t FireDelay = 0;
    int32_t MaxFireDelay = 10;
    float ShotSpeed = 1.0f;
    float Damage = 3.5f;
    float TearHeight = -23.75f;
    float TearFallingSpeed = 0.2f;
    float TearFallingAcceleration = 0.0f;
    uint64_t TearFlags = 0;
    ColorMod TearColor;
    ColorMod LaserColor;
    // Steps added by items and pills: speed, tears, damage, range, shot speed, luck.
    int32_t StatSteps[kStatCount] = {};
    int32_t DonationLuck = 0;
    float ActiveDamageBonus = 0.0f;
    // Offsets drawn for the randomized player type: speed, fire delay, damage, range, shot
    // speed, luck.
    float StatModifiers[kStatCount] = {};
    // Grows while the speed-ramping effect runs; the room hooks reset it.
    float SpeedRamp = 0.0f;
    float MoveSpeed = 1.0f;
    float Luck = 0.0f;
    bool CanFly = false;
    uint32_t CacheFlags = 0;
    float TearPoisonDamage = 3.5f;
    // Damage, speed and tear-height factors and the fire-delay divisor.
    float StatMultipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Damage, fire delay, speed, shot speed with range, luck: a positive entry gives its bonus.
    int32_t StatTimers[kStatTimerCount] = {};
    // Tears-up steps, each worth half a step in the fire-delay sum.
    int16_t BonusTearSteps = 0;
};
