#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityCollisionClass.h"
#include "entity/EntityConfig.h"
#include "entity/EntityFlag.h"
#include "entity/EntityGridCollisionClass.h"
#include "entity/EntityHandle.h"
#include "entity/EntityLight.h"
#include "entity/EntityRef.h"
#include "entity/ProjectileShot.h"
#include "roomgrid/GridCollisionClass.h"

class Entity;
class Entity_Bomb;
class Entity_Effect;
class Entity_Familiar;
class Entity_Knife;
class Entity_Laser;
class Entity_NPC;
class Entity_Pickup;
class Entity_Player;
class Entity_Projectile;
class Entity_Tear;
class RoomGrid;
struct PickupNeeds;
struct SavedEntity;

// The base of every dynamic object of a room. Objects live in the fixed pools of the
// EntityFactory, are reset by Init whenever a slot is handed out again and are destroyed
// only with their pool. Every reference to another entity that outlives a frame is a tracked
// slot: a handle whose address is registered with the entity it points at, so ClearReferences
// empties it, and whose generation makes it read null once the slot is reused. Objects start on
// a cache line, so that the fields of every step fill the fewest lines.
class alignas(64) Entity
{
public:
    using EntityRef = ::EntityRef;

    // One queued hit, applied by the next Update.
    struct DamageRecord
    {
        float Amount = 0.0f;
        uint32_t Flags = 0;
        EntityRef Source;
    };

    // A colour shown over the base colour for a while; the smallest priority is shown.
    struct TimedColor
    {
        int32_t Priority = 0;
        ColorMod Color;
        int32_t Duration = 0;
        int32_t Remaining = 0;
        bool Fadeout = false;
        bool Share = false;
    };

    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed);
    virtual void Update();
    // The half step between logic frames, with a position-only grid collision.
    virtual void UpdateMovement();
    // The grid collision of the list's collision pass.
    virtual void UpdateGridCollision();
    virtual void Render(const ZIRK::Math::Vector2& offset);
    // True when the entity drew its own shadow, so the list's shadow pass skips it.
    virtual bool RenderShadowLayer(const ZIRK::Math::Vector2& offset);
    virtual void PostRender();
    virtual bool TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown);
    virtual void Kill();
    virtual void Remove();
    // Not overridden anywhere, so the render sort reads it inline.
    virtual uint32_t GetRenderZ() const final;
    virtual void SetColor(const ColorMod& color, int32_t duration, int32_t priority, bool fadeout, bool share);
    virtual void SetCollisionDamage(float damage);
    virtual void ClearReferences();
    virtual bool CanShutDoors() const;
    virtual bool IsBoss() const;
    // True means no physical response to the contact.
    virtual bool HandleCollision(Entity* other, bool first) = 0;
    virtual void ResetColor();
    virtual void LoadConfig();

    // The rules each kind brings, overridden by the kinds; the base keeps no list of kinds.
    // True for a shot that hits enemies.
    virtual bool HitsEnemies() const { return false; }
    // The CollisionGroup bits of the list's collision pass; NPCs meet bombs and each other.
    virtual uint32_t GetCollisionGroups() const;
    // Whether the entity counts on the players' side for the player-objects class.
    virtual bool IsPlayerSide() const;
    // Whether touching it counts as an entity contact for the other one.
    virtual bool CountsAsContact() const { return true; }
    // Pushed by another entity, it gives way only where the grid lets it.
    virtual bool StaysOutOfWallsWhenPushed() const { return false; }
    // The part of a push the entity takes.
    virtual float GetPushShare() const { return 1.0f; }
    // Whether a bullet-class grid collision stops at cells of class Object.
    virtual bool StopsAtGridObjects() const { return false; }
    // Whether a sample sum that cancels out nudges it out of a cell's edge instead.
    virtual bool SlipsOutOfCellEdges() const { return false; }
    // Whether, moving fast enough without pits, it breaks the rocks it runs into.
    virtual bool BreaksRocksWhileMoving() const { return false; }
    // The factor of a wall bounce; the bouncing kinds may sound it. dot is the negative
    // speed into the wall.
    virtual float BounceOffWall(float dot);
    // Whether it follows the players from room to room, in the persistent list.
    virtual bool StaysWithPlayers() const { return false; }
    // Whether the persistent list owns it and deletes it once it is gone.
    virtual bool IsOwnedByPersistentList() const { return false; }
    // Whether a status tick from the source leaves the entity unhurt.
    virtual bool IgnoresStatusTickFrom(const EntityRef&) const { return false; }
    // The colour a hit flashes.
    virtual ColorMod GetDamageFlashColor() const;
    // Whether the death burst sounds heavy, and whether a large boss's burst sounds as one.
    virtual bool BurstsHeavily() const { return false; }
    virtual bool BurstsAsLargeBoss() const { return true; }
    // True when the kind answers a gold freeze in its own way instead of freezing.
    virtual bool TakeGoldTouch() { return false; }
    // Whether a death leaves gibs, and whether the gib burst leaves a blood splat.
    virtual bool LeavesGibsOnDeath() const { return true; }
    virtual bool LeavesBloodSplat() const { return true; }
    // Settings of the effects the base spawns (gibs, chips); other kinds ignore them.
    virtual void SetTimeout(int32_t) {}
    virtual void SetRotation(float) {}
    virtual void SetRubble(int32_t) {}
    // An effect's own scale, set before its first step (a closed powder circle's radius).
    virtual void SetEffectScale(float) {}
    // Ties the effect between child and target, stretched by scale, and steps it once.
    virtual void TieBetween(Entity*, Entity*, float) {}
    // The charge an item on the floor keeps for whoever takes it; only pickups store one.
    virtual void StoreItemCharge(int32_t) {}
    // Frames during which no player can take it; only pickups are taken.
    virtual void BlockPlayerTouch(int32_t) {}
    // The state word only pickups keep, which the mods read (a dropped card or pill carries 4).
    virtual void SetPickupState(int32_t) {}
    // Whether removal keeps the loaded sprite, so that the next life of the pool slot can take
    // the same file again without loading it.
    virtual bool KeepsSpriteForReuse() const { return false; }
    // The settings an NPC's volley gives a shot; other kinds ignore them.
    virtual void ApplyProjectileShot(const ProjectileShot&) {}

    // The light it gives to the room's light map; false for none.
    virtual bool GiveLight(const EntityLight::Facts&, EntityLight&) const { return false; }

    // Saving with the room. Whether the room keeps it while the players are away; roomClear
    // tells whether the room was cleared.
    virtual bool IsSavedWithRoom(bool) const { return false; }
    // Writes its own fields into the room's record; false when it is not worth keeping after all.
    virtual bool WriteSavedFields(SavedEntity&) { return true; }
    // Takes its own fields back once the room spawned it again; the room's top-left corner and
    // size place what is scattered anew.
    virtual void RestoreSavedFields(const SavedEntity&, const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&) {}

    // The entity as its kind, or null for another kind. Each kind answers with itself, so a
    // subclass of a kind answers as that kind; the null-safe form is the kind's static From.
    virtual Entity_Bomb* ToBomb() { return nullptr; }
    virtual const Entity_Bomb* ToBomb() const { return nullptr; }
    virtual Entity_Effect* ToEffect() { return nullptr; }
    virtual const Entity_Effect* ToEffect() const { return nullptr; }
    virtual Entity_Familiar* ToFamiliar() { return nullptr; }
    virtual const Entity_Familiar* ToFamiliar() const { return nullptr; }
    virtual Entity_Knife* ToKnife() { return nullptr; }
    virtual const Entity_Knife* ToKnife() const { return nullptr; }
    virtual Entity_Laser* ToLaser() { return nullptr; }
    virtual const Entity_Laser* ToLaser() const { return nullptr; }
    virtual Entity_NPC* ToNPC() { return nullptr; }
    virtual const Entity_NPC* ToNPC() const { return nullptr; }
    virtual Entity_Pickup* ToPickup() { return nullptr; }
    virtual const Entity_Pickup* ToPickup() const { return nullptr; }
    virtual Entity_Player* ToPlayer() { return nullptr; }
    virtual const Entity_Player* ToPlayer() const { return nullptr; }
    virtual Entity_Projectile* ToProjectile() { return nullptr; }
    virtual const Entity_Projectile* ToProjectile() const { return nullptr; }
    virtual Entity_Tear* ToTear() { return nullptr; }
    virtual const Entity_Tear* ToTear() const { return nullptr; }

    // Rebuilds the grid collision points unless size and multipliers are unchanged.
    // multi (-1, -1) and points -1 take the configuration's values.
    void SetSize(float size, const ZIRK::Math::Vector2& multi, int32_t points);

    // Tracked slots.
    void SetParent(Entity* entity) { SetTracked(m_parent, entity); }
    void SetChild(Entity* entity) { SetTracked(m_child, entity); }
    void SetTarget(Entity* entity) { SetTracked(m_target, entity); }
    void SetSpawnerEntity(Entity* entity) { SetTracked(m_spawnerEntity, entity); }
    Entity* GetParent() const { return m_parent.Get(); }
    Entity* GetChild() const { return m_child.Get(); }
    Entity* GetTarget() const { return m_target.Get(); }
    Entity* GetSpawnerEntity() const { return m_spawnerEntity.Get(); }
    // Points slot at entity, moving the slot's registration from its old entity to the new one.
    // The slot must not move while it is registered.
    static void SetTracked(EntityHandle& slot, Entity* entity);

    // The life of this slot: the pool advances it when it hands the slot out and when it
    // takes a live entity back, so handles to an earlier life read null.
    uint32_t GetGeneration() const { return m_generation; }
    void AdvanceGeneration() { ++m_generation; }

    // The scripts' table of this life: made empty by the first call, released by Remove
    // (after the post-remove callback) and by Init.
    const Run::ScriptData& GetData();
    // Counts destroyed entity objects: a view a script made before the count moved may point
    // at freed memory and is refused.
    static uint32_t GetDestroyedCount();

    // Segmented bodies.
    Entity* GetLastParent();
    Entity* GetLastChild();
    bool HasCommonParentWithEntity(Entity* other);
    bool IsSegmentOfSameBody(Entity* other);
    bool IsSegmentedType() const;

    // Queries.
    bool IsEnemy() const { return Type >= EntNpcFirst && Type <= EntNpcLast; }
    bool IsActiveEnemy(bool includeDead) const;
    bool IsVulnerableEnemy() const;
    bool IsFlying() const;
    bool IsFrame(int32_t frequency, int32_t offset) const;
    int32_t GetFrameCount() const;
    bool MatchesVariantSubType(int32_t variant, int32_t subtype) const;
    int32_t GetVelocityDirection() const;
    void AddVelocity(const ZIRK::Math::Vector2& velocity);
    void SetPosition(const ZIRK::Math::Vector2& position) { Position = position; }
    void Die() { m_dead = true; }
    // Takes back a death of this step, for kinds that stay standing when killed.
    void CancelDeath() { m_dead = false; }
    void SetDropSeed(uint32_t seed);
    RNG& GetDropRNG() { return m_dropRNG; }
    uint32_t GetDropSeed() const { return m_dropRNG.GetSeed(); }
    ANM2& GetSprite() { return m_sprite; }
    const ANM2& GetSprite() const { return m_sprite; }
    void SetSpriteFrame(const char* animation, int32_t frame);
    const ColorMod& GetColor() const { return m_sprite.Color; }

    // Grid collision. Position only moves the entity and leaves velocity, normal and hit
    // state alone, as the half steps between logic frames need.
    void CollideWithGrid(bool positionOnly);
    void PlayerCollideWithGrid(bool positionOnly);
    // True for the players, whom PlayerCollideWithGrid is meant for and the base TakeDamage
    // is not; each reports a call on the wrong side.
    virtual bool IsPlayer() const { return false; }

    // What others ask of an entity that carries items and coins: the player answers for its
    // own; any other entity holds nothing and refuses every command.
    virtual bool HoldsCollectible(int32_t) const { return false; }
    virtual bool HoldsCollectibleEffect(int32_t) const { return false; }
    virtual int32_t CollectibleEffectCooldown(int32_t) const { return 0; }
    virtual bool HoldsTrinket(int32_t) const { return false; }
    // The stream a held trinket rolls its chances from; null for anything that holds none.
    virtual RNG* TrinketChanceRNG(int32_t) { return nullptr; }
    virtual int32_t HeldActiveItem() const { return 0; }
    // Carried: the active item, in the second active slot, in the third while the slot-granting
    // effect holds, or counted among its collectibles.
    virtual bool CarriesItem(int32_t) const { return false; }
    virtual float LuckStat() const { return 0.0f; }
    virtual int32_t CoinCount() const { return 0; }
    virtual void GainCoins(int32_t) {}
    virtual bool HoldsGoldenKey() const { return false; }
    // True when it pays a key (or holds the golden key).
    virtual bool TryPayKey() { return false; }
    virtual int32_t HeldItemState() const { return 0; }
    // -1 none, 0 left, 1 up, 2 right, 3 down.
    virtual int32_t WalkDirection() const { return -1; }
    // The direction it shoots in, the same way; -1 while it does not shoot.
    virtual int32_t ShootDirection() const { return -1; }
    virtual ZIRK::Math::Vector2 AimingDirection() const { return {}; }
    virtual ZIRK::Math::Vector2 LastMoveDirection() const { return {}; }
    virtual bool UsesWeaponType(int32_t) const { return false; }
    virtual bool IsPlayingExtraAnimation() const { return false; }
    // The entity that stands in for it as a target: the last set of its stand-ins.
    virtual Entity* TargetStandIn() const { return nullptr; }
    virtual bool IsInvincibleNow() const { return false; }
    // A grabbing NPC carries it off when its controls are enabled and nothing makes it
    // invincible; false, leaving it, otherwise.
    virtual bool TryCarryOff() { return false; }
    // Each spider thrown counts one kill for the thrower.
    virtual void ThrowBlueSpiderFrom(const ZIRK::Math::Vector2&) {}
    // The jar that collects kills gains one, up to its limit.
    virtual void AddJarKill() {}
    virtual void FullChargeActiveItem() {}
    // One blue fly from it, aimed at target.
    virtual void SendBlueFlyAt(Entity*) {}
    virtual int32_t BlueFlyCount() const { return 0; }
    // The last fly added, or null when none was (nothing but a player keeps blue flies).
    virtual Entity* AddBlueFliesAt(int32_t, const ZIRK::Math::Vector2&, Entity*) { return nullptr; }
    // One of the orbitals it earned by taking hits burst, so one fewer comes back.
    virtual void LoseEarnedOrbital() {}
    // A spider a shot of its own throws counts as one of its own blue spiders.
    virtual void CountBlueSpider() {}
    virtual Entity* GetTractorBeam() const { return nullptr; }
    // What a laser following it adds to its place.
    virtual ZIRK::Math::Vector2 GetLaserFollowOffset() const { return {}; }
    // The stats that shape the shots it fires: the player answers with its own; anything else
    // fires the plain shot.
    struct ShotStats
    {
        int32_t MaxFireDelay = 10;
        float ShotSpeed = 1.0f;
        float Damage = 3.5f;
        float TearHeight = -23.75f;
        float TearFallingSpeed = 0.0f;
        float TearFallingAcceleration = 0.0f;
        uint64_t TearFlags = 0;
        ColorMod TearColor;
    };
    virtual ShotStats ShotStatsNow() const { return {}; }
    // Rules its items set for everything in the room.
    virtual bool TurnsRoomUpsideDown() const { return false; }
    // How many times longer status effects on others last: 1, 2 or 4.
    virtual int32_t StatusDurationFactorOnOthers() const { return 1; }
    // The damage of one poison or burn tick it deals.
    virtual float StatusTickDamage() const { return 0.0f; }
    virtual bool BreaksRocksWithItems() const { return false; }
    // Whether it digs through the doors of secret and super secret rooms.
    virtual bool OpensSecretDoors() const { return false; }
    virtual bool MeetsEnemyProjectilesWithTears() const { return false; }
    // Fills what decides the pickup it needs most; false, leaving needs as they were, for an
    // entity that holds nothing.
    virtual bool DescribePickupNeeds(PickupNeeds&) const { return false; }
    // A bomb an NPC swallows: no longer a fetus shot, and its fuse set to the swallower's
    // delay; false for an entity that is not a bomb.
    virtual bool PrimeSwallowed() { return false; }
    // A pickup that costs nothing, is not a collectible, and that a reroll could change.
    virtual bool IsFreeRerollablePickup() const { return false; }
    // The swing of a club asks its owner: a player's form, its focus from swings that hit, and
    // the weapon it holds; neutral for anything that is no player.
    virtual bool HasPlayerForm(int32_t) const { return false; }
    virtual void AddDeadEyeCharge() {}
    // The hits in a row the dead-eye item counts; 0 for an entity without one.
    virtual int32_t DeadEyeChargeCount() const { return 0; }
    virtual void ClearDeadEyeCharge() {}
    virtual Entity* GetActiveWeaponEntity() const { return nullptr; }
    // An enemy shot a swing bats back comes back as the owner's tear flying at velocity; false
    // for anything that is no enemy shot.
    virtual bool BatBackAsTear(Entity&, const ZIRK::Math::Vector2&) { return false; }
    bool WouldCollideWithGridAt(const ZIRK::Math::Vector2& offset) const;
    GridCollisionClass GetPlayerGridCollisionAt(const ZIRK::Math::Vector2& point) const;
    bool CollidesWithGrid() const { return m_collidesWithGrid; }
    const ZIRK::Math::Vector2& GetGridCollisionNormal() const { return m_gridCollisionNormal; }
    const ZIRK::Math::Vector2& GetGridHitVelocity() const { return m_gridHitVelocity; }
    const ZIRK::Math::Vector2& GetPrevPosition() const { return m_prevPosition; }
    // The half step of an interpolated pass is taken back before the next logic step.
    bool IsInterpolated() const { return m_interpolated; }
    void RestoreRealPosition()
    {
        Position = m_prevPosition;
        m_interpolated = false;
    }

    // Collision of a pair of entities; true when they touched and were pushed apart.
    static bool Collide(Entity* a, Entity* b);
    static bool CollideCircles(Entity* a, Entity* b);
    static bool CollideEllipses(Entity* a, Entity* b);
    // The class filter and both handlers; true means no physical response.
    static bool HandleCollisionPair(Entity* a, Entity* b);

    // Damage, death and colours.
    bool HasMortalDamage() const { return m_pendingDamageTotal > HitPoints; }
    bool IsFriendlyFire(const EntityRef& source) const;
    void BloodExplode();
    void AddHealth(float amount);
    bool HasFullHealth() const { return HitPoints >= MaxHitPoints; }
    size_t GetPendingDamageCount() const { return m_pendingDamage.size(); }
    const std::vector<DamageRecord>& GetPendingDamage() const { return m_pendingDamage; }
    uint32_t GetPendingDamageFlags() const { return m_pendingDamageFlags; }
    // The sum of this step's queued hits.
    float GetFrameDamage() const { return m_pendingDamageTotal; }
    // Changes the amount of queued hit index, keeping the sum; for kinds that soften or refuse hits.
    void SetPendingDamageAmount(size_t index, float amount)
    {
        if (index >= m_pendingDamage.size())
            return;
        m_pendingDamageTotal += amount - m_pendingDamage[index].Amount;
        m_pendingDamage[index].Amount = amount;
    }
    // Drops this step's queued hits, for kinds that read them their own way.
    void ClearPendingDamage()
    {
        m_pendingDamage.clear();
        m_pendingDamageTotal = 0.0f;
        m_pendingDamageFlags = 0;
    }
    const std::vector<TimedColor>& GetTimedColors() const { return m_timedColors; }
    int32_t GetDamageCooldown() const { return m_damageCooldown; }

    // Status effects. A segmented body keeps them on its head and shares them down the chain.
    void AddFreeze(const EntityRef& source, int32_t duration);
    void AddPoison(const EntityRef& source, int32_t duration, float damage);
    void AddSlowing(const EntityRef& source, int32_t duration, float slowValue, const ColorMod& color);
    void AddCharmed(int32_t duration);
    void AddConfusion(const EntityRef& source, int32_t duration, bool ignoreBossCooldown);
    void AddGoldFreeze(const EntityRef& source, int32_t duration);
    void AddFear(const EntityRef& source, int32_t duration);
    void AddBurn(const EntityRef& source, int32_t duration, float damage);
    void AddShrink(const EntityRef& source, int32_t duration);
    void RemoveStatusEffects();
    // Frozen time holds an NPC where it stood when set: a positive count runs down one per step,
    // -1 holds until cleared (set to 0).
    void SetFrozenTime(int32_t frames);
    int32_t GetFrozenTime() const { return m_frozenTime; }
    // The step of frozen time: back to the held place, the velocity damped, the count run down.
    void HoldFrozenTime();
    // Drops the path finder's movement target of an entity that has one.
    virtual void ResetPathFinderTarget() {}
    void ShareStatusWithSegments();
    // The countdown of the effect whose flag is given; 0 for any other flag.
    int32_t GetStatusCountdown(EntityFlag effect) const;
    int32_t GetStatusEffectCooldown() const { return m_statusEffectCooldown; }
    void SetStatusEffectCooldown(int32_t frames) { m_statusEffectCooldown = frames; }
    // The point status a card puts on an enemy: a countdown and the point it is tied to. Raising
    // it never shortens what is left.
    void RaisePointStatus(const ZIRK::Math::Vector2& point, int32_t frames);
    int32_t GetPointStatusCountdown() const { return m_pointStatusCountdown; }
    const ZIRK::Math::Vector2& GetPointStatusPoint() const { return m_pointStatusPoint; }
    float GetSlowingFactor() const { return m_slowingFactor; }
    // Keeps a running slow going for at least the frames.
    void HoldSlowingAtLeast(int32_t frames) { m_slowingCountdown = std::max(m_slowingCountdown, frames); }
    float GetPoisonDamage() const { return m_poisonDamage; }
    float GetBurnDamage() const { return m_burnDamage; }
    float GetSizeScale() const { return m_sizeScale; }
    float GetTargetSizeScale() const { return m_targetSizeScale; }

    // Flags, read and written as whole 64-bit words.
    uint64_t GetEntityFlags() const { return m_entityFlags; }
    void AddEntityFlags(uint64_t mask) { m_entityFlags |= mask; }
    void AddEntityFlags(EntityFlag flag) { AddEntityFlags(static_cast<uint64_t>(flag)); }
    void ClearEntityFlags(uint64_t mask) { m_entityFlags &= ~mask; }
    void ClearEntityFlags(EntityFlag flag) { ClearEntityFlags(static_cast<uint64_t>(flag)); }
    bool HasEntityFlags(uint64_t mask) const { return (m_entityFlags & mask) != 0; }
    bool HasEntityFlags(EntityFlag flag) const { return HasEntityFlags(static_cast<uint64_t>(flag)); }

    // Starts loading the lines every pass of the logic step reads of every entity: a list
    // walk asks for them a few entities ahead.
    void PrefetchStepLines() const
    {
        const char* base = reinterpret_cast<const char*>(this);
        for (int line = 0; line < kStepLines; ++line)
            __builtin_prefetch(base + line * 64);
    }

    // Plain accessors.
    // Whether both size multipliers are 1, which makes the shape a circle. 1.0f has one bit
    // pattern, so comparing the bits is the float comparison, without its handling of NaN.
    bool HasUnitSizeMulti() const
    {
        constexpr uint64_t kUnit = std::bit_cast<uint64_t>(ZIRK::Math::Vector2(1.0f, 1.0f));
        return std::bit_cast<uint64_t>(SizeMulti) == kUnit;
    }
    const ZIRK::Math::Vector2& GetSpriteScale() const { return m_sprite.Scale; }
    float GetSpriteRotation() const { return m_sprite.Rotation; }
    EntityCollisionClass GetEntityCollisionClass() const { return m_entityCollisionClass; }
    void SetEntityCollisionClass(EntityCollisionClass value) { m_entityCollisionClass = value; }
    EntityGridCollisionClass GetGridCollisionClass() const { return m_gridCollisionClass; }
    void SetGridCollisionClass(EntityGridCollisionClass value) { m_gridCollisionClass = value; }
    const std::vector<ZIRK::Math::Vector2>& GetGridCollisionPoints() const { return m_gridCollisionPoints; }
    const EntityConfig::Entity* GetConfig() const { return m_config; }
    bool Exists() const { return m_exists; }
    bool IsDead() const { return m_dead; }
    bool IsVisible() const { return Visible; }
    bool IsInvincible() const { return m_invincible; }
    void SetInvincible(bool value) { m_invincible = value; }
    bool IsInList() const { return m_inList; }
    void SetInList(bool value) { m_inList = value; }
    int32_t GetSpawnFrame() const { return m_spawnFrame; }
    float GetBaseFriction() const { return m_baseFriction; }
    int32_t GetCollisionIndex() const { return m_collisionIndex; }
    bool HasEntityContact() const { return m_entityContact; }
    void SetEntityContact(bool value) { m_entityContact = value; }
    void SetCollisionIndex(int32_t index) { m_collisionIndex = index; }
    const ZIRK::Math::Vector2& GetLastRenderPosition() const { return m_lastRenderPosition; }
    int32_t GetCharmedCountdown() const { return m_charmedCountdown; }

    // What every logic step reads or writes of every entity comes first, in kStepLines whole
    // cache lines from the virtual table pointer on: each line more costs a miss per entity
    // once a room outgrows the cache. Lines: the cells' fields; depth key, states and grid box;
    // lists asked only whether empty; the timers; the timed colours and the sprite's state.
protected:
    uint64_t m_entityFlags = 0;

public:
    ZIRK::Math::Vector2 Position;
    ZIRK::Math::Vector2 Velocity;
    ZIRK::Math::Vector2 SizeMulti;
    float Size = 0.0f;
    float Friction = 1.0f;

protected:
    float m_baseFriction = 1.0f;
    // This frame's number in the collision pass, -1 when it entered no partition.
    int32_t m_collisionIndex = -1;
    EntityCollisionClass m_entityCollisionClass = EntityCollisionClass::None;
    EntityGridCollisionClass m_gridCollisionClass = EntityGridCollisionClass::None;

public:
    int32_t Type = 0;
    int32_t Index = 0;
    int32_t RenderZOffset = 0;
    float DepthOffset = 0.0f;

protected:
    int32_t m_renderDepthMode = kDepthByPosition;
    float m_pendingDamageTotal = 0.0f;
    uint32_t m_pendingDamageFlags = 0;
    bool m_exists = false;
    bool m_dead = false;
    bool m_inList = false;
    bool m_entityContact = false;
    bool m_collidesWithGrid = false;
    bool m_invincible = false;
    bool m_interpolated = false;
    bool m_aiFlag = false;
    // The corners of the box round the grid collision points, set with them: a probe pass
    // that meets no blocking cell under the box is skipped without reading the points.
    ZIRK::Math::Vector2 m_gridPointsLow;
    ZIRK::Math::Vector2 m_gridPointsHigh;
    ZIRK::Math::Vector2 m_gridCollisionNormal;
    std::vector<ZIRK::Math::Vector2> m_gridCollisionPoints;
    std::vector<DamageRecord> m_pendingDamage;

public:
    float Mass = 0.0f;
    float HitPoints = 0.0f;

protected:
    int32_t m_spawnFrame = 0;
    int32_t m_frozenTime = 0;
    // The timers UpdateStatusCountdowns runs down every step, and the size it moves, in one
    // line that HasStatusToCount reads whole.
    int32_t m_animationHold = 0;
    int32_t m_damageCooldown = 0;
    int32_t m_damageCountdown = 0;
    int32_t m_freezeCountdown = 0;
    int32_t m_poisonCountdown = 0;
    int32_t m_slowingCountdown = 0;
    int32_t m_charmedCountdown = 0;
    int32_t m_confusionCountdown = 0;
    int32_t m_goldFreezeCountdown = 0;
    int32_t m_fearCountdown = 0;
    int32_t m_burnCountdown = 0;
    int32_t m_statusEffectCooldown = 0;
    int32_t m_shrinkCountdown = 0;
    int32_t m_pointStatusCountdown = 0;
    float m_sizeScale = 1.0f;
    float m_targetSizeScale = 1.0f;
    std::vector<TimedColor> m_timedColors;
    // Its first field, whether it is loaded, is the one every step reads.
    ANM2 m_sprite;

    ZIRK::Math::Vector2 m_frozenPosition;
    ZIRK::Math::Vector2 m_pointStatusPoint;
    ZIRK::Math::Vector2 m_prevPosition;
    ZIRK::Math::Vector2 m_animationHoldVector;
    ZIRK::Math::Vector2 m_gridHitVelocity;
    const EntityConfig::Entity* m_config = nullptr;
    EntityHandle m_target;

public:
    int32_t Variant = 0;
    int32_t SubType = 0;
    int32_t SpawnerType = 0;
    int32_t SpawnerVariant = 0;
    float ShadowSize = 0.0f;
    ZIRK::Math::Vector2 ShadowOffset;
    bool Visible = false;
    ColorMod BaseColor;
    ColorMod SplatColor;
    int32_t SpawnGridIndex = -1;
    ZIRK::Math::Vector2 TargetPosition;
    ZIRK::Math::Vector2 PositionOffset;
    float MaxHitPoints = 0.0f;
    float CollisionDamage = 0.0f;
    uint32_t InitSeed = 0;
    // Logic frames the entity stays frozen, set by a player's item; -1 for good.
    int32_t PauseCountdown = 0;

protected:
    // The move of UpdateMovement; false when the flag skipped it.
    bool MoveHalfStep();
    // A status effect's duration as the run's items lengthen it.
    virtual int32_t ScaleStatusDuration(int32_t duration) const;

    // The cache lines of the fields every step reads, from the object's start.
    static constexpr int kStepLines = 5;
    // Render-depth modes of GetRenderZ.
    static constexpr int32_t kDepthByIndex = 0;
    static constexpr int32_t kDepthByIndexRaised = 1;
    static constexpr int32_t kDepthByPosition = 2;
    static constexpr uint32_t kDepthByIndexBase = 100;
    static constexpr uint32_t kDepthByIndexRaisedBase = 5100;
    static constexpr uint32_t kDepthIndexMask = 1023;
    static constexpr float kDepthScale = 100.0f;
    static constexpr float kDepthBase = 10030.0f;
    // The key of a depth by position, rounded down. A depth far outside any room would
    // overflow the conversion; such keys wrap as the unsigned comparison of the render list
    // expects, and a non-finite one sorts first. The conversion truncates toward zero, so a
    // negative key with a fraction steps down one more; every key with a fraction is small
    // enough to convert exactly back.
    static uint32_t DepthKey(float depth)
    {
        const float key = depth * kDepthScale + kDepthBase + 0.5f;
        if (!(std::fabs(key) < 9.0e18f))
            return 0;
        const auto truncated = static_cast<int64_t>(key);
        const int64_t down = static_cast<float>(truncated) > key ? 1 : 0;
        return static_cast<uint32_t>(truncated - down);
    }

    int32_t m_subclassCounter = 0;
    bool m_imageBatch = false;
    ZIRK::Math::Vector2 m_lastRenderPosition;
    ZIRK::Math::Vector2 m_subclassVector;
    int32_t m_subclassValue = 0;
    float m_poisonDamage = 0.0f;
    float m_burnDamage = 0.0f;
    float m_slowingFactor = 0.9f;
    EntityHandle m_parent;
    EntityHandle m_child;
    EntityHandle m_spawnerEntity;
    // Addresses of the slots that point at this entity, kept sorted.
    std::vector<EntityHandle*> m_backReferences;
    uint32_t m_generation = 0;
    RNG m_dropRNG;
    int32_t m_subclassA = 0;
    int32_t m_subclassB = 0;
    Run::ScriptData m_scriptData;

private:
    // The grid collision's probes and push-out, for a box that may meet a blocking cell.
    [[gnu::noinline]] void ProbeGrid(const RoomGrid& grid, bool positionOnly);
    // Per-frame steps of Update.
    void UpdateTimedColors();
    // For an enemy only.
    void ApplySpecialSeedEffects();
    void UpdateStatusCountdowns();
    // Whether UpdateStatusCountdowns would change anything: a timer it runs down is not 0 or
    // the size is still moving toward its target.
    bool HasStatusToCount() const
    {
        return (m_animationHold | m_damageCooldown | m_damageCountdown | m_freezeCountdown | m_poisonCountdown |
                m_slowingCountdown | m_charmedCountdown | m_confusionCountdown | m_goldFreezeCountdown |
                m_fearCountdown | m_burnCountdown | m_statusEffectCooldown | m_shrinkCountdown |
                m_pointStatusCountdown) != 0 ||
               m_targetSizeScale - m_sizeScale != 0.0f;
    }
    void ApplyPendingDamage();
    void ApplyStatusTicks();
    void UpdateBleeding();
    void InsertTimedColor(const TimedColor& entry);
    // The common steps before an effect: the entity it lands on (the head of a body), or
    // null when it does not apply. duration is scaled on the way.
    Entity* BeginStatusEffect(const EntityRef* source, int32_t& duration, bool ignoreCooldown);
    void FinishStatusEffect(bool tookHold, int32_t bossCooldown);
    bool ApplyCharm(int32_t duration);
    void StartShrink();
    void EndShrink();
    void ResetConfiguredSize();
    // Ends every timed status at once (the countdowns only; flags and size are the caller's).
    void ClearStatusCountdowns();

    void AddBackReference(EntityHandle* slot);
    void RemoveBackReference(EntityHandle* slot);
    void ApplyMissingConfig();
    void ApplyConfig(const EntityConfig::Entity& config);
    void ApplyGridCollisionName(const EntityConfig::Entity& config);
    static void ClearTrackedSlot(EntityHandle& slot);
    // Empties this entity's own slots and every slot that points at it.
    void DetachTrackedSlots();
};

inline uint32_t Entity::GetRenderZ() const
{
    const uint32_t zOffset = static_cast<uint32_t>(RenderZOffset);
    const uint32_t index = static_cast<uint32_t>(Index) & kDepthIndexMask;
    switch (m_renderDepthMode)
    {
    case kDepthByIndex:
        return zOffset + index + kDepthByIndexBase;
    case kDepthByIndexRaised:
        return zOffset + index + kDepthByIndexRaisedBase;
    default:
        return DepthKey(DepthOffset + Position.Y) + zOffset;
    }
}
