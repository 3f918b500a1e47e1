#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "core/ids/TearFlagIds.h"
#include "entity/Entity.h"
#include "entity/EntityHandle.h"


// A shot of a player, a familiar or another tear: it flies and falls, steers by its tear flags,
// hits what it touches and ends in a splash. Its own files: flight (Update order, landing, grid
// hits), steering, splash (the end and the splits), modes (links, carried beams, hovering,
// sticking), hits, render and guided tears.
class Entity_Tear : public Entity
{
public:
    Entity_Tear* ToTear() override { return this; }
    const Entity_Tear* ToTear() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Tear* From(Entity* entity) { return entity != nullptr ? entity->ToTear() : nullptr; }
    static const Entity_Tear* From(const Entity* entity) { return entity != nullptr ? entity->ToTear() : nullptr; }

    // The Index values of the entities the tear has hit, sorted, in a fixed array: a tear that
    // passes through more enemies than this forgets none it holds and records no new one.
    class HitList
    {
    public:
        static constexpr int32_t kCapacity = 64;

        bool Contains(int32_t index) const;
        void Insert(int32_t index);
        void Erase(int32_t index);
        void Clear() { m_count = 0; }
        int32_t Count() const { return m_count; }

    private:
        // The first position whose value is not below index.
        int32_t LowerBound(int32_t index) const;

        int32_t m_values[kCapacity] = {};
        int32_t m_count = 0;
    };

    // Why a tear ended, or'ed into DeathFlags.
    static constexpr int32_t kDeathGrid = 0x1;
    static constexpr int32_t kDeathWall = 0x2;
    static constexpr int32_t kDeathFloor = 0x4;
    static constexpr int32_t kDeathEntity = 0x8;
    static constexpr int32_t kDeathDwindled = 0x10;
    static constexpr int32_t kDeathStickBlast = 0x20;
    static constexpr int32_t kDeathStickTimeout = 0x40;

    Entity_Tear() = default;
    ~Entity_Tear() override = default;

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
    void SetCollisionDamage(float damage) override;
    void ClearReferences() override;
    // The glowing kinds light; the others only under the seed that makes tears glow.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    bool CountsAsContact() const override { return false; }
    bool StopsAtGridObjects() const override { return true; }
    bool SlipsOutOfCellEdges() const override { return true; }
    // Tears stream through their pool: a slot keeps its sprite for the next tear of the file.
    bool KeepsSpriteForReuse() const override { return true; }

    // Setters the scripts reach as properties.
    void SetHeight(float height);
    void SetScale(float scale);
    void SetTearFlags(uint64_t flags);
    void SetDeadEyeIntensity(float intensity);
    void SetKnockbackMultiplier(float multiplier) { KnockbackMultiplier = multiplier; }
    void SetWaitFrames(int32_t frames) { WaitFrames = frames; }
    void SetParentOffset(const ZIRK::Math::Vector2& offset) { ParentOffset = offset; }
    bool HasTearFlag(int32_t bit) const { return (TearFlags & TearFlagBit(bit)) != 0; }

    // Picks the animation for the variant and size, scales the sprite and the overlays and sets
    // the collision size.
    void ResetSpriteScale();
    void ChangeVariant(int32_t variant);
    // A new tear like this one; null when the room refuses it.
    Entity_Tear* SpawnCopy(Entity* spawner);

    // The height as drawn: PositionOffset.Y for a tear at height.
    float GetDrawnOffset(float height) const;

    // The splits of an ending tear (side tears, shards, light beams).
    void TriggerImpactEffects();
    // The burst of the trailing variants; halve when the tear bounced on this update.
    void ScatterShots(bool halve);
    void ApplyLoopOffset();
    void ApplyBroadWaveOffset();
    // Frames of half a bounce of a guided bouncing tear.
    int32_t GetPulsePeriodBase() const;

    // Shared with bombs, knives and effects.
    static void ApplyTearFlagEffects(Entity* hit, uint64_t flags, Entity* source, float damage);
    static void DamageEnemiesInRadius(const ZIRK::Math::Vector2& position, Entity* source, float radius, float damage,
                                      uint64_t flags);

    // Tracked references.
    Entity* GetStickTarget() const { return m_stickTarget.Get(); }
    void SetStickTarget(Entity* entity) { SetTracked(m_stickTarget, entity); }
    Entity* GetLinkLaser() const { return m_linkLaser.Get(); }
    Entity* GetLinkPartner() const { return m_linkPartner.Get(); }
    Entity* GetCarriedLaser() const { return m_carriedLaser.Get(); }

    ANM2& GetHaloSprite() { return m_haloSprite; }
    ANM2& GetEffectSprite() { return m_effectSprite; }
    ANM2& GetDeadEyeSprite() { return m_deadEyeSprite; }

    float Height = -23.0f;
    float FallingSpeed = 0.0f;
    float FallingAcceleration = 0.0f;
    float HomingFriction = 0.85f;
    float Scale = 1.0f;
    float BaseScale = 1.0f;
    uint64_t TearFlags = 0;
    int32_t WaitFrames = 0;
    ZIRK::Math::Vector2 ContinueVelocity;
    HitList HitIndices;
    int32_t TearIndex = 0;
    float BaseDamage = 3.5f;
    float Rotation = 0.0f;
    int32_t AnimationKey = -1;
    float KnockbackMultiplier = 1.7f;
    float DeadEyeIntensity = 0.0f;
    bool MultidimensionalTouched = false;
    bool FamiliarCopied = false;
    bool Bounced = false;
    int32_t BounceCount = 0;
    int32_t DeathFlags = 0;
    ZIRK::Math::Vector2 StickDiff;
    int32_t StickTimer = 0;
    bool CanTriggerStreakEnd = true;
    ZIRK::Math::Vector2 PosDisplacement;
    ZIRK::Math::Vector2 ParentOffset;
    int32_t HoldTimer = 0;
    ZIRK::Math::Vector2 HoldOffset;
    ZIRK::Math::Vector2 HoldVelocity;

private:
    // Flight (Entity_Tear_Flight.cpp).
    bool UpdateHold();
    void UpdateWait();
    void UpdateOrientation();
    void SpawnTrail();
    // True when the tear landed, which skips the grid hits.
    bool UpdateLanding();
    void UpdateGridHits();
    void UpdateWallStick();
    void RunBaseUpdate(ZIRK::Math::Vector2& startPosition);
    void UpdateFalling();
    void HurtGridAt(const ZIRK::Math::Vector2& position, int32_t strength) const;
    bool HurtFirstGridAround(const ZIRK::Math::Vector2& position, int32_t strength) const;
    void TellOwnerOfMiss(bool clearDeadEye);

    // Steering (Entity_Tear_Steering.cpp).
    void UpdateRightAngleTurns();
    void UpdateCircling();
    void UpdateSeeking();
    void UpdateGrowth();
    void UpdateDwindling();
    void UpdatePassObstacles();
    void UpdateReturnToOwner();
    void UpdateSideWave();
    void UpdateSizeThrob();
    void UpdateHaloAura();
    void UpdateTearBounces();
    void UpdateWrapAround();

    // Splash (Entity_Tear_Splash.cpp).
    void UpdatePuddle();
    // The end of a dead tear; false when it was removed.
    bool PlayEnd();
    void SpawnSplashEffect(int32_t effect, int32_t subtype);
    void SpawnCrossSplit(bool bouncedNow);
    void SpawnDroplets();
    void SpawnSideSplit(bool floatingBounce);
    void SpawnShards(bool floatingBounce);
    void SpawnLightBeams();
    Entity* SpawnScatterShot(Entity* player, float angle);

    // Modes (Entity_Tear_Modes.cpp).
    void UpdateLinkLaser();
    void AlignLinkLaser();
    void UpdateCarriedLaser();
    void UpdateBouncePulse();
    // False when the tear burst or was absorbed, which ends the update.
    bool UpdateHover();
    void BurstHover();
    void MergeHover();
    void RideOwnerBeam();
    // Frames a tear stays stuck after the hit that sticks it.
    int32_t StickFramesFor() const;
    void RestartAnimation();
    void UpdateStuck();
    void UpdateClingHits();

    // Hits (Entity_Tear_Hits.cpp).
    bool DecideFate(Entity* other, bool explosive);
    void SpawnAllies(Entity* other);
    void SlayAndScatter();

    // Guided (Entity_Tear_Guided.cpp).
    // False when the tear was removed, which ends the update.
    bool UpdateGuided();
    void RefreshGuided(Entity* player);
    void SteerChildChain();
    void KeepNearPlayer(Entity* player);
    void FollowParentTear(const Entity& parent);
    void OrbitParent(const Entity& parent);
    void KeepInsideRoom();
    void MoveGuidedHalfStep();

    // Whose tear it is: the Parent when it is a player, or the player of a familiar Parent.
    Entity* GetOwnerPlayer() const;
    Entity* GetParentPlayer() const;
    // A copy of the tear's colour as the base colour of another entity.
    void CopyColorTo(Entity& entity) const;
    void CopyMarksTo(Entity_Tear& tear) const;
    void ResetOverlays();
    // Loads the configuration's sprite unless the slot holds that file already.
    void LoadConfigSprite();
    void StartAnimation(const char* name, int32_t key);

    EntityHandle m_stickTarget;
    EntityHandle m_linkLaser;
    EntityHandle m_linkPartner;
    EntityHandle m_carriedLaser;
    ANM2 m_haloSprite;
    ANM2 m_effectSprite;
    ANM2 m_deadEyeSprite;
    // The size factor and the fall value of the update under way.
    float m_sizeFactor = 1.0f;
    float m_fallValue = 0.0f;
};
