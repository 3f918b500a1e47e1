#pragma once

#include <cstdint>

// What an NPC's volley sets on each shot it fires; the projectile kind applies it to itself,
// so the entity model never names that kind.
struct ProjectileShot
{
    // The fan modes replace the shot's fall before the modifiers add to it.
    bool SetsFall = false;
    float FallingSpeed = 0.0f;
    float FallingAccel = 0.0f;
    float HeightModifier = 0.0f;
    float FallingSpeedModifier = 0.0f;
    float FallingAccelModifier = 0.0f;
    float Scale = 1.0f;
    uint64_t Flags = 0;
    // Aimed volleys steer; the lobbed boss spray leaves these at the shot's own values.
    bool SetsSteering = true;
    float HomingStrength = 0.0f;
    float CurvingStrength = 0.0f;
    float Acceleration = 0.0f;
    int32_t WiggleFrameOffset = 0;
    uint64_t ChangeFlags = 0;
    float ChangeVelocity = 0.0f;
    int32_t ChangeTimeout = 0;
};
