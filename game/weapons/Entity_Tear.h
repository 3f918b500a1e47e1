#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A player's shot.
class Entity_Tear : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    // The glowing kinds light; the others only under the seed that makes tears glow.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    bool CountsAsContact() const override { return false; }
    bool StopsAtGridObjects() const override { return true; }
    bool SlipsOutOfCellEdges() const override { return true; }

    float Height = 0.0f;
    float FallingSpeed = 0.0f;
    float FallingAcceleration = 0.0f;
    float HomingFriction = 0.85f;
    float Scale = 1.0f;
    float BaseScale = 1.0f;
    uint64_t TearFlags = 0;
    int32_t TearIndex = 0;
    float BaseDamage = 0.0f;
    float KnockbackMultiplier = 1.0f;
    float DeadEyeIntensity = 0.0f;
    bool CanTriggerStreakEnd = true;
};
