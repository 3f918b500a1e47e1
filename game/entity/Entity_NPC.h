#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "animation/ANM2.h"
#include "core/StepFacts.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/NPCAI_Pathfinder.h"
#include "entity/NpcTrail.h"

// The base of every monster and boss (types 10 to 999). The per-type routines drive a small
// state machine (State, StateFrame, V1, V2, I1, I2); the shared behaviour around them (appearing,
// dying, champions, projectiles, targeting) lives here. States 0 (set-up), 1 (appearing), 17
// and 18 (dying) are shared; every other state belongs to the routines.
class Entity_NPC : public Entity
{
public:
    Entity_NPC* ToNPC() override { return this; }
    const Entity_NPC* ToNPC() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_NPC* From(Entity* entity) { return entity != nullptr ? entity->ToNPC() : nullptr; }
    static const Entity_NPC* From(const Entity* entity) { return entity != nullptr ? entity->ToNPC() : nullptr; }

    static constexpr int32_t kStateInit = 0;
    static constexpr int32_t kStateAppear = 1;
    static constexpr int32_t kStateSpecialDeath = 17;
    static constexpr int32_t kStateDeath = 18;
    static constexpr int32_t kChampionColorCount = 24;
    static constexpr int32_t kBossColorCount = 23;
    // Frames of damage the damage limit averages over.
    static constexpr int32_t kDamageHistoryCapacity = 120;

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

    // What an effect keeps of the NPC it stands for.
    struct Snapshot
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        int32_t ChampionColor = -1;
        float HitPoints = 0.0f;
        float MaxHitPoints = 0.0f;
    };

    // The timed aimed shot of FireProjectilesAtTarget.
    struct ShotSettings
    {
        int32_t Cooldown = 0;
        int32_t Delay = 0;
        bool LeadTarget = false;
        int32_t Mode = 0;
        ProjectileParams Params;
    };

    Entity_NPC();
    ~Entity_NPC() override { SetEntityRef(nullptr); }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown) override;
    void Kill() override;
    void LoadConfig() override;
    void ResetColor() override;
    void ClearReferences() override;
    bool CanShutDoors() const override;
    bool IsBoss() const override { return m_isBoss; }
    // A part that stands beside a boss without counting as one.
    void SetIsBoss(bool value) { m_isBoss = value; }
    bool HandleCollision(Entity* other, bool first) override;
    // NPCs that split also meet the pickups; the bouncing kinds bounce harder off walls.
    uint32_t GetCollisionGroups() const override;
    float BounceOffWall(float dot) override;
    bool IgnoresStatusTickFrom(const EntityRef& source) const override;
    ColorMod GetDamageFlashColor() const override;
    bool BurstsHeavily() const override;
    bool BurstsAsLargeBoss() const override;
    // The golden statue turns to gold.
    bool TakeGoldTouch() override;
    void ResetPathFinderTarget() override { Pathfinder.ResetMovementTarget(); }
    // Loading a sprite allocates; NPCs respawn often, mostly as the same kinds.
    bool KeepsSpriteForReuse() const override { return true; }
    // Burning monsters and a few kinds glow; fires dim as they are put out.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    // The sturdy kinds keep their hit points.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Update: the mods' pre-update callbacks, the routine of the type, the post callbacks.
    // Returns the pre callbacks' answer when they skipped the routine, else the post ones'.
    bool UpdateAI();
    // Ends a death: drops, kill records, removal.
    void FinishDeath();

    // Champions and kinds.
    void MakeChampion(uint32_t seed);
    // Replaces the spritesheets of the kinds that have a look per floor; the others keep theirs.
    void ApplyStageSkin();
    // The skin file of a kind in a room and floor; empty when it keeps its own. The last chapter
    // looks to the stage the room's layout was made for.
    static std::string StageSkinPath(int32_t type, int32_t variant, int32_t subtype, int32_t roomType, int32_t stage,
                                     int32_t stageType, bool wave, int32_t layoutStage = 0);
    // Becomes another kind in place; false when nothing changes.
    bool Morph(int32_t type, int32_t variant, int32_t subtype, int32_t championColor);
    void ChampionDeathEffects();

    // Projectiles.
    void FireProjectiles(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity, int32_t mode,
                         const ProjectileParams& params);
    // The last shot spawned; null when count < 1.
    Entity* FireBossProjectiles(int32_t count, const ZIRK::Math::Vector2& target, float trajectory,
                                const ProjectileParams& params);
    // Called every frame by the routines that shoot; true on the frame a shot was decided.
    bool FireProjectilesAtTarget(const ShotSettings& settings, float maxDistance);

    // Damage and death.
    void KillUnique();
    bool CanBeDamagedFromVelocity(const ZIRK::Math::Vector2& velocity) const;

    // Targeting and helpers.
    // The entity this NPC attacks; null only while the room holds no player.
    Entity* GetPlayerTarget();
    ZIRK::Math::Vector2 CalcTargetPosition(float limit);
    void AnimWalkFrame(const char* horizontal, const char* vertical, float threshold);
    void PlaySound(int32_t id, float volume, int32_t delay, bool loop, float pitch) const;
    bool CanReroll() const;

    // Room queries (Entity_NPC_Queries.cpp). The results are views into the room list's shared
    // results, valid until its next update; empty without a room.
    EntityList::EL QueryNPCsType(int32_t type, int32_t variant) const;
    // Type 0 matches any type; onlyLivingEnemies keeps the living NPCs that can be enemies.
    EntityList::EL QueryNPCsSpawnerType(int32_t spawnerType, int32_t type, bool onlyLivingEnemies) const;
    EntityList::EL QueryNPCsGroup(int32_t group) const;
    // The enemies still alive in the room; a friendly NPC counts the other side's.
    int32_t GetAliveEnemyCount() const;
    void GetSnapshot(Snapshot& out) const;
    // The overlay animation of the status sprite; null when none shows.
    const char* ChooseStatusOverlay() const;

    // Throws a spider that lands at the target, or at a free tile near the position when none.
    static Entity_NPC* ThrowSpider(const ZIRK::Math::Vector2& position, Entity* spawner,
                                   const ZIRK::Math::Vector2& target, bool big, float yOffset);

    // Parent or Child as an NPC; null, after an assertion message, when it is another class.
    Entity_NPC* GetParentNPC() const;
    Entity_NPC* GetChildNPC() const;
    void SetCanShutDoors(bool value);
    float GetScale() const { return m_scale; }
    void SetScale(float scale);
    bool IsChampion() const { return m_isChampion; }
    int32_t GetChampionColorIdx() const { return m_championColor; }
    // Takes another NPC's champion state as it stands; the next LoadConfig applies its set-up.
    void TakeChampionState(bool champion, int32_t color)
    {
        m_isChampion = champion;
        m_championColor = color;
    }
    int32_t GetBossColorIdx() const { return m_bossColorIdx; }
    float GetSpeedMultiplier() const { return m_speedMultiplier; }
    int32_t GetNextState() const { return m_nextState; }
    int32_t GetAppearFrame() const { return m_appearFrame; }
    int32_t GetChampionTimer() const { return m_championTimer; }
    int32_t GetDecoyFrames() const { return m_decoyFrames; }
    float GetFadeAlpha() const { return m_fadeAlpha; }
    int32_t GetRegenFrame() const { return m_regenFrame; }
    bool HasNoPathToPlayer() const { return m_noPathToPlayer; }
    const ZIRK::Math::Vector2& GetStatusTargetPosition() const { return m_statusTargetPosition; }
    const ColorMod& GetCamouflageColor() const { return m_camouflageColor; }
    const ANM2& GetHealthBarSprite() const { return m_healthBarSprite; }
    Entity* GetEntityRef() const { return m_entityRef.Get(); }
    void SetEntityRef(Entity* entity) { SetTracked(m_entityRef, entity); }
    // The damage-limit scale applied to one frame's damage, from the mean damage per frame.
    static float DamageLimitFactor(float maxHitPoints, float limitSeconds, float meanDamage);
    // One in this many frames the freezing collectible freezes an enemy.
    static int32_t FreezerOdds(float luck, bool boss);
    // A champion colour drawn from rng at the floor's stage; allowLate admits the row of
    // colours 20 to 23 (from stage 5 on).
    static int32_t DrawChampionColor(RNG& rng, int32_t stage, bool allowLate);

    int32_t StateFrame = 0;
    NPCAI_Pathfinder Pathfinder;
    int32_t State = 0;
    // The form-changing boss's packed state: rage chance (bits 0-6), rage frames (7-14),
    // teleport countdown (15-24) and frames since the last teleport (25-31); the upper half stays 0.
    uint64_t MirageStateBits = 0;
    // Full rage: the rage frames at 255 and the upper half cleared, the other fields kept.
    void SaturateStateField();
    int32_t ProjectileCooldown = 0;
    int32_t ProjectileDelay = -1;
    ZIRK::Math::Vector2 V1;
    ZIRK::Math::Vector2 V2;
    int32_t I1 = 0;
    int32_t I2 = 0;
    int32_t GroupIdx = -1;
    // Above 0, incoming damage is scaled so that a kill takes about this many seconds.
    float DamageLimitSeconds = 0.0f;
    // Killed when it touches a player.
    bool DiesOnPlayerTouch = false;
    // A spare counter of the routines (attack timers), 0 after Init.
    int32_t AuxCounter = 0;
    // A chaser's growing speed, set back when it is hurt enough; 0 after Init.
    float SpeedUp = 0.0f;
    // The walkers' path finder speed factor, 1 after Init.
    float MoveSpeed = 1.0f;
    // The type the form-changing boss wears this NPC as; 0 for an ordinary NPC and after Init.
    int32_t FormType = 0;
    // The rest of the form-changing boss's own state; every routine but its own leaves it alone.
    int32_t FormVariant = 0;
    // Frames left in the worn form; while dying, flashes and then scream loops left.
    uint16_t FormTimer = 0;
    // Attacks the worn form may still start before the form changes.
    uint8_t FormAttacksLeft = 0;
    // 0 start, 8 in form, 16 change form, 17 dying flashes, 18 death scream.
    uint8_t MiragePhase = 0;
    // The volley patterns' memory: pattern, volleys left, keep chance, frame counter, rotation,
    // then three bytes kept at 0.
    std::array<uint8_t, 8> OwnAttackState{};
    // The recent positions and the velocities recorded with them, newest first, that the
    // segments of a chained body replay.
    NpcTrail PositionTrail;
    NpcTrail VelocityTrail;

    // A blood stain of the given size under the NPC, its look already chosen; null when the room
    // refuses the spawn.
    Entity* MakeSplat(float size);

    // The coins an NPC that eats them has taken.
    int32_t CoinCount() const override { return m_coins; }
    void GainCoins(int32_t amount) override { m_coins += amount; }

private:
    // A fire place dims and shrinks its light as it is put out.
    bool GiveFireLight(EntityLight& light) const;
    // Steps of Update.
    bool UpdateHold();
    void UpdateAppear();
    void UpdateDeath();
    void UpdateBloodGuide();
    void SpurtBlood(const AnmFrame& guide);
    void BurstAtGuide(const AnmFrame& guide);
    // For an NPC with a damage limit.
    void ApplyDamageLimit();
    void UpdateNormal();
    void UpdateLivingEffects(Entity& player);
    void UpdateDeathBurst();
    void UpdateAlways();
    void UpdateChampionBehaviour();
    // The behaviour of the champion's colour; a plain NPC never pays for the switch.
    [[gnu::noinline]] void UpdateChampionColor();
    void UpdateFade();
    void UpdateGuardedChampion();
    void PullPlayersAndTears();
    void PushTearsAway(float pulse);
    void UpdateRegeneration();
    void ShowRegrowthKnot();
    void FinishRegrowth();
    void ApplyItemEffects(uint32_t auras);
    void ApplyFreezer();
    void SpreadGasOnDeath();
    // The room slows this NPC unless it is exempt.
    void ApplyRoomSlowdown();
    void SpawnPoofAtEvent();
    // For the fast-room challenge or a sped-up room.
    void ApplyRoomTimeShift(const StepFacts& facts);
    void SpawnWaterRipple(const StepFacts& facts);
    void ApplySeedEffects(const StepFacts& facts);
    void ApplyFloorCamouflage();
    void TakeFloorColor();
    float SeedDrainPerFrame(const StepFacts& facts, bool debugDrain) const;

    // Steps of LoadConfig.
    float ChampionChance() const;
    void ApplyBossColor();
    void ApplyChampionSetup(RNG& rng);
    void ApplyChampionScale();
    bool ApplyChampionStats();
    float AddShooterFlags(ProjectileShot& shot) const;
    void SpawnChampionDrop(int32_t variant, int32_t subtype);
    // The drop the first player needs most, while it carries the item that asks for it.
    void ReplaceByNeededPickup(int32_t& variant, int32_t& subtype) const;

    // Targeting.
    Entity* ChooseCharmTarget();
    // The nearest player, a stand-in of one, or a decoy; firstPlayer when none is nearer.
    Entity* NearestPlayerOrDecoy(Entity* firstPlayer);
    // The collision rules in their order; each decides the pair or hands it on.
    enum class Contact
    {
        Ignore,
        Collide,
        Fight,
        Next,
    };
    struct ContactPair
    {
        Entity* Other;
        // The two kinds, with an imitator's imitated kind in place of its own.
        int32_t T, TV, U, UV;
        bool Low;
        // Either of the two is charmed.
        bool Charm;
    };
    // HandleCollision past the mods' answer, for the pairs that some rule may name.
    bool HandleCollisionByRules(Entity* other, bool first);
    Contact EarlyContactRule(const ContactPair& pair);
    Contact KinContactRule(const ContactPair& pair) const;
    Contact TouchPlayer(const ContactPair& pair);
    void TouchPlayerWithItems(Entity* player);
    void TouchFamiliarOrObstacle(const ContactPair& pair);
    Contact HarmOnContact(const ContactPair& pair);
    Contact TypeContactRule(const ContactPair& pair);
    void FightOnContact(Entity* other);
    // Kill's drops for the first player's items.
    void DropHeartOnKill();
    bool HitByFamiliarThisFrame(int32_t variant) const;
    void ShowDamageNumber(float amount);
    void SwallowBomb(Entity& bomb);
    void RenderAfterImages(const ZIRK::Math::Vector2& offset);
    bool IsSlowedWithTheRoom() const;
    void GrabAndHold();
    void FireVolleyShot(Entity* shot, int32_t mode) const;

    // The record's sprite, kept from the slot's last life when it is the same file.
    void LoadSprite(const std::string& path);

    int32_t m_nextState = 0;
    int32_t m_appearFrame = 0;
    int32_t m_decoyFrames = 0;
    int32_t m_championTimer = 0;
    float m_speedMultiplier = 1.0f;
    // The type and variant type 412 imitates, which the collision rules read.
    int32_t m_imitatedType = 0;
    int32_t m_imitatedVariant = 0;
    EntityHandle m_entityRef;
    ZIRK::Math::Vector2 m_statusTargetPosition;
    float m_scale = 1.0f;
    int32_t m_coins = 0;
    bool m_canShutDoors = false;
    bool m_isBoss = false;
    bool m_noPathToPlayer = false;
    int32_t m_damageHistoryFrames = kDamageHistoryCapacity;
    std::array<float, kDamageHistoryCapacity> m_damageHistory{};
    int32_t m_damageHistoryStart = 0;
    int32_t m_damageHistoryCount = 0;
    bool m_encounterRecorded = false;
    bool m_isChampion = false;
    int32_t m_championColor = -1;
    int32_t m_fadeTimer = 0;
    int32_t m_fadeState = 0;
    float m_fadeAlpha = 1.0f;
    int32_t m_regenFrame = 0;
    int32_t m_bossColorIdx = -1;
    ColorMod m_camouflageColor;
    ANM2 m_healthBarSprite;
    ANM2 m_statusEffectSprite;
    bool m_overlayWarned = false;
};

// Maps a placeholder spawn type to a concrete type and variant; true when it replaced them.
bool ResolvePlaceholderEntityType(int32_t& type, int32_t& variant);
