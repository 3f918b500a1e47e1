#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Math/RNG.h"
#include "entity/Entity.h"
#include "entity/StoredPickup.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCoOp.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerHealth.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLook.h"
#include "player/PlayerPocket.h"
#include "player/PlayerRecord.h"
#include "player/MultiShotParams.h"
#include "player/PlayerStats.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/PowderTrail.h"
#include "player/TemporaryEffects.h"

class ItemConfig;
class GridEntity;
struct ChallengeStart;
struct StepFacts;
struct PlayerConfig;
struct PlayerStatSubject;
class Entity_Bomb;
class Entity_Knife;
class Entity_Laser;
class Entity_Tear;

// A player character. Players come from the PlayerManager, never from an entity pool.
class Entity_Player : public PlayerView
{
public:
    Entity_Player* ToPlayer() override { return this; }
    const Entity_Player* ToPlayer() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Player* From(Entity* entity) { return entity != nullptr ? entity->ToPlayer() : nullptr; }
    static const Entity_Player* From(const Entity* entity) { return entity != nullptr ? entity->ToPlayer() : nullptr; }

    static constexpr int32_t kLayerSlots = PlayerCostumes::kLayerSlots;
    static constexpr int32_t kTargetMarkerCount = 3;

    // What others ask of the player about its belongings (Entity_Player_Queries.cpp).
    bool HoldsCollectible(int32_t id) const override;
    bool HoldsCollectibleEffect(int32_t id) const override;
    int32_t CollectibleEffectCooldown(int32_t id) const override;
    bool HoldsTrinket(int32_t id) const override;
    RNG* TrinketChanceRNG(int32_t id) override { return &GetTrinketRNG(id); }
    int32_t HeldActiveItem() const override;
    bool CarriesItem(int32_t id) const override;
    float LuckStat() const override;
    int32_t BlueFlyCount() const override { return NumBlueFlies; }
    Entity* AddBlueFliesAt(int32_t count, const ZIRK::Math::Vector2& position, Entity* target) override
    {
        return AddBlueFlies(count, position, target);
    }
    void LoseEarnedOrbital() override;
    void CountBlueSpider() override { ++NumBlueSpiders; }
    Entity* GetTractorBeam() const override { return Weapons.TractorBeam.Get(); }
    ZIRK::Math::Vector2 GetLaserFollowOffset() const override { return LaserOffset; }
    ShotStats ShotStatsNow() const override;
    int32_t CoinCount() const override;
    void GainCoins(int32_t amount) override;
    bool HoldsGoldenKey() const override;
    bool TryPayKey() override;
    int32_t HeldItemState() const override;
    int32_t WalkDirection() const override;
    int32_t ShootDirection() const override { return Weapons.FireDirection; }
    ZIRK::Math::Vector2 AimingDirection() const override;
    ZIRK::Math::Vector2 LastMoveDirection() const override;
    bool UsesWeaponType(int32_t weaponType) const override;
    bool IsPlayingExtraAnimation() const override;
    Entity* TargetStandIn() const override;
    bool IsInvincibleNow() const override;
    bool TryCarryOff() override;
    void ThrowBlueSpiderFrom(const ZIRK::Math::Vector2& position) override;
    void AddJarKill() override;
    void FullChargeActiveItem() override;
    void SendBlueFlyAt(Entity* target) override;
    bool TurnsRoomUpsideDown() const override;
    int32_t StatusDurationFactorOnOthers() const override;
    float StatusTickDamage() const override;
    bool BreaksRocksWithItems() const override;
    bool OpensSecretDoors() const override;
    bool MeetsEnemyProjectilesWithTears() const override;
    bool DescribePickupNeeds(PickupNeeds& needs) const override;

    using PocketItem = PlayerPocket::PocketItem;
    // The item held above the head before it is added; a null Item is nothing queued.
    struct QueueItemData
    {
        const ItemConfig::Item* Item = nullptr;
        int32_t Charge = 0;
        // Picked up before, so it is not a first pickup.
        bool Touched = false;
    };
    using ActiveItemDesc = PlayerActiveItems::ActiveItemDesc;
    struct FriendBallRecord
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        int32_t Extra = -1;
        float HitPoints = 0.0f;
        float MaxHitPoints = 0.0f;
    };

    Entity_Player();
    ~Entity_Player() override;

    // The item tables Init sizes the per-item generators and counts by; without one every
    // table is empty.
    void SetItemConfig(const ItemConfig* config) { m_itemConfig = config; }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // Every hit on the player; true when it was taken (Entity_Player_Damage*.cpp).
    bool TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown) override;
    bool HandleCollision(Entity* other, bool first) override;
    void ClearReferences() override;
    void ResetColor() override;
    // Players keep to the player rules of the grid; a co-op baby also stays inside the room
    // and bobs.
    void UpdateMovement() override;
    void UpdateGridCollision() override;
    bool IsPlayer() const override { return true; }
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    bool StaysOutOfWallsWhenPushed() const override { return true; }
    float GetPushShare() const override;
    bool StaysWithPlayers() const override { return true; }
    // A co-op baby is made for the run alone and deleted once it is gone.
    bool IsOwnedByPersistentList() const override { return Variant == PlayerCoopBaby; }

    // Colour and size.
    ColorMod ComputeColor() const override;
    void SetSpriteScale(const ZIRK::Math::Vector2& scale);
    void MultiplySpriteScale(float factor) override;
    const ZIRK::Math::Vector2& GetPlayerSpriteScale() const override { return m_spriteScale; }

    // Movement input. The walking step is the player's own, apart from the entity's half step.
    ZIRK::Math::Vector2 GetMovementJoystick();
    ZIRK::Math::Vector2 GetShootingJoystick() override;
    void UpdatePlayerMovement();
    // An action's value: a mod's answer first, else the player's input device.
    float GetActionValue(int32_t action);
    bool AreControlsEnabled() const override { return ControlsEnabled && ControlsCooldown <= 0; }
    void AddControlsCooldown(int32_t frames);
    // The frames of invulnerability after a hit are the entity's damage cooldown.
    void ResetDamageCooldown() { m_damageCooldown = 0; }
    void SetMinDamageCooldown(int32_t frames);

    // True while no damage can hurt the player, from its items' effects or its baby skin.
    bool HasInvincibility() const;
    // A grabbing monster carries the player away: without controls, unseen and untouchable
    // until it comes back 240 frames later. Only the main variant is carried.
    void CarryOff();
    // A grabbing monster took hold: the main player is carried off, a co-op baby leaves.
    void OnGrabbedByNPC();

    int32_t GetPitFallState() const { return m_pitFallState; }
    void AnimatePitfallIn();
    void AnimatePitfallOut();

    // Per-item generators; an id outside the table logs and answers a spare generator.
    RNG& GetCollectibleRNG(int32_t id) override { return Inventory.GetCollectibleRNG(id); }
    RNG& GetTrinketRNG(int32_t id) override { return Inventory.GetTrinketRNG(id); }
    RNG& GetPillRNG(int32_t id) { return Inventory.GetPillRNG(id); }
    RNG& GetCardRNG(int32_t id) { return Inventory.GetCardRNG(id); }
    bool HasWeaponType(int32_t type) const override { return Weapons.HasWeaponType(type); }
    ZIRK::Math::Vector2 GetFlyingOffset() const override;
    uint32_t AddCacheFlags(uint32_t flags) override { return Stats.AddCacheFlags(flags); }

    // The hooks of rooms and floors. The new-stage and room-load hooks act only once the
    // starting state is in place.
    void TriggerNewStage();
    // keepRoomFlag keeps the shield's broken mark, as storing the run does.
    void TriggerRoomExit(bool keepRoomFlag = false);
    void TriggerRoomClear();
    void TriggerRoomLoad();
    void TriggerNewRoom();
    // The trapdoor the player is moving into; the room owns it.
    void SetTargetTrapDoor(GridEntity* trapDoor) { TargetTrapDoor = trapDoor; }
    // Once at the start of a run, on the first player: the type's, the challenge's and the
    // daily run's collectibles and trinkets (Entity_Player_StartingState.cpp).
    void GiveStartingItems();
    // The saved run (Entity_Player_RunState.cpp). Restoring expects a player that Init has
    // just set up: what the record names and the content no longer has is dropped.
    void StoreGameState(PlayerRecord& record) const;
    void RestoreGameState(const PlayerRecord& record);
    CoPlayerRecord StoreHealthRecord() const;
    void RestoreHealthRecord(const CoPlayerRecord& record);
    // The last step of continuing a saved run, once the saved room is entered: the stats are
    // worked out again from the restored items and the room hooks act from then on.
    void RestoreFamiliars();

    int32_t GetActiveItem(int32_t slot = 0) const { return Actives.GetActiveItem(slot); }
    // A stain of the ground under the player: its red, green and blue become the offset of
    // the foot of this frame (the second foot on frames that are multiples of 12). Unforced
    // stains count on frames that are multiples of 6 only; a flying player takes none.
    void SetTrailColor(const ColorMod& color, bool force);
    // The last stain taken.
    const ColorMod& GetTrailColor() const { return m_trailColor; }
    TemporaryEffects& GetEffects() override { return m_effects; }
    const TemporaryEffects& GetEffects() const override { return m_effects; }
    // Rules the player's items set for the whole room.
    bool ShowsRoomUpsideDown() const;
    // How many times longer the player makes status effects on others last: 1, 2 or 4.
    int32_t StatusDurationFactor() const;
    bool BreaksRocks() const;
    // Curse and challenge room doors let the player through.
    bool OpensSpecialDoors() const;
    bool TearsMeetEnemyProjectiles() const;

    // The pocket the doors pay from.
    int32_t GetNumKeys() const { return Pocket.GetNumKeys(); }
    int32_t GetNumCoins() const { return Pocket.GetNumCoins(); }
    int32_t GetNumBombs() const { return Pocket.GetNumBombs(); }
    bool HasGoldenKey() const { return Pocket.HasGoldenKey(); }

    // Statistics rebuilt from the items (PlayerStats::Evaluate): every statistic whose cache
    // flag is pending, in a fixed order, then the flags are cleared.
    void EvaluateItems() override;
    // Forces the familiars step: the room's familiars are made to match the items.
    void RespawnFamiliars();
    // Keeps the first targetCount familiars of the variant in the room, removes the rest and
    // spawns the missing ones, seeded from rng.
    void CheckFamiliar(int32_t variant, int32_t targetCount, RNG& rng) override;
    float GetMusicPitch() const;
    void CheckTearRateAchievement() const override;
    int32_t GetTearRangeModifier() const { return Stats.StatSteps[PlayerStats::kRangeStep]; }
    void RemoveWeaponEntities() override { Weapons.RemoveWeaponEntities(); }
    // The voice and the sounds a room may need (Entity_Player_Sounds.cpp).
    float GetVoicePitch() const;
    void PreloadItemSounds();
    void QueueDelayedSound(int32_t sound, int32_t delay, float volume, int32_t frameDelay) override;

    // The player's components.
    PlayerPocket Pocket;
    PlayerHealth Health{this};
    PlayerStats Stats;
    PlayerActiveItems Actives;
    PlayerInventory Inventory{this};
    PlayerCostumes Costumes{*this};
    PlayerWeapons Weapons{*this};
    PlayerLook Look{*this};
    PlayerCoOp CoOp{*this};

    // Control and sprites.

    bool ControlsEnabled = true;
    int32_t ControlsCooldown = 0;

    // Familiars and jars the pickups fill.
    int32_t JarFlies = 0;
    int32_t NumBlueFlies = 0;
    int32_t NumBlueSpiders = 0;
    // Kills that threw a blue spider for the player.
    int32_t SpiderKills = 0;

    // Counters and extra animations.
    int32_t StillFrames = 0;
    uint32_t LastActionTriggers = 0;
    int32_t Collectible157Hits = 0;
    int32_t Trinket97Hits = 0;
    int32_t BonusFamiliars = 0;
    int32_t Trinket20Hits = 0;
    // The shield effect stopped a hit in this room.
    bool ShieldStoppedHit = false;
    bool DamagedInRoom = false;
    int32_t PlayerType = 0;
    std::string Name;

    // Tracked references, emptied by ClearReferences.
    EntityHandle ActiveWeaponEntity;
    EntityHandle LadderEntity;
    // The knife a player form carries.
    EntityHandle FormKnife;
    EntityHandle TargetMarkers[kTargetMarkerCount];
    // The laser an item keeps beside the player; the beam an active item breathes out.
    EntityHandle ItemLaser;
    EntityHandle MouthBeam;

    // Entities that stand in for the player as the NPCs' target; the last set one is asked first.
    EntityHandle TargetStandIns[3];
    // The black powder trail: a ring of its effects read from the oldest used slot to the next
    // free one; a removed effect clears its slot. Closing a circle pauses the trail.
    static constexpr int32_t kPowderRingSize = 96;
    EntityHandle PowderRing[kPowderRingSize];
    int32_t PowderRingStart = 0;
    int32_t PowderRingEnd = 0;
    int32_t PowderCircleCooldown = 0;

    ZIRK::Math::Vector2 SizeScaleA{1.0f, 1.0f};
    ZIRK::Math::Vector2 SizeScaleB{1.0f, 1.0f};
    int32_t BombCooldown = 0;
    int32_t DropCooldown = 0;

    // Input and directions: -1 none, 0 left, 1 up, 2 right, 3 down.
    int32_t ControllerIndex = -1;
    int32_t MovementDirection = -1;
    ZIRK::Math::Vector2 LastDirection;
    ZIRK::Math::Vector2 MovementVector;
    ZIRK::Math::Vector2 RecentMovementVector;
    int32_t SlipperyFrames = 0;
    ZIRK::Math::Vector2 VelocityBeforeUpdate;

    // Damage record and item handling.
    EntityRef LastDamageSource;
    int32_t LastDamageFlags = 0;
    int32_t TotalDamageTaken = 0;
    ColorMod PlayerColor;
    int32_t OrbitIndex = -1;
    int32_t DropHoldFrames = 0;
    QueueItemData QueuedItem;
    bool HeldItemWasVisible = false;
    int32_t RoomCounter = 0;
    bool StartingStateDone = false;
    bool CanShootFlag = true;
    ColorMod FootprintColorA;
    ColorMod FootprintColorB;
    int32_t DashTimer = 0;
    int32_t TeleportTimer = 0;

    // Weapon and item-effect state words.
    int32_t PickupBlockTimer = 0;
    FriendBallRecord FriendBallEnemy;
    float SmoothBodyRotation = 0.0f;
    bool BabyShieldReady = false;
    GridEntity* TargetTrapDoor = nullptr;
    int32_t PendingSound = 0;
    float PendingSoundVolume = 1.0f;
    int32_t PendingSoundDelay = 0;
    int32_t PendingSoundFrameDelay = 2;
    PowderTrail RoomTrail;
    PowderTrail KeptTrail;
    int32_t ZodiacEffect = 0;
    // The linked second player of two player types, owned by this one.
    Entity_Player* SubPlayer = nullptr;

    // The player's holdings: hearts and consumables, collectibles, trinkets and the effects held
    // without the items (Entity_Player_Hearts*, _Collectibles*, _Trinkets, _EffectEnds.cpp).
    // The item tables the player reads: its own, else the loaded content's.
    const ItemConfig* Items() const override;

    int32_t GetPlayerType() const override { return PlayerType; }
    PlayerHealth* SubPlayerHealth() const override { return SubPlayer != nullptr ? &SubPlayer->Health : nullptr; }
    void AnswerBlackHeartPaid() override;
    void AnswerBoneHeartBroken() override;
    void AddJarHearts(int32_t amount);
    void AddJarFlies(int32_t amount);
    int32_t GetExtraLives() const;
    bool CanPickupItem() const;

    void AddCoins(int32_t amount);
    void AddBombs(int32_t amount);
    void AddKeys(int32_t amount);
    void AddGoldenKey();
    void RemoveGoldenKey();
    void AddGoldenBomb();
    void RemoveGoldenBomb();
    bool TryUseKey();
    // Spawns count blue flies at the position, aimed at the target when one is given.
    // The last fly made; null when none was.
    Entity* AddBlueFlies(int32_t count, const ZIRK::Math::Vector2& position, Entity* target);
    void RemoveBlueFly() { --NumBlueFlies; }
    void RemoveBlueSpider() { --NumBlueSpiders; }
    void AddBlueSpider(const ZIRK::Math::Vector2& position);
    void ThrowBlueSpider(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& target);
    void AddPrettyFly();
    void AddBonusFamiliar();
    Entity* SpawnItemFamiliar(const ZIRK::Math::Vector2& position);

    void AddCollectible(int32_t id, int32_t charge = 0, bool firstPickup = true);
    void RemoveCollectible(int32_t id);
    int32_t GetCollectibleNum(int32_t id) const override;
    void QueueItem(const ItemConfig::Item* item, int32_t charge, bool touched);
    // Adds the item held above the head; false when nothing was queued.
    bool FlushQueueItem() override;
    int32_t QueuedTrinket() const override;
    void SetItemState(int32_t id);
    bool HasAbsorbed181() const;
    bool HasPlayerForm(int32_t form) const override;

    void AddCostume(const ItemConfig::Item* item, bool itemStateOnly) override { Costumes.Add(item, itemStateOnly); }
    void TryRemoveCollectibleCostume(int32_t id, bool keepIfHeld) override { Costumes.TryRemoveCollectible(id, keepIfHeld); }
    void TryRemoveTrinketCostume(int32_t id) override { Costumes.TryRemoveTrinket(id); }
    bool HasPermanentTrinket(int32_t id) const override { return Inventory.HasPermanentTrinket(id); }
    bool CanFly() const override { return Stats.CanFly; }
    // Takes off the costumes worn only while an item is held up and ends the held state.
    void ResetItemState() override;
    // The end of an effect held without its item: its costume comes off.
    void TriggerEffectRemoved(const ItemConfig::Item* item, int32_t count) override;
    // Leaving a room: the lent heart containers and every temporary effect go.
    void ClearTemporaryEffects();

    // Cards and pills live in the pocket (PlayerPocket); the player reads the pocket and drop
    // actions (Entity_Player_Pocket.cpp).
    PlayerInventory& GetInventory() override { return Inventory; }
    const PlayerActiveItems& GetActives() const override { return Actives; }
    PlayerStats& GetStats() override { return Stats; }
    PlayerCostumes& GetCostumes() override { return Costumes; }
    PlayerWeapons& GetWeapons() override { return Weapons; }
    std::vector<PlayerView*> MirroringCoopBabies() const override;
    const PlayerInventory& GetInventory() const override { return Inventory; }
    // What the look and the co-op part reach of the player (PlayerView).
    PlayerLook& GetLook() override { return Look; }
    const ItemConfig* OwnItems() const override { return m_itemConfig; }
    int32_t ChargeBarValue() const override { return Weapons.ChargeBarValue; }
    int32_t ChargeBarMax() const override { return Weapons.ChargeBarMax; }
    PlayerCoOp& GetCoOp() override { return CoOp; }
    void ApplySkinColors(int32_t headColor, int32_t bodyColor) override { CoOp.ApplySkinColors(headColor, bodyColor); }
    PlayerHealth& GetHealth() override { return Health; }
    PlayerPocket& GetPocket() override { return Pocket; }
    uint32_t BabyGeneratorSeed() const override;
    void SetPlayerType(int32_t type) override { PlayerType = type; }
    void SetPlayerName(const std::string& name) override { Name = name; }
    void LinkSubPlayer(bool linked) override;
    PlayerView* SubPlayerView() const override { return SubPlayer; }
    int32_t& DropCooldownFrames() override { return DropCooldown; }
    bool WasDamagedInRoom() const override { return DamagedInRoom; }
    uint64_t BombFlags() const override { return Weapons.GetBombFlags(); }
    float TearHitDamage(int32_t tearDisplacement) override;
    void FireTearFrom(const ZIRK::Math::Vector2& at, int32_t fireFlags, const ZIRK::Math::Vector2& velocity) override;
    void SwapWeaponStateWith(PlayerView& other) override;

protected:
    void DropEverythingHeld();

public:

    // The collectibles the absorbing active item took in.
    std::vector<int32_t> AbsorbedItems;
    // The pickups the storing active item holds to give back.
    std::vector<StoredPickup> ChargedItems;
    // The slot (0 or 1) of the next portal the portal item places.
    int32_t RoomStateWord = 0;

    // Hits, death and comebacks (Entity_Player_Damage*.cpp, _Death.cpp, _ExtraLives.cpp).
    // Whether the death under way will end in a comeback; it moves no generator, so asking
    // twice gives one answer, and FinishDeath takes the comeback it promises.
    virtual bool WillPlayerRevive();
    // The last step of every comeback: alive again on half a heart.
    void Revive();
    // Once the death animation ends: the first comeback that applies, or the run's end.
    virtual void FinishDeath();
    // Every player hears of an enemy's death (Entity_Player_EnemyDeath.cpp).
    void TriggerEnemyDeath(const Entity& npc);
    // The kill counters of the two items that pay out every thirteen and fifteen kills.
    int32_t KillHealCounter = 0;
    int32_t KillChargeCounter = 0;

    // The per-frame item effects and the items' own counters (Entity_Player_ItemEffects*.cpp,
    // _ItemStates*.cpp).
    void SharePillStatsWithCoopBabies() override;
    void UpdatePurityState() override;
    void UpdateConceptionState(bool is412);
    void TriggerHeartPickedUp();
    int32_t GetCollectible412Level() const;
    int32_t GetCollectible412Stage() const;
    // The collectible the zodiac item lends for this floor; 0 without it.
    int32_t GetZodiacEffect() const;
    void AddDeadEyeCharge() override;
    void ClearDeadEyeCharge() override;
    int32_t DeadEyeChargeCount() const override { return Stats.DeadEyeCharge; }
    Entity* GetActiveWeaponEntity() const override { return ActiveWeaponEntity.Get(); }
    void AddDollarBillEffect();
    void RefreshPoopBoost();
    void TriggerTearMissed();
    int32_t GetNumBlueFlies() const { return NumBlueFlies; }
    int32_t GetNumBlueSpiders() const override { return NumBlueSpiders; }
    int32_t GetMovementDirection() const override { return MovementDirection; }
    int32_t GetControllerIndex() const override { return ControllerIndex; }
    void SetLastMoveDirection(const ZIRK::Math::Vector2& direction) override { LastDirection = direction; }
    const ZIRK::Math::Vector2& GetMovementVector() const override { return MovementVector; }
    const ZIRK::Math::Vector2& GetVelocityBeforeUpdate() const override { return VelocityBeforeUpdate; }
    bool IsPickupBlockingShots() const override { return PickupBlockTimer > 0; }
    bool AreShotsSlanted() const override { return ItemTimerA > 0; }
    PlayerStatSubject StatSubject() const override;
    const FriendBallRecord& GetFriendBallEnemy() const { return FriendBallEnemy; }
    void SetLadderEntity(Entity* ladder);
    void RestartSpeedRampEffect();
    void ApplyVictoryLapPenalty(uint32_t seed);
    void AddRandomStatStep(RNG& rng);
    // Frames the pill costume of the slanted look stays.
    int32_t ItemTimerA = 0;
    // Frames until the delayed death of the bloody active item.
    int32_t ItemTimerB = 0;
    // Frames the projectile-turning active item keeps working.
    int32_t ItemTimerC = 0;
    // Added to the place of a laser that follows the player; (0, 0) unless something moves it.
    ZIRK::Math::Vector2 LaserOffset;
    // Where the orbiting head familiar stands from the player; (0, 0) without one.
    ZIRK::Math::Vector2 OrbitalOffset;
    // The two countdowns the time pills start: the pixelation and the fast watch.
    int32_t PillTimers[2] = {};
    int32_t DeadEyeMisses = 0;

protected:
    void StoreHealthAndPocket(PlayerRecord& record) const;
    void StoreItems(PlayerRecord& record) const;
    void RestoreTrinkets(const PlayerRecord& record);
    void RestoreHealthAndPocket(const PlayerRecord& record);
    void RestoreActives(const PlayerRecord& record, size_t collectibles);

    // The players' items lengthen the effects on others, not on the players themselves.
    int32_t ScaleStatusDuration(int32_t duration) const override { return duration; }

    // The bomb step of Update (Entity_Player_PlaceBomb.cpp) and its shooting step, handed to the
    // weapons.
    virtual void TryPlaceBomb();
    virtual void UpdateShooting();
    // Steps of Update that tests may replace. The ladder's own step is empty: its rule runs with the
    // per-frame item rules (ItemFrameRules::KeepLadder).
    virtual void UpdateActiveItemInput();
    virtual void TryUsePocketItem();
    virtual void TryDropItems();
    virtual void UpdateLadder();
    virtual void UpdateFootprints();
    virtual void UpdateBabySkinEffects() { CoOp.UpdateBabySkinEffects(); }
    // The items' per-frame rules, after the temporary effects' countdowns.
    virtual void UpdatePlayerEffects();
    // The pill countdowns' marks every 900 frames, a step of UpdatePlayerEffects.
    void UpdatePillTimers();
    // Pit fall and teleport arrival, steps of Update.
    virtual void UpdatePitfall();
    virtual void UpdateTeleport();

private:
    // The held item's steps of the shooting (Entity_Player_ShootingHeld.cpp).
    bool CountDownHeldItem(bool frozen) override;
    void UpdateHeldItemState(const ZIRK::Math::Vector2& aim, bool shootPressed) override;
    void EndHeldThrow();

    // Steps of Init.
    void SettleTypeOrSkin(int32_t variant, int32_t& subtype);
    void ResetRunState();
    void ResetStatistics();
    void LoadOverlaySprites();
    void LoadBodySprite();
    // The ghosts of the room paths wear the first player type's look.
    void LoadTrailSprites();
    // Hearts, consumables and stat offsets of the player type, the challenge and the seeds.
    void InitFromPlayerConfig();
    // The steps of the starting state, each drawing from the starting generator it is given.
    bool IsStartingItemAllowed(int32_t id) const;
    void RollRandomizedStart(RNG& rng);
    void ApplyChallengeHearts(const ChallengeStart& challenge);
    void ApplySeedStart();
    void GiveStartingCollectible(int32_t id, int32_t charge);
    void GiveStartingTrinket(int32_t id);
    void GiveTypeCollectibles(const PlayerConfig& config, int32_t date);
    void ApplyDateItems(std::vector<int32_t>& items, int32_t date);
    void ShowDateGreen();
    void GiveTypeTrinket(const PlayerConfig& config, int32_t date);
    int32_t DrawStartingCollectible(RNG& rng, bool skipActive) const;
    void GiveRandomizedItems(RNG& rng);
    void GiveChallengeItems(const ChallengeStart& challenge);
    void GiveCounterItems(RNG& rng);
    void GiveShuffledItems(RNG& rng);
    void ClearTrackedReferences();

    // Steps of TakeDamage and the death.
    bool IgnoresHit(uint32_t flags, const EntityRef& source) const;
    bool ShrugsOffHit(uint32_t flags, const EntityRef& source);
    int32_t HeartsToLose(int32_t rounded, uint32_t flags) const;
    bool IsInvincibleTo(uint32_t flags);
    bool HasItemInvincibility(uint32_t flags) const;
    bool ShieldAbsorbs(uint32_t flags, int32_t rounded);
    void RecordHit(int32_t hearts, uint32_t flags, const EntityRef& source);
    void ReactToHit(int32_t hearts, const EntityRef& source);
    void DieOfHit(uint32_t flags);
    void AnswerLowHealth();
    int32_t InvincibilityFrames(int32_t rounded) const;
    // The first comeback that applies (1 to 8), or 0 for none.
    int32_t ComebackOrder(bool darkRevivalUnlocked);
    bool DarkRevivalUnlocksNow() const;
    void TakeComeback(int32_t order);
    void Retype(int32_t type);
    void ComeBackRisen();
    void ComeBackWithManyLives();
    void StartComebackTransition(int32_t kind);
    void EndAfterDeath();
    void AdvanceComebackGenerators();

    // Steps of TriggerNewStage and TriggerRoomLoad.
    int32_t ChooseEntryDoor() const;
    ZIRK::Math::Vector2 EntryPosition(int32_t door) const;

    // Steps of Update.
    bool CheckController();
    void UpdateExtraAnimationFlags();
    void UpdateColorEffects();
    void UpdateActionTriggers();
    void UpdateOverlaySprites();
    void UpdateScales();
    void UpdateCountdowns();
    void UpdateHeldItem();
    void UpdateWalkAnimation();
    void UpdateWalkPlaybackSpeed();
    void UpdateLiving();
    void UpdateDeath();
    void UpdatePendingSound();
    void ApplySeedColors();
    // The special seeds that hurt the player: standing still, a periodic hit, a late hit.
    void ApplySeedHazards();
    // Floors passed on half a heart or less earn an achievement; otherwise the floor is noted.
    void UpdateLowHealthFloors();
    // A colour for ever, at the top priority, on the entity and its sprite alike.
    void ShowSeedColor(const ColorMod& color);

    // Whether a movement action is held: a mod's answer first, else the input device.
    bool IsMovementPressed();

    const ItemConfig* m_itemConfig = nullptr;
    // The pit fall: 0 none, 1 falling in, 2 inside, 3 jumping out; frames spent inside.
    int32_t m_pitFallState = 0;
    int32_t m_pitFallFrames = 0;
    TemporaryEffects m_effects{this};
    ColorMod m_trailColor;
    ZIRK::Math::Vector2 m_spriteScale{1.0f, 1.0f};

    // Steps of the holdings' rules.
    static constexpr int32_t kMaxJarFlies = 20;
    // The three steps of AddCollectible that follow the collectible's own rules.
    void RunPickupRules(int32_t id, RNG& rng);
    void RunEveryPlayerRules(int32_t id, RNG& rng);
    void RaisePlayerForms(int32_t id);
    void SpawnPickupNear(int32_t variant, int32_t subtype, RNG& rng);
    void AnnouncePlayerForm(int32_t form);
    void GrantConsumables(const ItemConfig::Item& item);
    void PlaceInActiveSlot(const ItemConfig::Item& item, int32_t charge);
    // The co-op babies that mirror this player's items: none unless it is the first player.
    std::vector<Entity_Player*> CoopBabies() const;
    void DropSecondaryActiveItem();
    // The seed whose poop piles up under the player.
    void LayPoopTrail(const StepFacts& facts);
    void GiveNineLives();
    // Every pocket pill becomes a card, or every pocket card a pill, drawn from rng.
    void SwapPocketKinds(bool pillsToCards, RNG& rng);
    void GiveBoneBody();
    void MergeCollectibles();
    void ShuffleStats(RNG& rng);
    void GivePlayerFormGift(int32_t gift);
    // The holdings of a new player: no costume, item state or absorbed item.
    void ResetHoldings();
    // The temporary effects' step of Update.
    void UpdateTemporaryEffects();

public:
    // Footprints and the shared queries (Entity_Player_Footprints.cpp, _Queries.cpp).
    // The script name of SetTrailColor.
    void SetFootprintColor(bool force, const ColorMod& color);
    // The shared queries (Entity_Player_SharedQueries.cpp).
    // The percent chance that the next coin breaks the wave-mode donation machine.
    float GetWaveDonationBreakChance() const;
    // The same for a player type, the save's count of coins given and the difficulty.
    static float WaveDonationBreakChance(int32_t playerType, int32_t coinsGiven, int32_t difficulty);
    // Whether the player may shoot: the challenge, the daily run, the baby skin and the type.
    void UpdateCanShoot();
    // Within 200 units and 20 degrees of the body's facing.
    bool IsPosInSpotLight(const ZIRK::Math::Vector2& position) const;
    bool CanTurnHead() const;
    // The weapon and effect entities the player keeps go, as it leaves the run.
    void RemoveOwnedEntities();

private:
    void RemoveTracked(EntityHandle& handle);
    void EndEffect(const ItemConfig::Item& item, int32_t count);
    void LeaveFootprint(const ZIRK::Math::Vector2& at, const ColorMod& foot);
    void Splash(const ZIRK::Math::Vector2& at);

public:
    // The small queries and commands that scripts reach (Entity_Player_ScriptCalls.cpp).
    bool CanAddCollectible() const;
    float GetTearPoisonDamage() const;
    bool CanShoot() const override;
    // A co-op baby while the invulnerability of its arrival lasts.
    bool IsP2Appearing() const;
    bool IsItemQueueEmpty() const;
    // Luck given for a donation; the luck stat is evaluated at once.
    void DonateLuck(int32_t amount);
    // What the NPCs aim at for this player: the last stand-in set, else the player itself.
    Entity* GetNPCTarget();
    void AnimateTrapdoor();
    void AnimateLightTravel();
    Entity_Player* GetSubPlayer() const;
};

// The player's own values one evaluation of its items reads (Entity_Player_Evaluate.cpp).
PlayerStatSubject StatSubjectOf(const Entity_Player& player);
