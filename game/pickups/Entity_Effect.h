#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A visual effect, creep or decal.
class Entity_Effect : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    // Flames, flashes and glows light the room, some only in deep darkness.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    // Some marks and debris stay; debris is scattered anew, a link keeps its chain's value.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Creep variants that belong to the players.
    static bool IsPlayerCreep(int32_t variant);

    // Sets both countdowns.
    void SetTimeout(int32_t frames) override;
    void SetRotation(float rotation) override { Rotation = rotation; }
    void SetRubble(int32_t rubble) override { m_rubble = rubble; }
    void SetRadii(float minimum, float maximum);
    int32_t GetTimeout() const { return m_timeout; }
    float GetMinRadius() const { return m_minRadius; }
    float GetMaxRadius() const { return m_maxRadius; }

    float m_height = 0.0f;
    float FallingSpeed = 0.0f;
    float Rotation = 0.0f;
    float Scale = 1.0f;
    // Set on a rock gib so that its update shows it as rubble.
    int32_t m_rubble = 0;
    // Ties a chain of linked effects together; -1 for a link whose head is gone.
    int32_t LinkValue = 0;

private:
    // An explosion's flash, fading over its first frames.
    bool GiveBlastLight(EntityLight& light) const;
    // Small flames light only deep darkness, once a cell.
    bool GiveSmallFlameLight(const EntityLight::Facts& facts, EntityLight& light) const;

    int32_t m_timeout = 0;
    int32_t m_lifeSpan = 0;
    float m_minRadius = 0.0f;
    float m_maxRadius = 0.0f;
};
