#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "entity/EntityHandle.h"
#include "player/MultiShotParams.h"
#include "player/PlayerStats.h"

class Entity;
class Entity_Bomb;
class Entity_Knife;
class Entity_Laser;
class Entity_Player;
class Entity_Tear;
class PlayerActiveItems;
class PlayerCostumes;
class PlayerInventory;
class PlayerView;
class TemporaryEffects;
struct WeaponStep;

// The player's weapons and shooting: the weapon kinds in force, the shooting input and the head
// that follows it, the fire delay and the charges, and the shots and weapon entities they make.
class PlayerWeapons
{
public:
    static constexpr int32_t kWeaponTypeCount = PlayerStats::kWeaponTypeCount;
    static constexpr int32_t kExtraKnifeCount = 3;

    // What one shot carries: its look, colour, effects, damage, size and height.
    struct TearParams
    {
        int32_t TearVariant = 0;
        int32_t BombVariant = 0;
        ColorMod TearColor;
        uint64_t TearFlags = 0;
        float TearDamage = 0.0f;
        float TearScale = 1.0f;
        float TearHeight = 0.0f;
    };
    struct PosVel
    {
        ZIRK::Math::Vector2 Position;
        ZIRK::Math::Vector2 Velocity;
    };

    explicit PlayerWeapons(PlayerView& owner);

    // The shooting step of the player's update (PlayerWeapons_Shooting.cpp).
    void UpdateShooting();

    // The weapon kinds in force (PlayerWeapons_Step.cpp).
    bool HasWeaponType(int32_t type) const;
    // The weapon step: the kinds in force fire along the aim.
    void FireWeapon(const ZIRK::Math::Vector2& aim, bool shooting);
    bool UsesFireDelayTimer() const;
    void ClearWeaponTypes();
    // The entities of the old kinds go when the kinds change, so the weapon step makes new ones.
    void RemoveWeaponEntities();
    bool AreOpposingShootDirectionsPressed() const { return OpposingShootDirections; }
    // Raises the cooldown before the next shot to at least frames.
    void SetShootingCooldown(int32_t frames) { ShootingCooldown = std::max(ShootingCooldown, frames); }

    // What the shots carry (PlayerWeapons_TearParams.cpp, _MultiShot.cpp, _Bombs.cpp).
    TearParams GetTearHitParams(int32_t weaponType, float damageScale, int32_t tearDisplacement);
    MultiShotParams GetMultiShotParams();
    static PosVel GetMultiShotPositionVelocity(int32_t loopIndex, int32_t weaponType,
                                               const ZIRK::Math::Vector2& direction, float shotSpeed,
                                               const MultiShotParams& params);
    ZIRK::Math::Vector2 GetTearMovementInheritance(const ZIRK::Math::Vector2& direction) const;
    uint64_t GetBombFlags() const;
    int32_t GetBombVariant(uint64_t flags, bool forceSmall) const;

    // The shots and weapon entities (PlayerWeapons_Tears.cpp, _Launchers.cpp, _Helpers.cpp).
    Entity_Tear* FireTear(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity, bool canBeEye,
                          bool noTractorBeam, bool canTriggerStreakEnd);
    Entity_Tear* FireTearInternal(const ZIRK::Math::Vector2& position, int32_t fireFlags, Entity* source,
                                  const ZIRK::Math::Vector2& velocity);
    ZIRK::Math::Vector2 GetLaserOffset(int32_t offsetId, const ZIRK::Math::Vector2& direction) const;
    Entity_Laser* FireTechLaser(const ZIRK::Math::Vector2& position, int32_t offsetId,
                                const ZIRK::Math::Vector2& direction, bool leftEye, bool oneHit);
    Entity_Laser* FireBloodBeam(const ZIRK::Math::Vector2& direction);
    Entity_Laser* FireDelayedBloodBeam(float angle, Entity* parent);
    Entity_Laser* FireCircleLaser(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                                  float radius);
    Entity_Knife* FireKnife(Entity* parent, float rotationOffset, bool cantOverwrite, int32_t subtype);
    Entity_Bomb* FireBomb(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity);
    void ShootRedCandle(const ZIRK::Math::Vector2& direction);
    Entity_Knife* SpawnKnife(Entity* parent, int32_t variant, bool extraFlag, float rotationOffset);
    Entity* SpawnLaserBlast(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                            const ZIRK::Math::Vector2& positionOffset);
    Entity_Laser* SpawnVoidRing(int32_t timeout);
    void DoZitEffect(const ZIRK::Math::Vector2& direction);

    // The kind blocks of the weapon step: the thick beam charged while the input is held and
    // fired at the release, the thin beams on the clock (PlayerWeapons_Beams.cpp), the rings,
    // charged bursts, guided tears and the swinging knife (_Rings, _Guided, _Swing.cpp).
    void FireThickBeam(WeaponStep& step);
    void FireThinBeams(WeaponStep& step);
    void FireCircleLasers(WeaponStep& step);
    void FireChargedBurst(WeaponStep& step);
    void FireGuidedTear(WeaponStep& step);
    void FireSwingingKnife(WeaponStep& step);
    // The guide beam follows the head while the player holds its item and a kind it guides
    // (PlayerWeapons_GuideBeam.cpp).
    void UpdateGuideBeam();
    // Chooses the charge bars' animations from the charge and draws them beside the body.
    void UpdateChargeBar(const ZIRK::Math::Vector2& screenPosition);
    // A fully charged co-op baby pulses between orange and red.
    void PulseBabyFiringColor();

    // The head: the frame the shooting step chose for this frame (2 while shooting, else 0), the
    // frames it keeps the shooting look, its animation and direction (-1 none, 0 left, 1 up,
    // 2 right, 3 down).
    int32_t HeadFrame = 0;
    int32_t HeadFrameDelay = 0;
    std::string HeadAnimName;
    int32_t HeadDirection = 3;
    int32_t FireDirection = -1;
    ZIRK::Math::Vector2 AimDirection;
    bool OpposingShootDirections = false;
    // Added to where the tears and bombs leave the body.
    ZIRK::Math::Vector2 TearsOffset;

    int32_t TearCounter = 0;
    int32_t ShootReleaseFrames = 0;
    int32_t ShootTargetIndex = -1;
    int32_t ShootCounterA = 0;
    int32_t ShootCounterB = 0;
    int32_t ShootCounterC = 0;
    bool ChargeLocked = false;
    int32_t NextChargeFrame = 0;
    float AimOrbiterAngleA = 0.0f;
    float AimOrbiterAngleB = 0.0f;
    int32_t ShootingCooldown = 0;
    ANM2 ChargeBarSprite;
    ANM2 MawChargeBarSprite;
    bool WeaponTypes[kWeaponTypeCount] = {};
    int32_t WeaponCharge = 0;

    // Tracked references, emptied with the player's.
    EntityHandle WeaponEntity;
    EntityHandle WeaponEntityExtras[kExtraKnifeCount];
    EntityHandle AimEntity;
    EntityHandle HeldTechLaser;
    EntityHandle AimOrbiterA;
    EntityHandle AimOrbiterB;
    EntityHandle FiringEntityA;
    EntityHandle FiringEntityB;
    // The beam from the head that the tears ride.
    EntityHandle TractorBeam;

    // Firing state. While the angled-tears countdown runs, tears turn by 45 degrees.
    int32_t AngledTearsTimer = 0;
    int32_t TechLaserTimer = 0;
    int32_t TearIndexCounter = 0;
    int8_t EyeSide = 1;
    ZIRK::Math::Vector2 ChargeDirection;
    int32_t ChargeReleaseFrames = 0;
    int32_t ChargeTimer = 0;
    int32_t ChargeTimerMax = 30;
    int32_t ChargeBarValue = 0;
    int32_t ChargeBarMax = 0;
    ZIRK::Math::Vector2 BabyShotDirections[4];

private:
    // Steps of the firing code.
    bool HasBloodLook(int32_t tearDisplacement) const;
    void ApplyFinalTearRules(TearParams& params) const;
    // A spawned tear takes the shot's parameters, the player's fall and the next index.
    void DressTear(Entity_Tear& tear, const TearParams& params, float fallingSpeed);
    void FireEyeTearBurst(const ZIRK::Math::Vector2& origin, const ZIRK::Math::Vector2& velocity);
    // Steps of UpdateShooting (PlayerWeapons_Shooting.cpp, _ItemShots.cpp).
    ZIRK::Math::Vector2 ReadShootInput(bool& shootPressed);
    void TurnHead(const ZIRK::Math::Vector2& headVector);
    void ShowHeadFrame();
    void ReleaseHeldBomb();
    void UpdateBombCandle(bool shootHeld);
    // True while the charged tear holds the shooting for this frame.
    bool UpdateChargedTear(bool shootHeld);
    void UpdateSteadyAim(bool shootPressed, const ZIRK::Math::Vector2& aim);
    void UpdateMawCharge(bool shootPressed);
    // The head follows the weapon entity of the kinds that steer one; false when it does not.
    bool TurnHeadToWeaponEntity(bool shootPressed);
    void UpdateAimOrbiters(bool shootPressed, const ZIRK::Math::Vector2& aim);
    void UpdateAimOrbiter(EntityHandle& orbiter, int32_t variant, float& angle, float distance, bool wide,
                          bool shootPressed, const ZIRK::Math::Vector2& aim);
    void FireItemLasers(bool allowed, bool aiming, bool shootPressed, const ZIRK::Math::Vector2& direction);
    // Steps of the guided tears and the swinging knife.
    Entity_Tear* SpawnGuidedTear(int32_t subtype, uint64_t extraFlags);
    void KeepGuidedChain(Entity_Tear& guided, int32_t numTears);
    void KeepGuidedSatellites(Entity_Tear& guided);
    void SprayFromGuided(Entity_Tear& guided);
    void ThrowSwingingKnife(Entity_Knife& knife);
    void SwingKnife(Entity_Knife& knife, WeaponStep& step, int32_t variant, float aimAngle, float scale);
    bool HoldsGuideBeam() const;

    // The player for the weapon parts that take it whole.
    Entity_Player& Shooter() const;

    PlayerView& m_owner;
    PlayerStats& m_stats;
    PlayerInventory& m_inventory;
    const PlayerActiveItems& m_actives;
    PlayerCostumes& m_costumes;
    TemporaryEffects& m_effects;
};
