#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A bomb.
class Entity_Bomb : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool LeavesBloodSplat() const override { return false; }
    bool PrimeSwallowed() override;
    // The fiery kind glows.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    // Its flags, damage and size come back with the room.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Sets both countdowns of the fuse.
    void SetExplosionCountdown(int32_t frames);
    int32_t GetExplosionCountdown() const { return m_explosionCountdown; }

    uint64_t TearFlags = 0;
    bool IsFetus = false;
    float ExplosionDamage = 60.0f;
    float RadiusMultiplier = 1.0f;

private:
    int32_t m_explosionCountdown = 0;
    int32_t m_explosionCountdownStart = 0;
};
