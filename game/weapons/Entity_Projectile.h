#pragma once

#include <cstdint>

#include "entity/Entity.h"

// An enemy's shot.
class Entity_Projectile : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    // The glowing kind lights; the others only in deep darkness.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return HitsEnemies(); }

    void AddHeight(float value) { Height += value; }
    void AddFallingSpeed(float value) { FallingSpeed += value; }
    void AddFallingAccel(float value) { FallingAccel += value; }
    void AddProjectileFlags(uint64_t flags) { ProjectileFlags |= flags; }
    bool HitsEnemies() const override;
    void AddChangeFlags(uint64_t flags) { ChangeFlags |= flags; }
    void ApplyProjectileShot(const ProjectileShot& shot) override;

    float Height = 0.0f;
    float FallingSpeed = 0.0f;
    float FallingAccel = 0.0f;
    float Scale = 1.0f;
    float HomingStrength = 0.0f;
    float CurvingStrength = 0.0f;
    float Acceleration = 0.0f;
    uint64_t ProjectileFlags = 0;
    int32_t WiggleFrameOffset = 0;
    uint64_t ChangeFlags = 0;
    float ChangeVelocity = 0.0f;
    int32_t ChangeTimeout = 0;
};
