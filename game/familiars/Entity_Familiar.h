#pragma once

#include <array>
#include <cstdint>

#include "animation/ANM2.h"
#include "entity/Entity.h"
#include "entity/NPCAI_Pathfinder.h"
#include "weapons/Entity_Tear.h"

// A familiar: a companion of one player that follows it in a chain, circles it on an orbit
// layer or trails it with a delay, and acts by its variant. The groups are no lists of their
// own: a chain is the members' Parent and Child slots with IsFollower or IsDelayed, a layer
// the familiars whose OrbitLayer holds its number; every group operation asks the room's list.
// The behaviour of each variant is a routine of its family (FamiliarVariantTable).
class Entity_Player;

class Entity_Familiar : public Entity
{
public:
    Entity_Familiar* ToFamiliar() override { return this; }
    const Entity_Familiar* ToFamiliar() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Familiar* From(Entity* entity) { return entity != nullptr ? entity->ToFamiliar() : nullptr; }
    static const Entity_Familiar* From(const Entity* entity) { return entity != nullptr ? entity->ToFamiliar() : nullptr; }

    static constexpr int32_t kTrailCapacity = 60;
    static constexpr int32_t kOrbitLayers = 5;

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown) override;
    void Kill() override;
    void Remove() override;
    void ClearReferences() override;
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    // The decoy keeps out of walls when pushed; the rock breaker breaks rocks; the bouncer
    // bounces harder off walls.
    bool StaysOutOfWallsWhenPushed() const override;
    bool BreaksRocksWhileMoving() const override;
    float BounceOffWall(float dot) override;
    bool StaysWithPlayers() const override { return true; }
    bool LeavesGibsOnDeath() const override { return false; }

    // The owning player; null once it is gone.
    Entity* GetPlayer() const { return m_player.Get(); }
    // Moves the familiar to another player's groups, re-spacing the layers of both.
    void SetPlayer(Entity* player);

    // Chains and layers.
    void AddToFollowers();
    void RemoveFromFollowers();
    void AddToDelayed();
    void RemoveFromDelayed();
    void AddToOrbit(int32_t layer);
    void RemoveFromOrbit();
    // Re-spaces the player's familiars of the layer; the number of them.
    int32_t RecalculateOrbitOffset(int32_t layer, bool includeSelf);
    // The radii of a layer's ellipse; layers outside 0..4 take the nearest one.
    static ZIRK::Math::Vector2 GetOrbitDistance(int32_t layer);

    // Movement laws: each sets Velocity (and sometimes Friction), never Position.
    void FollowParent();
    void FollowPosition(const ZIRK::Math::Vector2& position);
    ZIRK::Math::Vector2 GetOrbitPosition(const ZIRK::Math::Vector2& centre);
    // Retraces the leader's path count frames late; count is held to 1..60.
    void MoveDelayed(int32_t count);
    void MoveDiagonally(float speed);
    ZIRK::Math::Vector2 GetPlacementPosition(bool withOffset);
    // Velocity := the orbit position round the player - Position.
    void Orbit();

    // Shooting.
    void Shoot();
    // A thin laser along direction; null while the player is dead.
    Entity* FireLaser(const ZIRK::Math::Vector2& direction);
    Entity* FireInDirection(int32_t direction);
    Entity* FireProjectile(const ZIRK::Math::Vector2& direction, bool charged);
    void PickEnemyTarget(float range, int32_t frameInterval);
    void PlayFloatAnim(int32_t direction);
    void PlayShootAnim(int32_t direction);
    void PlayChargeAnim(int32_t direction);

    // Counters the pickups fill.
    void AddCoins(int32_t amount);
    void AddHearts(int32_t amount);
    void AddKeys(int32_t amount);
    void SetLinkedEntity(Entity* entity) { SetTracked(m_linkedEntity, entity); }
    Entity* GetLinkedEntity() const { return m_linkedEntity.Get(); }
    void OnActiveItemUsed();

    // The player's events, called for every familiar of the room in list order.
    void TriggerRoomClear();
    void TriggerNewStage();
    void OnPlayerDamaged();
    void TriggerRoomLoad();

    // A blue spider thrown from position toward target (a random landing spot near a free
    // place when target is zero); the caller counts it for the player first.
    static Entity_Familiar* ThrowBlueSpider(Entity* player, const ZIRK::Math::Vector2& position,
                                            const ZIRK::Math::Vector2& target);
    // The NPCs aim at this familiar in place of its player.
    void TakePlayersTargetPlace();
    // The familiar the entity is, or null.
    static Entity_Familiar* FromEntity(Entity* entity);

    // Fields of the variants' rules.
    int32_t FireCooldown = 0;
    int32_t HeadFrameDelay = 0;
    // Direction indices: -1 none, 0 left, 1 up, 2 right, 3 down.
    int32_t MoveDirection = -1;
    int32_t ShootingDirection = -1;
    int32_t LastDirection = -1;
    // Phase on the orbit, radians.
    float OrbitAngleOffset = 0.0f;
    ZIRK::Math::Vector2 OrbitDistance;
    float OrbitSpeed = 0.0f;
    int32_t OrbitLayer = -1;
    bool IsFollower = false;
    bool IsDelayed = false;
    int32_t Coins = 0;
    int32_t Hearts = 0;
    int32_t Keys = 0;
    int32_t State = 0;
    int32_t RoomClearCount = 0;
    // The offset from the player kept while the pinning trinket holds.
    ZIRK::Math::Vector2 StaticOffset;
    int32_t Timer = 0;
    int32_t SecondTimer = 0;
    int32_t AppearCountdown = 0;
    bool FormChanging = false;
    // The Index values of the entities hit in the current contact window.
    Entity_Tear::HitList HitSet;
    // Past positions of the leader of the delayed chain; DelayedTrailIndex -1 is empty.
    std::array<ZIRK::Math::Vector2, kTrailCapacity> DelayedTrail{};
    int32_t DelayedTrailIndex = -1;
    ANM2 ChargeBarSprite;
    // The grid path finder of the walkers, which steer round the room's obstacles.
    NPCAI_Pathfinder PathFinder{this};

private:
    // Init's steps by topic.
    void LoadSprite();
    void ResetFields();
    void ApplyVariantSetUp();
    void JoinInitialGroup();
    // The frame steps of Update around the variant's routine.
    bool UpdateFirstSteps();
    // Removes a yielding familiar when the player's inner layer holds four or more.
    void MakeRoomOnInnerLayer();
    bool UpdateAppearPhase();
    void UpdateGravityRoom();
    // The leader of the follower law after the absent ones are skipped; null for none.
    Entity* FindLeader() const;
    ZIRK::Math::Vector2 FollowTarget() const;
    // Contact steps.
    float DamageMultiplier() const;
    bool HandleEnemyContact(Entity& enemy);
    void HandleProjectileContact(Entity& shot);
    void BlowUpAsBlueFly(Entity& enemy, float multiplier);
    void ExplodeOnContact(Entity& enemy, float multiplier);
    // Lays the chain links of a leashed familiar along the way to its player.
    void HangChainTowardPlayer();
    // Room-clear payout: the pickup is dropped when the count's rate says so.
    void PayOut(int32_t variant, int32_t subtype, float chance);
    bool PlayerHolds(int32_t collectible) const;
    bool PlayerHoldsTrinket(int32_t trinket) const;
    // Links this familiar behind the tail of its player's chain of the flag; variant limits
    // the candidates (-1 any).
    void LinkBehindTail(bool Entity_Familiar::*flag, int32_t variant);
    void Unlink(bool Entity_Familiar::*flag);

    EntityHandle m_player;
    EntityHandle m_linkedEntity;
    EntityHandle m_linkedWeapon;

    // The turret, the locust keeper, the seeded shooter, the egg and the spewer.
public:
    void UpdateVariant120();
    // Each fires at angle degrees from distance units out and returns the new entity, which
    // the caller updates once; null when the player or the room refuses it.
    Entity* FireTurretBloodBeam(float angle, float distance);
    Entity* FireTurretTechLaser(float angle, float distance);
    Entity* FireTurretKnife(float angle, float distance);
    void UpdateHarbinger();
    void ApplyLocustLook();
    void UpdateRandomShooter();
    void UpdateEgg();
    // The egg bursts and a charmed enemy of its cleared-room row comes out.
    void HatchEgg();
    void UpdateSpewer();
    void ApplySpewerLook();
    // Lays one link of a creep line; the link lays the rest itself as it ages.
    static void SpawnEffectChainStep(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& direction,
                                     int32_t remaining, float step, float damage, float scale, int32_t delay,
                                     int32_t timeout, Entity* familiar, float angle, int32_t variant, int32_t mode);
    // Runs the hook, in list order, on every familiar of the room that belongs to the player.
    static void RunForRoom(const Entity* player, void (Entity_Familiar::*hook)());
    // Moves the player's familiars of the room to their placement positions.
    static void PlaceAllInRoom(const Entity* player);
    void PlaceBesidePlayer();
    // Its own player, or the first player for a familiar whose player is gone or unlisted.
    bool BelongsTo(const Entity* player) const;
    // How full the charge over a charging familiar is, 0 to 100.
    int32_t ChargeBarPercent() const;
    void RenderChargeBar(const ZIRK::Math::Vector2& position);

private:
    void ShowTurretAim(const Entity_Player& player);
    void FireTurretVolley(Entity_Player& player, float angle);
    void FireTurretMarks(Entity_Player& player, float angle, int32_t tears);
    void FireTurretTears(Entity_Player& player, float angle, const float* extras, int32_t extraCount);
    void ChooseLocustGoal();
    void ReleaseLocusts();
    void FireSeededTear(int32_t direction);
    void SpewCreep();
    void ResetOnRoomLoad();
    // The walkers' start in a new room: a fresh path toward a new goal.
    void StartWalkingIntoRoom();
    // The room-clear payouts that follow rules of their own; false for the table's payers.
    bool PayOutByOwnRule(bool power);
    void ThrowSpiderForFirstPlayer(const ZIRK::Math::Vector2& from);
    // Contact rules of single variants: on any touch, after an enemy hit, after a blocked shot.
    void GiveRandomStatus(Entity& enemy);
    void TouchWithOwnRule(Entity& other);
    // The spinner's blow, once per hit window, stronger while its player runs along its face.
    void HitAsSpinner(Entity& other, float multiplier);
    // The rerolling wanderer's whole answer to a touch; false for every other variant.
    bool TouchAsReroller(Entity& other);
    void AfterEnemyHit(Entity& enemy, float damage);
    void AfterShotBlocked();
    // Turns an enemy shot back against the enemies when it comes at the deflecting face.
    void DeflectShot(Entity& shot);
    void ChoosePoopSpot();
    // The special families' routines and shots (Entity_Familiar_Special*.cpp).
public:
    // The weapon kinds a knife held by this familiar sees.
    bool HasWeaponType(int32_t kind) const;
    void AdvanceCopiedEffect();
    void UpdateLeashed();
    void UpdateWallCrawler();
    void UpdateDasher();
    void UpdateWanderer();
    void UpdateSpitter();
    void UpdateSecretSeeker();
    void UpdateAngryFly();
    void HoldStaticOffset();
    // Takes the next form of the shape changer's sequence, fixed by its first seed.
    void ChangeMirageFamiliarForm();
    void UpdateCoinEater();
    // Steps toward the goal at the speed: the grid path of the walkers.
    void MoveOnPath(const ZIRK::Math::Vector2& goal, float speed);
    Entity* GetLinkedWeapon() const { return m_linkedWeapon.Get(); }
    void SetLinkedWeapon(Entity* weapon) { SetTracked(m_linkedWeapon, weapon); }

private:
    // The shape changer keeps its place in its chain across a change.
    void KeepChainPlace(bool follower, bool delayed, Entity* parent, Entity* child);
};
