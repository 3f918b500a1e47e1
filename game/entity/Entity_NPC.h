#pragma once

#include "entity/Entity.h"

// The base of every monster and boss.
class Entity_NPC : public Entity
{
public:
    // The parameters of one volley of enemy shots.
    struct ProjectileParams
    {
        // Draws the ring's start angle from the global generator.
        ProjectileParams();

        bool GridCollision = true;
        float HeightModifier = 0.0f;
        float FallingSpeedModifier = 0.0f;
        float FallingAccelModifier = 0.0f;
        float VelocityMulti = 1.0f;
        float Scale = 1.0f;
        float CircleAngle = 0.0f;
        float HomingStrength = 1.0f;
        float CurvingStrength = 0.005f;
        float Acceleration = 1.01f;
        float Spread = 1.0f;
        ColorMod Color;
        uint64_t BulletFlags = 0;
        ZIRK::Math::Vector2 PositionOffset;
        ZIRK::Math::Vector2 TargetPosition;
        ZIRK::Math::Vector2 FireDirectionLimit;
        float DotProductLimit = -1000.0f;
        int32_t WiggleFrameOffset = 0;
        uint64_t ChangeFlags = 0;
        float ChangeVelocity = 0.0f;
        int32_t ChangeTimeout = 30;
        float DepthOffset = 0.0f;
        int32_t Variant = 0;
    };

    ~Entity_NPC() override { SetEntityRef(nullptr); }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void LoadConfig() override;
    void ClearReferences() override;
    bool CanShutDoors() const override;
    bool IsBoss() const override { return m_isBoss; }
    bool HandleCollision(Entity* other, bool first) override;
    // NPCs that split also meet the pickups; the bouncing kinds bounce harder off walls.
    uint32_t GetCollisionGroups() const override;
    float BounceOffWall(float dot) override;
    bool IgnoresStatusTickFrom(const EntityRef& source) const override;
    ColorMod GetDamageFlashColor() const override;
    bool BurstsHeavily() const override;
    bool BurstsAsLargeBoss() const override;
    // The golden statue turns to gold.
    bool TakeMidasTouch() override;

    // Parent or Child as an NPC; null, after an assertion message, when it is another class.
    Entity_NPC* GetParentNPC() const;
    Entity_NPC* GetChildNPC() const;
    void SetCanShutDoors(bool value);
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    int32_t GetChampionColorIdx() const { return m_championColor; }
    Entity* GetEntityRef() const { return m_entityRef.Get(); }
    void SetEntityRef(Entity* entity) { SetTracked(m_entityRef, entity); }

    // Drops the path finder's movement target. Not built yet: nothing happens until the path finder exists.
    void ResetPathFinderTarget() override {}

    // Turns the NPC into another kind in place, keeping its slot.
    void Morph(int32_t type, int32_t variant, int32_t subtype, int32_t championColor);

private:
    EntityHandle m_entityRef;
    float m_scale = 1.0f;
    bool m_canShutDoors = false;
    bool m_isBoss = false;
    int32_t m_championColor = -1;
};
