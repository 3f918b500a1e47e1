#pragma once

#include <cstdint>

#include "entity/Entity.h"

// Bits of a projectile's ProjectileFlags and ChangeFlags words.
enum eProjectileFlag : int32_t
{
    ProjectileHomeOnPlayer = 0,
    ProjectileExplosive = 1,
    ProjectileDeathCreepGreen = 2,
    ProjectileDeathCreepDark = 3,
    ProjectileShadowed = 4,
    ProjectileWiggle = 5,
    ProjectileHitsEnemies = 7,
    ProjectileDeathCreepRed = 8,
    ProjectileStealsCoins = 9,
    ProjectileCreepTrail = 10,
    ProjectileSpiralClockwise = 11,
    ProjectileSpiralCounterClockwise = 12,
    ProjectileIgnoresGrid = 13,
    ProjectileCreepPulse = 14,
    ProjectileHeavyHit = 15,
    ProjectileBurstOnDeath = 16,
    ProjectileHighReach = 17,
    ProjectileCurveCounterClockwise = 18,
    ProjectileCurveClockwise = 19,
    ProjectileTurnLevelToPlayer = 20,
    ProjectilePulseAlongPath = 21,
    ProjectileGrowingWiggle = 22,
    ProjectileZigzagWide = 23,
    ProjectileSlowed = 24,
    ProjectileZigzagTight = 25,
    ProjectileReturnToParent = 26,
    ProjectileAccelerating = 27,
    ProjectileDecelerating = 28,
    ProjectileSplitInThree = 29,
    ProjectileWrapAround = 30,
    ProjectileSparesPlayers = 31,
    ProjectileChangeFlagsOnTimeout = 32,
    ProjectileChangeSpeedOnTimeout = 33,
};

constexpr uint64_t ProjectileFlag(eProjectileFlag bit)
{
    return 1ull << bit;
}

// An enemy's shot. It flies by its flag word, falls from its height and pops where it lands
// or hits: the pop runs in the update after the hit, so a landing and a hit pop alike.
class Entity_Projectile : public Entity
{
public:
    Entity_Projectile* ToProjectile() override { return this; }
    const Entity_Projectile* ToProjectile() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Projectile* From(Entity* entity) { return entity != nullptr ? entity->ToProjectile() : nullptr; }
    static const Entity_Projectile* From(const Entity* entity) { return entity != nullptr ? entity->ToProjectile() : nullptr; }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
    // The glowing kind lights; the others only in deep darkness.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return HitsEnemies(); }
    // A shot that splits or pops leaves its own effects, no gibs.
    bool LeavesGibsOnDeath() const override { return false; }

    void AddHeight(float value) { Height += value; }
    void AddFallingSpeed(float value) { FallingSpeed += value; }
    void AddFallingAccel(float value) { FallingAccel += value; }
    void AddScale(float value) { Scale += value; }
    void AddProjectileFlags(uint64_t flags) { ProjectileFlags |= flags; }
    bool HitsEnemies() const override;
    void AddChangeFlags(uint64_t flags) { ChangeFlags |= flags; }
    void ApplyProjectileShot(const ProjectileShot& shot) override;
    bool HasFlag(eProjectileFlag bit) const { return (ProjectileFlags & ProjectileFlag(bit)) != 0; }

    // The animation started last: n of "RegularTear<n>", or 100, 200, 300, 400 by variant;
    // -1 before the first.
    int32_t GetAnimationCode() const { return m_animationCode; }
    // The velocity kept while the projectile hangs held in the air; zero when it is not held.
    const ZIRK::Math::Vector2& GetHeldVelocity() const { return m_heldVelocity; }
    bool IsLaserReflectChecked() const { return m_laserReflectChecked; }
    bool BatBackAsTear(Entity& owner, const ZIRK::Math::Vector2& velocity) override;

    // Negative is up: -23 is 23 units above the floor.
    float Height = -23.0f;
    float FallingSpeed = 0.0f;
    float FallingAccel = 0.0f;
    // For scripts; the projectile itself never reads it.
    float Damage = 0.0f;
    float Scale = 1.0f;
    float HomingStrength = 1.0f;
    float CurvingStrength = 0.015f;
    float Acceleration = 1.01f;
    uint64_t ProjectileFlags = 0;
    int32_t WiggleFrameOffset = 0;
    uint64_t ChangeFlags = 0;
    float ChangeVelocity = 0.0f;
    // Frames between the timeout changes; below 1 the timeout flags do nothing.
    int32_t ChangeTimeout = 30;

private:
    // Update, by topic (Entity_Projectile_Flight.cpp). Each returns false when it ended the
    // update.
    bool ReleaseOrHold();
    void PlayVariantAnimation();
    void UpdateBase(bool slowed);
    void SteerAndPaint();
    void SpawnTrails();
    void Wrap();
    void Spiral();
    void Curve();
    void TurnLevelToPlayer();
    void Wave(float share);
    void Zigzag();
    bool ReturnToParent();
    void SplitInThree();
    bool ReflectOffLasers();
    void Fall(bool slowed);
    void ChangeOnTimeout();
    void SetCollisionByHeight();
    void RepelFromPlayer();
    void Land();
    void MaybeHold();
    bool IsSlowed() const;
    // The fall gain of the room's watch state and the challenge that speeds everything up.
    float FallGain() const;

    // The pop (Entity_Projectile_Impact.cpp).
    void Pop();
    Entity* SpawnVariantPop();
    void SpawnDeathCreep();
    void Burst();
    void StrikePlayer(Entity& player);
    void StrikeFamiliar(Entity& familiar);
    void StrikeEnemy(Entity& enemy);
    float PlayerDamage() const { return Scale > 1.15f ? 2.0f : 1.0f; }
    Entity_Projectile* SpawnChild(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                                  Entity* spawner, bool copySpawner);

    int32_t m_animationCode = -1;
    bool m_laserReflectChecked = false;
    ZIRK::Math::Vector2 m_heldVelocity;
};
