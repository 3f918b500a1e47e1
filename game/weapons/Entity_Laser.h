#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"
#include "entity/EntityHandle.h"
#include "weapons/HomingLaser.h"

class RoomGrid;

// A beam: straight from its position along its angle, sampled along its bendable path, or a
// ring about its position. It finds its own victims, so collision pairs pass it by. Its own
// files: the update (first update, beam update, fade, timeout, turning), the end point, the
// hits and the drawing.
class Entity_Laser : public Entity
{
public:
    Entity_Laser* ToLaser() override { return this; }
    const Entity_Laser* ToLaser() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Laser* From(Entity* entity) { return entity != nullptr ? entity->ToLaser() : nullptr; }
    static const Entity_Laser* From(const Entity* entity) { return entity != nullptr ? entity->ToLaser() : nullptr; }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // Sampled beams cast their strip on the floor.
    bool RenderShadowLayer(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
    // A beam takes the beams it made with it.
    void Remove() override;
    // A beam keeps its own course: the grid does not stop it.
    void UpdateGridCollision() override {}
    void SetTimeout(int32_t timeout) override { Timeout = timeout; }
    // A beam's lights lie along its length; the room's light pass places them, not this one light.
    bool GiveLight(const EntityLight::Facts&, EntityLight&) const override { return false; }

    // Spawns a laser of the variant at position, turned to angle degrees, through the room;
    // null when the room refuses it.
    static Entity_Laser* ShootAngle(int32_t variant, const ZIRK::Math::Vector2& position, float angle,
                                    int32_t timeout, const ZIRK::Math::Vector2& offset, Entity* source);
    // Where a ray from start along direction leaves the running room, widened by margin and
    // shifted against the drawing offset; the start itself when no room runs.
    static ZIRK::Math::Vector2 CalculateEndPoint(const ZIRK::Math::Vector2& start,
                                                 const ZIRK::Math::Vector2& direction,
                                                 const ZIRK::Math::Vector2& offset, const Entity* owner,
                                                 float margin);
    // The same clipping against the given room grid, without the stop at a player.
    static ZIRK::Math::Vector2 ClipToRoom(const RoomGrid& grid, const ZIRK::Math::Vector2& start,
                                          const ZIRK::Math::Vector2& direction,
                                          const ZIRK::Math::Vector2& offset, float margin);

    // How a beam's path finds its targets.
    enum eLaserHomingType : int32_t
    {
        LASER_HOMING_NONE = 0,
        // Chains from target to target.
        LASER_HOMING_CHAIN = 1,
        // Seeks one target.
        LASER_HOMING_SEEK = 2,
    };

    void SetAngle(float degrees);
    void SetActiveRotation(int32_t delay, float degrees, float speed, bool adjustTimeout);
    void SetTearFlags(uint64_t flags);
    void SetHomingType(int32_t type) { m_homingType = type; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }
    int32_t GetHomingType() const { return m_homingType; }
    float GetMaxDistance() const { return m_maxDistance; }
    bool IsCircleLaser() const
    {
        return SubType >= LaserSubTypeDriftingRing && SubType <= LaserSubTypeFollowingRing;
    }
    const HomingLaser& GetPath() const { return m_path; }
    void SetPath(const HomingLaser& path) { m_path = path; }

    // Whether the damage pass may hurt the entity.
    bool CanDamage(const Entity& entity) const;
    // The effect that sits where the beam ends, kept as the laser's child.
    void SpawnImpactEffect(bool fromSplit);
    // The ring aura: every vulnerable enemy within Radius takes CollisionDamage.
    void DamageInRadius();

    ZIRK::Math::Vector2 ParentOffset;
    float StartAngleDegrees = 0.0f;
    float AngleDegrees = 0.0f;
    float LastAngleDegrees = 0.0f;
    uint64_t TearFlags = 0;
    // Frames left; 0 or less is no limit.
    int32_t Timeout = 0;
    bool FirstUpdate = true;
    bool SampleLaser = false;
    bool Shrink = false;
    float LaserLength = 0.0f;
    // How far a bending beam's far end turns, -1..1 of half a turn.
    float CurveStrength = 0.0f;
    float Radius = 80.0f;
    bool IsActiveRotating = false;
    int32_t RotationDelay = 0;
    float RotationDegrees = 0.0f;
    float RotationSpd = 0.0f;
    ZIRK::Math::Vector2 EndPoint;
    bool DisableFollowParent = false;
    bool OneHit = false;
    bool GridHit = false;
    bool SoundMuted = false;
    float BlackHpDropChance = 0.0f;
    // Made by a split: such a beam does not split again at a familiar of the same kind.
    bool MultidimensionalTouched = false;
    bool ColorSplitTouched = false;
    EntityHandle BounceLaser;
    EntityHandle TwinSplitLasers[2];
    EntityHandle ColorSplitLasers[4];

private:
    // Entity_Laser_Update.cpp
    void InitBeam();
    void UpdateBeam();
    void UpdateRing();
    void FollowParent();
    void RebuildPath();
    void BendWithParent(const ZIRK::Math::Vector2& d, const RoomGrid& grid);
    void UpdateStraightEnd();
    void Fade();
    void CountDown();
    void TurnActively();
    bool MaySampleAfterParent() const;
    void PlayFireSound() const;
    // Entity_Laser_Ring.cpp
    float RingRadius() const;
    void KeepRingInRoom(float radius, float& blend);
    void PlaceRingImpact(float radius);
    // Entity_Laser_Splits.cpp
    void FinishSampledBeam();
    bool SplitTwoWay();
    bool SplitFourWay();
    void DropImpactAfterSplit();
    Entity_Laser* RefreshChild(EntityHandle& slot, const ZIRK::Math::Vector2& at, float angle, const ColorMod& colour,
                               bool twin);
    void Bounce();
    void RemoveChildren(EntityHandle* slots, int32_t count);
    // Entity_Laser_Impact.cpp
    void PlaceImpactEffect();
    void PlaceStraightImpact(const ZIRK::Math::Vector2& direction);
    void ThrowSparks();
    // Entity_Laser_Hits.cpp
    void DoDamage();
    float RingDistanceFactor() const;
    void HurtGrid(const ZIRK::Math::Vector2& offset) const;
    void HurtGridAlongSamples(const ZIRK::Math::Vector2& offset, const RoomGrid& grid) const;
    void HurtGridAhead(const ZIRK::Math::Vector2& offset, const RoomGrid& grid) const;
    void HitEntities(float damage);
    bool HitsAlongSamples(const Entity& entity) const;
    bool HitsStraight(const Entity& entity) const;
    void DamageEntity(float damage, Entity& entity);
    bool IsPlayerSideBeam() const;
    // Entity_Laser_Render.cpp
    void RenderStrip(const ZIRK::Math::Vector2& offset);
    void RenderStraight(const ZIRK::Math::Vector2& offset);
    void RenderPiece(const ZIRK::Math::Vector2& from, const ZIRK::Math::Vector2& to, const ZIRK::Math::Vector2& offset);

    HomingLaser m_path;
    int32_t m_homingType = 0;
    float m_maxDistance = 0.0f;
};
