#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/Entity.h"
#include "weapons/BoundedList.h"
#include "weapons/HomingLaser.h"

// A knife held at a distance from its owner that is thrown out and comes back (variant 0),
// or a club that is swung and thrown (variants 1 and 2). Its own files: the throw and the
// held flight, the path knives and followers, the swing, and the hits.
class Entity_Knife : public Entity
{
public:
    Entity_Knife* ToKnife() override { return this; }
    const Entity_Knife* ToKnife() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Knife* From(Entity* entity) { return entity != nullptr ? entity->ToKnife() : nullptr; }
    static const Entity_Knife* From(const Entity* entity) { return entity != nullptr ? entity->ToKnife() : nullptr; }

    static constexpr int32_t kMaxHits = 64;

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    bool HandleCollision(Entity* other, bool first) override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // A club's ring and linking lasers go with the club.
    void ClearReferences() override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    // The knife a player holds (subtype 0) follows the player.
    bool StaysWithPlayers() const override { return SubType == 0; }
    // Whether the knife is out on a throw. Hides Entity::IsFlying, which asks the grid
    // collision: a knife's flight is its throw.
    bool IsFlying() const { return m_flying; }
    void SetFlying(bool flying) { m_flying = flying; }

    // Throws the knife out to charge x range; it slows down, stops there and comes back.
    void Shoot(float charge, float range);
    // What starts with a throw: the scattered path knives of the scatter item.
    void ShootExtras();
    // Starts a club swing: the alternate swing animation, and the swing knives that follow.
    void Swing();
    // The hits of a swing knife's arc and the swing copies of a held club; once per logic step.
    void UpdateSwing();
    void SetRotationOffset(float offset) { RotationOffset = offset; }
    // Lays a fresh path from the knife's position along direction to the room's edge and past
    // it, bent towards targets with homing, and flies the knife along it at offset.
    void InitPath(const ZIRK::Math::Vector2& direction, const Entity* owner, float offset);
    HomingLaser& GetHomingLaser() { return m_path; }
    const HomingLaser& GetHomingLaser() const { return m_path; }
    // Back in hand at once.
    void Reset();
    // Where the shared dead-eye overlay goes on a club, as an offset from the club's drawn
    // position; false when none is drawn (a knife, a swing copy, no owner charge).
    struct DeadEyePlacement
    {
        float Alpha = 0.0f;
        float Rotation = 0.0f;
        ZIRK::Math::Vector2 Scale{1.0f, 1.0f};
        ZIRK::Math::Vector2 Offset;
    };
    bool PlaceDeadEyeOverlay(DeadEyePlacement& placement) const;
    bool IsClub() const;
    // The player the knife belongs to, through a parent knife, a familiar or an effect.
    Entity* GetOwnerPlayer() const;
    // The damage a hit deals: twice the base at rest, up to six times fully out at full charge.
    float GetHitDamage() const;
    // The damage of a hit with the owner's shot: a knife takes the owner's damage of the
    // moment (and now and then its flags), a club its own, grown or shrunk by its distance.
    float GetOwnedHitDamage(Entity* owner, uint64_t& flags) const;
    // The tear-flag effects a club's hit spreads from the edge of what it hit, backOff short of
    // to on the way from from: a blast, bone shards, a spray of tears and short beams. A hit by
    // touch spreads fewer.
    void SpawnHitEffects(const ZIRK::Math::Vector2& from, const ZIRK::Math::Vector2& to, float damage,
                         uint32_t damageFlags, bool fromCollision, float backOff);

    uint64_t TearFlags = 0;
    float Scale = 1.0f;
    float Rotation = 0.0f;
    float RotationOffset = 0.0f;
    float CurrentAngle = 0.0f;
    float KnifeDistance = 0.0f;
    float KnifeVelocity = 0.0f;
    ZIRK::Math::Vector2 Anchor;
    float MaxDistance = 100.0f;
    float Charge = 0.0f;
    bool IsSwinging = false;
    bool ReadyToThrow = false;
    float BaseOffsetY = 0.0f;
    float PathOffset = 0.0f;
    float PathFollowSpeed = 0.1f;
    BoundedList<int32_t, kMaxHits> HitIndices;
    // The y of the sprite's tip, turned with the sprite: the club sorts by its tip.
    float TipOffsetY = 0.0f;
    ZIRK::Math::Vector2 InitPosition;
    int32_t PathSegment = 0;
    // Curve parameter on PathSegment; -100 before the first step along the path.
    float PathT = -100.0f;
    float ArcHeight = 0.0f;
    float ArcSpeed = 0.0f;
    bool SwingHit = false;
    bool IsSplit = false;
    int16_t SwingCopies = 0;
    int16_t SwingTick = 0;
    // The ring laser a thrown club carries with the ring item.
    EntityHandle RingLaser;
    // The beam from the owner to a thrown club with the laser item.
    EntityHandle TechLaser;

private:
    void ShowClubLayers();
    // Entity_Knife_DeadEye.cpp: the overlay all clubs share, made by the first knife.
    static ANM2& DeadEyeOverlay();
    static void LoadDeadEyeOverlay();
    void RenderDeadEyeOverlay();
    void SetTipOffset(float y);
    uint32_t HitDamageFlags(const Entity* owner) const;
    // An enemy shot the knife touches: the shot-eating item may destroy it.
    bool HitEnemyShot(Entity& shot) const;
    // Entity_Knife_Paths.cpp
    void UpdatePathKnife();
    void UpdateFollower(Entity_Knife& main);
    void UpdateTrailing(const Entity& parent);
    void SteerHoming(float k);
    void SetTurnedSprite(float degrees);
    // Entity_Knife_Swing.cpp
    void UpdateSwingKnife();
    void SpawnSwingCopy();
    void EndSwing(Entity* owner);
    bool SwingHitsGrid(const ZIRK::Math::Vector2& hit, float radius) const;
    bool SwingHitsEntity(Entity& entity, Entity* owner, const ZIRK::Math::Vector2& origin,
                         const ZIRK::Math::Vector2& hit, float damage, float force);
    void UpdateTipOffset();
    bool HitOnce(const Entity& entity);
    // Entity_Knife_Flight.cpp
    void UpdateHeldKind(Entity& parent);
    void UpdateSweep(Entity& parent);
    void CloseUpdate();
    bool ForgetsHits() const;
    void PlaceThrown(const Entity& holder);
    void UpdateHeld(Entity& parent);
    void UpdateThrown(Entity& parent);
    void EndThrow();
    void TurnSprite(const Entity& parent);
    float RestingDistance() const;
    float OutgoingDeceleration() const;
    float ReturningDeceleration() const;
    bool OwnerKeepsWeapon(const Entity& parent) const;
    void PlaySpinFromRandomFrame();
    // Entity_Knife_Extras.cpp
    // A path knife of this knife's colour, path and flags, parented to it.
    Entity_Knife* SpawnPathKnife(const ZIRK::Math::Vector2& position);
    // The returning item drops a path knife at the holder every other frame of a knife's way back.
    void DropReturnKnife(const Entity& parent);
    void UpdateThrownArc();
    void UpdatePathArc();
    void LandArc(bool bounce);
    void CarryRingLaser(Entity& owner);
    // Entity_Knife_Lasers.cpp
    // A club's lasers: the linking beam while it is out, the ring fading once it is back.
    void UpdateClubLasers();
    void LinkTechLaser(Entity& owner);
    // The short ring of the laser item about a fresh swing knife.
    void SpawnSwingLaser(Entity_Knife& sweep, Entity& owner, float radius, float reach) const;
    // Entity_Knife_SwingEye.cpp
    // Now and then, with the eye item, a fresh swing knife sends an eye shot along its way.
    void SpawnSwingEyeShot(const Entity_Knife& sweep, Entity& holder) const;
    // Entity_Knife_Trails.cpp
    // Creep left on the way of a thrown knife, and the pull of the attracting flag.
    void DropCreep();
    void PullAround();
    // Entity_Knife_Hits.cpp
    // How the bone shards of a hit fly and fall: the owner's tear height and falls, and ten times
    // its shot speed; a plain shot's without an owner.
    struct BoneShot
    {
        float Height = -15.0f;
        float FallingSpeed = 0.0f;
        float FallingAcceleration = 0.0f;
        float Speed = 10.0f;
    };
    void SpawnBoneTear(const ZIRK::Math::Vector2& at, const ZIRK::Math::Vector2& velocity, Entity* owner,
                       const BoneShot& fall, uint64_t flags);
    void SpawnHitLasers(const ZIRK::Math::Vector2& edge, Entity* owner);
    // Entity_Knife_HitBursts.cpp
    void SpawnHitBlast(const ZIRK::Math::Vector2& edge, float damage, uint32_t damageFlags);
    void SpawnSpearSpray(const ZIRK::Math::Vector2& from, Entity& owner, const BoneShot& shot);
    void FadeRingLaser();
    // Entity_Knife_Free.cpp
    void UpdateFreeKnife(const Entity& player);
    void SeekFreeTarget();
    void PlaceOrbiters(int32_t frame);
    void LeashToParent(const Entity& parent);

    bool m_flying = false;
    HomingLaser m_path;
};
