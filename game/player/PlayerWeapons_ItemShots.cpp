/*
 * Runs the attacks that held items add on top of the player's normal weapon: charge-and-release
 * shots, a fire rate that climbs with a steady hold, orbiters that follow the aim, and extra
 * lasers and flames. The methods are step functions: each advances its own counter or tracked
 * entity handle by one call and acts when a threshold, a release or a random roll is met. They
 * meet in shared member state, mainly ShootingCooldown, which they can start or wait on, and
 * HeadFrameDelay, which several raise after turning or using the head. Lasers and flames come from
 * FireTechLaser and ShootRedCandle, tears from FireTear. The order of calls matters where one step
 * reads a cooldown that another has set.
 */
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "player/AimAxis.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerLook.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

// The counter is raised before it is compared, so 149 calls pass quietly and the 150th drops the
// bomb.
constexpr int32_t kBombCandleFrames = 149;
constexpr int32_t kBombCandleSound = 37;
// The maximum is three whole steps of 90, so the last recalculation falls exactly on the cap.
constexpr int32_t kSteadyHoldMax = 270;
constexpr int32_t kSteadyStep = 90;
constexpr int32_t kSteadyRelease = 10;
constexpr int32_t kMawFrames = 150;
constexpr int32_t kMawRingFrames = 60;
constexpr int32_t kMawCooldown = 30;
constexpr int32_t kTwinPlayer = 2;
constexpr int32_t kTechBurstFrames = 15;
// The charged tear: fired along the last direction, rapid fire after it.
constexpr int32_t kChargedTearRapidFrames = 90;
constexpr float kChargedTearSpeed = 15.0f;
constexpr uint64_t kHeldBombFlag = 1ull << 37;
constexpr uint32_t kFireDelayCache = 0x002;

// Exact comparison without a tolerance: a tiny drift counts as movement or aim.
bool IsZero(const Vector2& v)
{
    return v.X == 0.0f && v.Y == 0.0f;
}

// 0 left, 1 up, 2 right, 3 down along the larger axis; equal axes go vertical.
int32_t MajorDirection(const Vector2& v)
{
    // The test is strict, so a zero vector falls through to the vertical case and yields 3, down.
    // For example (-3, 2) gives 0, while (2, -2) gives 1.
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? 0 : 2;
    return v.Y < 0.0f ? 1 : 3;
}

// Inverse of MajorDirection for the four indices. Any other index, such as -1, yields a default
// vector instead of reading past the table.
Vector2 DirectionVector(int32_t direction)
{
    constexpr Vector2 kUnits[] = {Vector2(-1, 0), Vector2(0, -1), Vector2(1, 0), Vector2(0, 1)};
    return direction >= 0 && direction < 4 ? kUnits[direction] : Vector2();
}

} // namespace

// Puts a carried bomb back into normal play: collision, offset, flag and visibility are restored
// before the handle is let go.
void PlayerWeapons::ReleaseHeldBomb()
{
    Entity* held = AimEntity.Get();
    // Acts only while the extra animation is still unfinished, and checks the type because
    // AimEntity can hold something other than a bomb.
    if (m_owner.GetLook().IsExtraAnimationFinished() || held == nullptr || held->Type != EntBomb)
        return;
    held->SetGridCollisionClass(EntityGridCollisionClass::NoPits);
    held->PositionOffset = Vector2();
    held->ClearEntityFlags(kHeldBombFlag);
    held->Visible = true;
    // Dropping the handle comes last and ends the hold, so a later call finds nothing to release.
    Entity::SetTracked(AimEntity, nullptr);
}

void PlayerWeapons::UpdateBombCandle(bool shootHeld)
{
    if (!m_inventory.HasCollectible(CollectibleBombCandle))
        return;
    // Letting go, losing control or a stage transition restarts the count, so only an unbroken
    // hold pays out.
    if (!shootHeld || !m_owner.AreControlsEnabled() || Run::IsStageTransitionRunning())
    {
        ShootCounterA = 0;
        return;
    }
    if (++ShootCounterA <= kBombCandleFrames)
        return;
    ShootCounterA = 0;
    // A failed spawn skips just the flags; the sound and the flame below still happen, and the
    // counter has already been reset.
    if (auto* bomb = Entity_Bomb::From(
            ActiveRoom().Spawn(EntBomb, BombPoop, m_owner.Position, m_owner.Velocity * 0.1f, &m_owner, 0, Random())))
        bomb->SetFlags(GetBombFlags() | (1ull << 29));
    Run::PlaySound(kBombCandleSound, 1.0f, 2, false, 1.0f);
    // The flame leaves opposite to the movement, like a trail. Standing still has no opposite, so
    // it goes up, which is negative Y here.
    if (m_inventory.HasCollectible(CollectibleFrameRedCandle))
        ShootRedCandle(IsZero(m_owner.GetMovementVector()) ? Vector2(0, -1) : m_owner.GetMovementVector() * -1.0f);
}

// Returns true while the charge has charge of shooting for this call, and false when no charge is
// locked in or a cooldown is still running.
bool PlayerWeapons::UpdateChargedTear(bool shootHeld)
{
    if (!ChargeLocked || ShootingCooldown > 0)
        return false;
    if (shootHeld)
    {
        // The bar saturates at its maximum, so holding longer gains nothing and the full test
        // below stays true until release.
        ChargeBarValue = std::min(ChargeBarValue + 1, ChargeBarMax);
        return true;
    }
    RoomServices& room = ActiveRoom();
    // During the first frames of a room a release neither fires nor clears the bar, so a charge
    // carried through a door is kept.
    if (!room.IsRoomInitialized() || room.RoomFrameCount() <= 5)
        return true;
    if (ChargeBarValue >= ChargeBarMax)
    {
        // Only a full charge lifts the lock. Releasing early leaves it set and merely empties the
        // bar, so the player has to charge again.
        ChargeLocked = false;
        HeadFrameDelay = 10;
        ChargeTimer = ChargeTimerMax = kChargedTearRapidFrames;
        WeaponCharge = 0;
        // The random part runs from 0 to 14, so the next charge comes 450 to 870 frames after the
        // current one.
        NextChargeFrame = CurrentStepFacts().FrameCount + 30 * (15 + static_cast<int32_t>(Random() % 15));
        // The charged tear cannot turn into the eye object.
        if (Entity_Tear* tear = FireTear(m_owner.Position, m_owner.LastMoveDirection() * (kChargedTearSpeed * m_stats.ShotSpeed), false,
                                         false, true))
        {
            tear->Variant = TearBright;
            tear->CollisionDamage *= 5.0f;
            // Taken after the fivefold increase, so the base value matches the boosted damage. The
            // entity scale and the sprite scale are likewise kept equal below.
            tear->BaseDamage = tear->CollisionDamage;
            tear->Scale = tear->BaseScale = std::max(tear->Scale * (1.2f + 0.3f * RandomFloat()), 0.01f);
            tear->GetSprite().Scale = Vector2(tear->Scale, tear->Scale);
            tear->TearFlags |= TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagPassEnemies);
            tear->FallingAcceleration = 0.0f;
            tear->FallingSpeed = -3.0f;
            tear->Height = -10.0f;
            tear->SetColor(ColorMod(), -1, 255, false, true);
            // Runs once the fields are set, so the tear's first step already uses the new variant,
            // scale and height.
            tear->Update();
        }
    }
    ChargeBarValue = 0;
    return true;
}

// ShootReleaseFrames carries three states: above zero is a grace period in which the hold counts
// as steady, zero leaves the decision to the current input, and -1 marks a hold broken by turning.
// Whatever the state, an unsteady call wipes the accumulated hold.
void PlayerWeapons::UpdateSteadyAim(bool shootPressed, const Vector2& aim)
{
    if (!m_inventory.HasCollectible(CollectibleSteadyAim))
        return;
    // Only positive values count down, so the broken mark of -1 is not disturbed here.
    if (ShootReleaseFrames > 0)
        --ShootReleaseFrames;
    const int32_t direction = MajorDirection(aim);
    // The swinging knife gets its steadiness from swings: a running fire delay renews the grace
    // period, which covers that call and nine more. Turning while shooting breaks it, and the
    // direction is stored after the comparison so that the old one can still be seen.
    if (HasWeaponType(WeaponTypeSwingingKnife))
    {
        if (shootPressed && ShootTargetIndex != -1 && direction != ShootTargetIndex)
            ShootReleaseFrames = -1;
        else if (m_stats.FireDelay > 0)
            ShootReleaseFrames = kSteadyRelease;
        if (shootPressed)
            ShootTargetIndex = direction;
    }
    else
        ShootReleaseFrames = 0;
    // A zero AimDirection has no earlier direction to contradict, so the first aimed call counts
    // as steady.
    const bool sameWay = IsZero(AimDirection) || MajorDirection(AimDirection) == direction;
    const bool steady = ShootReleaseFrames > 0 || (ShootReleaseFrames == 0 && shootPressed && sameWay);
    if (!steady)
    {
        m_stats.ShootHoldFrames = 0;
        ShootTargetIndex = -1;
        // The hold feeds the fire delay, so the cached value has to be rebuilt after the reset or
        // the faster rate would linger.
        m_owner.AddCacheFlags(kFireDelayCache);
        m_owner.EvaluateItems();
        return;
    }
    // Interpolation updates do not lengthen the hold, but they come after the steadiness test, so
    // they can still end it.
    if (m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate) || m_stats.ShootHoldFrames >= kSteadyHoldMax)
        return;
    // The fire delay halves in three steps over the hold.
    if (++m_stats.ShootHoldFrames % kSteadyStep == 0)
    {
        m_owner.AddCacheFlags(kFireDelayCache);
        m_owner.EvaluateItems();
    }
}

// Builds up while shooting is pressed and pays out on release; a call without shooting resets the
// counter, so partial charges do not add up.
void PlayerWeapons::UpdateMawCharge(bool shootPressed)
{
    if (!m_inventory.HasCollectible(CollectibleMaw))
        return;
    if (shootPressed)
    {
        // Equality rather than a greater-than test adds the costume once per hold, although the
        // counter keeps rising.
        if (++ShootCounterB == kMawFrames)
            m_costumes.AddNull(NullItemMawCharge);
        return;
    }
    if (ShootCounterB > kMawFrames)
    {
        if (Entity_Laser* ring = SpawnVoidRing(kMawRingFrames))
            ring->Update();
        // The larger value wins, so a longer cooldown already running is not cut short.
        ShootingCooldown = std::max(ShootingCooldown, kMawCooldown);
        m_costumes.TryRemoveNull(NullItemMawCharge);
        const Vector2 d = SnapToMajorAxis(m_owner.LastMoveDirection());
        m_costumes.PlayAnimation(CollectibleMaw, false,
                               SelectDirectionalAnimName("HeadLeftShoot", "HeadUpShoot", "HeadRightShoot",
                                                         "HeadDownShoot", d.X, d.Y),
                               -1, false);
        FireDirection = -1;
    }
    ShootCounterB = 0;
}

// Returns true when the head was turned towards the tracked weapon entity, and false when the head
// is left for other code to direct.
bool PlayerWeapons::TurnHeadToWeaponEntity(bool shootPressed)
{
    const Entity* weapon = WeaponEntity.Get();
    // This combination follows the entity even when shooting is not pressed; the other cases need
    // the button.
    const bool markTears = HasWeaponType(WeaponTypeTears) && m_inventory.HasCollectible(CollectibleChargeKeeperA);
    if (weapon == nullptr || !(shootPressed || markTears))
        return false;
    const bool spread = m_inventory.HasCollectible(CollectibleTearChain);
    // The chain item makes four more weapons steer the head. The target mark does so by itself,
    // except alongside the tech laser, which then needs the chain item.
    const bool steered =
        HasWeaponType(WeaponTypeGuidedTear) ||
        (spread && (HasWeaponType(WeaponTypeBombs) || HasWeaponType(WeaponTypeTechLaser) ||
                    HasWeaponType(WeaponTypeBloodBeam) || HasWeaponType(WeaponTypeKnife))) ||
        (HasWeaponType(WeaponTypeTargetMark) && !HasWeaponType(WeaponTypeTechLaser)) || markTears;
    if (!steered)
        return false;
    TurnHead(weapon->Position - m_owner.Position);
    if (!markTears)
        HeadFrameDelay = 10;
    return true;
}

void PlayerWeapons::UpdateAimOrbiters(bool shootPressed, const Vector2& aim)
{
    // Taking the maximum extends a short delay but leaves a longer one, such as the 10 set after a
    // charged tear, untouched.
    if (m_inventory.HasCollectible(CollectibleHeadHold))
        HeadFrameDelay = std::max(HeadFrameDelay, 7);
    if (m_inventory.HasCollectible(CollectibleOrbiterA))
        UpdateAimOrbiter(AimOrbiterA, EffectAimOrbiter, AimOrbiterAngleA, 30.0f, false, shootPressed, aim);
    if (m_inventory.HasCollectible(CollectibleOrbiterB))
        UpdateAimOrbiter(AimOrbiterB, EffectAimOrbiterWide, AimOrbiterAngleB, 45.0f, true, shootPressed, aim);
}

// The handle and the angle belong to the caller and persist between calls. If the effect vanishes
// it is spawned again at the remembered angle.
void PlayerWeapons::UpdateAimOrbiter(EntityHandle& orbiter, int32_t variant, float& angle, float distance, bool wide,
                                     bool shootPressed, const Vector2& aim)
{
    // The stored angle is the aim minus 90 degrees, and adding 90 here undoes that. Aiming right
    // gives an angle of -90, a unit of (1, 0) and a place to the player's right; the wide kind is
    // then shifted 10 units at right angles to it.
    auto place = [&](Entity& effect, float degrees) {
        const Vector2 unit = Vector2::FromAngle(degrees + 90.0f);
        effect.Position = m_owner.Position + unit * distance;
        if (wide)
            effect.Position = effect.Position + Vector2(-unit.Y, unit.X) * 10.0f;
    };
    Entity* effect = orbiter.Get();
    if (effect == nullptr)
    {
        effect = ActiveRoom().Spawn(EntEffect, variant, m_owner.Position, Vector2(), &m_owner, 0, Random());
        if (effect == nullptr)
            return;
        Entity::SetTracked(orbiter, effect);
        effect->SetParent(&m_owner);
        effect->SetRotation(angle);
        effect->GetSprite().Rotation = angle;
        place(*effect, angle);
        effect->SetColor(m_stats.TearColor, -1, 255, false, true);
        if (wide)
            effect->PositionOffset = Vector2(0.0f, -15.0f);
        effect->Update();
        // The creating call stops here; following the aim begins with the next one.
        return;
    }
    // Without shooting the angle keeps its last aimed value and the sprite closes in on it faster,
    // by 0.8 of the gap instead of 0.5.
    float factor = 0.8f;
    if (shootPressed)
    {
        const Vector2 direction = IsZero(aim) ? DirectionVector(HeadDirection) : aim;
        angle = NormalizeAngle(direction.GetAngleDegrees() - 90.0f);
        effect->SetRotation(angle);
        factor = 0.5f;
    }
    const float rotation = LerpAngle(effect->GetSprite().Rotation, angle, factor);
    effect->GetSprite().Rotation = rotation;
    // Placed by the smoothed sprite rotation, not by the target angle, so picture and position
    // swing round together.
    place(*effect, rotation);
    if (wide)
        effect->SetColor(m_stats.TearColor, -1, 255, false, true);
    HeadFrameDelay = std::max(HeadFrameDelay, 7);
}

// Handles three independent items: a laser held for as long as the aim lasts, a timed burst, and a
// rare flame. A live blood beam suppresses both laser items but not the flame.
void PlayerWeapons::FireItemLasers(bool allowed, bool aiming, bool shootPressed, const Vector2& direction)
{
    const bool beamHeld = HasWeaponType(WeaponTypeBloodBeam) && WeaponEntity.Get() != nullptr;
    const bool frozen = m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate);
    const float luck = m_stats.Luck;
    if (allowed && m_inventory.HasCollectible(CollectibleFlyTearsBoost) && !beamHeld)
    {
        if (aiming)
        {
            if (HeldTechLaser.Get() == nullptr)
            {
                if (Entity_Laser* laser = FireTechLaser(m_owner.Position, 1, direction, false, false))
                {
                    const bool strong = m_owner.GetPlayerType() == kTwinPlayer || m_inventory.HasCollectible(CollectibleTwin) ||
                                        m_inventory.HasCollectible(CollectibleLowHealthCharge);
                    // Replaces the damage FireTechLaser has set. With a Damage of 3.5 this is 0.7,
                    // or 1.05 with one of the strong conditions.
                    laser->SetCollisionDamage(0.2f * m_stats.Damage * (strong ? 1.5f : 1.0f));
                    Entity::SetTracked(HeldTechLaser, laser);
                    laser->Update();
                }
            }
            else if (!frozen)
            {
                // The held laser is re-aimed, not just its sprite turned, so its path turns with the head.
                auto* laser = static_cast<Entity_Laser*>(HeldTechLaser.Get());
                laser->SetAngle(direction.GetAngleDegrees());
                laser->PositionOffset = GetLaserOffset(1, direction);
                // Same rule as for the right eye in FireTechLaser: in front of the player when
                // facing right or down, behind when facing left or up.
                laser->DepthOffset = direction.X > -0.5f && direction.Y > -0.5f ? 3000.0f : -10.0f;
            }
            const bool fourWay = m_inventory.HasCollectible(CollectibleTurretFourWay);
            bool extra = false;
            // Luck shrinks the divisor: at 0 the chance is 1 in 20, at 10 it is 1 in 5. The floor
            // of 1 prevents a modulo by zero and makes the shot certain. With both turret items
            // these better odds apply to all three directions.
            if (m_inventory.HasCollectible(CollectibleTurretBackShot))
                extra = Random() % static_cast<uint32_t>(std::max(1, 20 - static_cast<int32_t>(1.5f * luck))) == 0;
            else if (fourWay)
                extra = Random() % static_cast<uint32_t>(std::max(1, 80 - static_cast<int32_t>(5.0f * luck))) == 0;
            if (extra)
            {
                // Backwards comes first because the single extra shot uses just that entry; the
                // two sideways directions follow for the four-way item.
                Vector2 directions[3] = {direction * -1.0f, Vector2(direction.Y, -direction.X),
                                         Vector2(-direction.Y, direction.X)};
                for (int32_t i = 0; i < (fourWay ? 3 : 1); ++i)
                    if (Entity_Laser* laser = FireTechLaser(m_owner.Position, 5, directions[i], false, false))
                        laser->Update();
            }
            HeadFrameDelay = std::max(HeadFrameDelay, 5);
        }
        else if (!shootPressed && !Run::IsStageTransitionRunning())
        {
            if (Entity* laser = HeldTechLaser.Get(); laser != nullptr && !laser->IsDead())
                laser->Remove();
        }
    }
    if (allowed && m_inventory.HasCollectible(CollectibleTechBurst) && !beamHeld)
    {
        // The timer runs whether or not the player aims. After being set to 15 it takes 15 calls
        // to reach zero, so there is one attempt in 16 calls, and two in three of those fire.
        if (TechLaserTimer > 0)
            --TechLaserTimer;
        else
        {
            TechLaserTimer = kTechBurstFrames;
            if (aiming && Random() % 3 != 0)
            {
                if (Entity_Laser* laser = FireTechLaser(m_owner.Position, 2, direction, false, false))
                {
                    laser->GetSprite().Scale = Vector2(0.8f, 1.0f);
                    laser->Update();
                }
                HeadFrameDelay = 5;
            }
        }
    }
    // The roll is made on every tenth frame alone, so a steady hold yields a flame about once in
    // 400 frames.
    if (allowed && m_inventory.HasCollectible(CollectibleFrameRedCandle) && shootPressed && m_owner.GetFrameCount() % 10 == 0 &&
        Random() % 40 == 0)
        ShootRedCandle(direction);
}
