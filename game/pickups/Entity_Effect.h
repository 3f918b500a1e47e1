#pragma once

#include <cstdint>

#include "entity/Entity.h"

class Entity_Player;

// The behaviour families of the effect variants.
enum class EffectFamily : uint8_t
{
    None,
    Creep,
    Particle,
    OneShot,
    Fire,
    Stomp,
    Critter,
    Exit,
    ItemEffect,
    Carrier,
};

// A visual or gameplay effect: poofs, creep, gibs, decals, fires and the rest. The variant picks
// the behaviour inside Init and Update, one family per source file.
class Entity_Effect : public Entity
{
public:
    Entity_Effect* ToEffect() override { return this; }
    const Entity_Effect* ToEffect() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Effect* From(Entity* entity) { return entity != nullptr ? entity->ToEffect() : nullptr; }
    static const Entity_Effect* From(const Entity* entity) { return entity != nullptr ? entity->ToEffect() : nullptr; }

    // The parameters of a creep link laid by a familiar's chain.
    struct ChainParams
    {
        ZIRK::Math::Vector2 Direction;
        int32_t Remaining = 0;
        float Step = 0.0f;
        float Damage = 0.0f;
        float Scale = 0.0f;
        // The link's age at which it lays the next one.
        int32_t Delay = 0;
        int32_t Timeout = 0;
        int32_t Mode = 0;
        EntityHandle Familiar;
        float Angle = 0.0f;
    };
    // The parameters of an orb that carries tear effects.
    struct OrbParams
    {
        uint64_t TearFlags = 0;
        float Damage = 0.0f;
        float Scale = 0.0f;
    };

    Entity_Effect();
    ~Entity_Effect() override;

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
    bool KeepsSpriteForReuse() const override { return true; }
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
    // The family whose file runs the variant; None outside 1 to 118.
    static EffectFamily FamilyOf(int32_t variant);

    // Keeps its place relative to the parent, which becomes its Parent.
    void FollowParent(Entity* parent);
    // Sets both countdowns.
    void SetTimeout(int32_t frames) override;
    void SetRotation(float rotation) override { Rotation = rotation; }
    void SetRubble(int32_t rubble) override { m_rubble = rubble; }
    void SetEffectScale(float scale) override { Scale = scale; }
    void TieBetween(Entity* child, Entity* target, float scale) override;
    void SetRadii(float minimum, float maximum);
    void SetDamageSource(int32_t type) { DamageSource = type; }
    int32_t GetTimeout() const { return m_timeout; }
    int32_t GetLifeSpan() const { return m_lifeSpan; }
    float GetMinRadius() const { return m_minRadius; }
    float GetMaxRadius() const { return m_maxRadius; }
    // 0 floor layer in spawn order, 1 above everything, 2 sorted by depth.
    int32_t GetRenderLayer() const { return m_renderDepthMode; }

    float m_height = 0.0f;
    float FallingSpeed = 0.0f;
    float FallingAcceleration = 0.0f;
    ChainParams Chain;
    OrbParams Orb;
    int32_t State = 0;
    bool IsFollowing = false;
    ZIRK::Math::Vector2 ParentOffset;
    int32_t DamageSource = 0;
    float Rotation = 0.0f;
    float Scale = 1.0f;
    // The item carrier's target kind, the copy of what it carries and where it goes.
    int32_t CarryKind = 0;
    ANM2 CarrySprite;
    EntityCollisionClass CarriedCollisionClass = EntityCollisionClass::None;
    int32_t CarryGridIndex = -1;
    // Set on a rock gib so that its update shows it as rubble.
    int32_t m_rubble = 0;
    // Ties a chain of linked effects together; -1 for a link whose head is gone.
    int32_t LinkValue = 0;

private:
    // Set-up by variant, in the two groups Init runs around the collision classes.
    void SetUpFirstGroup();
    void SetUpSecondGroup();
    void SetUpFallingPiece();
    void SetGroundBreakSheet();
    void SetUpDroplet();
    void SetUpFireworkPiece();
    void SetUpParticleLooks();
    // The sprite from the configuration record, kept when the slot had the same file.
    void LoadConfiguredSprite();
    void ResetReusedLayers();
    void LoadMissingGraphics();
    void SetRenderLayer(int32_t layer) { m_renderDepthMode = layer; }
    void SetLayerRotation(int32_t layerId, float degrees);
    void SetLayerAdditive(int32_t layerId);
    // Plays or shows the animation when the sprite has it; a missing one is no fault for
    // effects, many of which come without a sprite.
    void PlayIfPresent(const char* name, bool force);
    // A look the sheet lacks counts as played out, so the effect still ends.
    bool AnimationDone(const char* name) const;
    void SetFrameIfPresent(const char* name, float tick);
    void ShowRandomFrame(const char* animation);
    void PlayRandomOf(const char* const* names, uint32_t count, bool stopped);
    int32_t CurrentFrameCount() const;
    void SetSpritesheet(const char* path);

    // Frame step pieces; false when the effect ended its step early.
    bool StepWhilePaused();
    bool UpdateVariant();
    bool RunDefaultBehaviour();
    void CountDownTimeout();

    // Families.
    bool UpdateCreep();
    void StartCreep();
    void ActOnPlayersFromCreep(float sizeFactor);
    void ActOnEnemiesFromCreep(float radius);
    bool UpdateGrowingCreep();
    void FadeCreep();
    void DieWithClearedRoom();
    void RunChainStep();
    bool UpdateParticle();
    bool UpdateFallingModel();
    bool UpdateBurst();
    void SetUpParticleLooksBySubType();
    void SpawnBurstStain();
    void SpawnSecondaryParticles();
    bool UpdateCeilingDroplet();
    bool UpdateFlyingDroplet();
    bool UpdateReturningGib();
    bool UpdateWaterParticle();
    void UpdateMote();
    bool UpdateSpark();
    bool UpdateAsh();
    bool UpdateOneShot();
    bool UpdateCrater();
    void SetUpBloodStain();
    void UpdatePoofSize();
    bool UpdateAttachedLoop();
    void UpdateProjectileShield();
    bool UpdateCloudPuff();
    bool UpdateTargetMark();
    bool UpdateFadingGhost();
    bool UpdateFire();
    bool UpdateFirePlayerSide();
    void BurnAround(uint32_t partitions, bool douseByTears);
    void WeakenFire();
    bool UpdateSpotlight();
    bool UpdateAura();
    bool UpdateSummoningCircle();
    bool UpdatePentagram();
    // The swirl, the laser cross, the loops and the clouds (Entity_Effect_Swirls.cpp).
    static float FirstPlayerTearDamage();
    bool UpdateBeamSwirl();
    void FireSwirlBeams(Entity_Player& player);
    void FireSwirlBeam(Entity_Player& player, float angle, bool setsDepth);
    void HurtAndPullFromSwirl(Entity_Player& player);
    bool UpdateLaserCross();
    bool UpdateLoopStages();
    bool UpdateHomingTrail();
    void HurtPlayersFromTrail();
    void LayTrailCreep();
    bool UpdatePlayerCloud();
    void StepPlayerCloud();
    bool UpdatePoisonCloud();
    // Stomps, markers and ground breaks.
    bool UpdateStomp();
    bool UpdateLandingStomp();
    bool UpdateGrabbingHand();
    bool UpdateGrabStomp();
    bool UpdateTargetMarker();
    void PlaceMarker(const Entity* player, Entity* parent);
    float MarkerBlinkFrame() const;
    void DropMarkerVolley();
    bool UpdateFallingBomb();
    bool UpdateThrownBomb();
    void LaunchThrownBomb();
    void UpdateSwordSwing();
    bool UpdateWallBlast();
    bool IsCrackPoint(const ZIRK::Math::Vector2& point) const;
    Entity* BreakGroundAt(const ZIRK::Math::Vector2& point, float radius);
    bool UpdateCrackRing();
    bool UpdateCrackLine();
    bool UpdateCrackBurst();
    // Critters.
    bool UpdateCritter();
    bool UpdateInsect();
    bool UpdateAmbientFly();
    bool UpdateWorm();
    bool UpdateWalkingFly();
    bool UpdateWallCrawler();
    bool UpdateGnat();
    void StepAlongHeading(float step);
    void WanderAndRun(float runStep, float nudgeStep, uint32_t runChance, uint32_t nudgeChance);
    void KeepOffWalls(float turn);
    void PushOutOfGrid();
    bool IsSquashed() const;
    bool IsHitByTear(float radius, bool onlyDeadTears, float closer) const;
    bool IsBurnedOrCut(float fireMargin) const;
    void LeaveStain(float scale);
    void SpawnSplat(const ZIRK::Math::Vector2& position, float scale);
    ZIRK::Math::Vector2 WallLoopPoint(ZIRK::Math::Vector2& loop, bool& depthClamped) const;
    // Exits, buttons and dig spots.
    bool UpdateExit();
    void UpdateLightBeam();
    void UpdateFloorButton();
    void UseFloorButton();
    bool UpdateLinkedHole();
    void ReceiveThroughLinkedHole(Entity_Player& player);
    bool UpdatePoopGlow();
    void UpdateDigSpot();
    void ThrowDigSpotDebris();
    // The effects of the player's items.
    bool UpdateItemEffect();
    bool UpdateHook();
    bool UpdateCaptureBall();
    void CatchWithBall(Entity_Player& owner);
    void ReleaseFromBall(Entity_Player& owner);
    bool UpdateVortex();
    bool UpdateVortexPiece();
    void SpawnVortexPieces();
    void PullTowardsVortex();
    void BreakRockRings();
    bool UpdateOrb();
    void SeekWithOrb();
    bool OrbHitCharms(const Entity_Player& player) const;
    void HitWithOrb();
    bool UpdateDecoy();
    bool IsDecoyHit() const;
    void ShootWithPlayer(Entity_Player& player, int32_t direction);
    bool UpdateFirework();
    void SpawnFireworkTrail(float scale, const ColorMod& colour);
    void BurstFirework();
    bool UpdateLeash();
    // The item carrier.
    bool UpdateCarrier();
    void FloatNearPlayer(ZIRK::Math::Vector2& wish);
    void ChooseCarrierTarget();
    void GoToCarrierTarget(ZIRK::Math::Vector2& wish);
    void ReachCarrierPickup(Entity* child);
    void CarryBack(ZIRK::Math::Vector2& wish);
    // A blast of the strikes and the carrier: its damage and push, then the flash and the crater.
    static void ExplodeAt(const ZIRK::Math::Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                          Entity* source);

    // The room's clamp of a point, margins on all four sides; the point when no grid.
    ZIRK::Math::Vector2 ClampIntoRoom(const ZIRK::Math::Vector2& point, float margin) const;
    // Whether the creep's opaque texels lie under the point.
    // Whether the pool's picture lies under the entity; under takes the colour found there.
    bool IsOverCreep(const Entity& other, ZIRK::Graphics::Color& under) const;

    // Giving light.
    bool GiveBlastLight(EntityLight& light) const;
    bool GiveSmallFlameLight(const EntityLight::Facts& facts, EntityLight& light) const;

    int32_t m_timeout = -1;
    int32_t m_lifeSpan = 1;
    float m_minRadius = 0.0f;
    float m_maxRadius = 0.0f;
    // The slot's sprite before the last change of file: a slot that alternates between two kinds
    // of effect swaps them instead of loading, which would allocate.
    ANM2 m_spareSprite;
    // False when the record names no sprite: the slot may still hold its last effect's one.
    bool m_drawsSprite = false;
    // Where a paused effect is held.
    ZIRK::Math::Vector2 m_pausePosition;
};
