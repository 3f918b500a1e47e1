/*
 * Runs one shooting step of a player, from raw input to the weapon call and the head sprite.
 * ReadShootInput yields an aim vector and a pressed flag; UpdateShooting then adjusts both through
 * dead zone, snapping, the charge timer and the blocking states, in that order. The result turns
 * the head, runs the fire delay and head timers down and goes either to FireWeapon or to the held
 * item's state. The head frame is drawn after that, and the aim is stored last for the next step.
 */
#include <cmath>

#include "Input/Manager.h"
#include "Math/Directions.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "player/AimAxis.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerLook.h"
#include "player/PlayerInventory.h"
#include "player/PlayerStatInputs.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"

using ZIRK::Math::Vector2;

namespace {

// The first of the four shoot actions and of the four move actions, each left, right, up, down.
constexpr int32_t kFirstShootAction = 4;
constexpr int32_t kFirstMoveAction = 0;

// Temporary effects and held states that stop the shooting.
constexpr int32_t kNoShootEffects[] = {93, 77, 298};
constexpr int32_t kHeldNoShootState = 147;
constexpr int32_t kCooldownShootEffect = 299;
constexpr int32_t kShooterPlayer = 13;
// The held item that breathes its beam while aiming.
constexpr int32_t kLaserHeldState = 49;
constexpr float kDeadZone = 0.5f;
// The head shows its shooting frame while the delay is above &m_owner.
constexpr int32_t kShootFrameDelay = 8;
constexpr int32_t kShootHeadFrame = 2;

bool IsZero(const Vector2& v)
{
    return v.X == 0.0f && v.Y == 0.0f;
}

const char* HeadName(int32_t direction)
{
    switch (direction)
    {
    case 0:
        return "HeadLeft";
    case 1:
        return "HeadUp";
    case 2:
        return "HeadRight";
    default:
        return "HeadDown";
    }
}

// 0 left, 1 up, 2 right, 3 down along the larger axis; equal axes go vertical.
int32_t MajorDirection(const Vector2& v)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? 0 : 2;
    return v.Y < 0.0f ? 1 : 3;
}

} // namespace

// Returns the joystick vector, while shootPressed and OpposingShootDirections come from the four
// actions. Both flags are cleared first, so disabled controls or a lifted item leave no stale
// press behind.
Vector2 PlayerWeapons::ReadShootInput(bool& shootPressed)
{
    shootPressed = false;
    OpposingShootDirections = false;
    if (!m_owner.AreControlsEnabled() || m_owner.GetLook().IsLiftingItem())
        return Vector2();
    const StepFacts facts = CurrentStepFacts();
    const bool moveShoots = facts.HasSeedEffect(SeedMoveAlsoShoots) || facts.HasSeedEffect(SeedMoveShootsBack);
    const int32_t first = moveShoots ? kFirstMoveAction : kFirstShootAction;
    // Left, right, up, down: the shoot actions and the move actions share their order.
    bool held[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t action = first + i;
        // A hook's answer replaces the real button state, even when it is false. The loop asks
        // about all four actions, since the opposing test below needs every entry of held.
        const std::optional<bool> answer =
            LuaCallbacks::PreActionHookB(&m_owner, LuaCallbacks::kHookActionPressed, action);
        held[i] = answer ? *answer : ZIRK::Input::g_InputManager.IsActionPressed(action, m_owner.GetControllerIndex());
        shootPressed = shootPressed || held[i];
    }
    OpposingShootDirections = (held[0] && held[1]) || (held[2] && held[3]);
    return m_owner.GetShootingJoystick();
}

void PlayerWeapons::UpdateShooting()
{
    const bool frozen = m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate);
    bool shootPressed = false;
    Vector2 aim = ReadShootInput(shootPressed);
    const bool opposing = OpposingShootDirections;

    const bool deadZone = (HasWeaponType(WeaponTypeKnife) && !m_inventory.HasCollectible(CollectibleTearChain)) ||
                          HasWeaponType(WeaponTypeBloodBeam) || HasWeaponType(WeaponTypeSwingingKnife) ||
                          m_inventory.HasCollectible(CollectibleChargedTears) || m_inventory.HasCollectible(CollectibleScatterFew) ||
                          m_inventory.HasCollectible(CollectibleLowHealthCharge);
    // Small tilts under 0.5 count as no input for these weapons. Opposing directions are exempt:
    // they can cancel to a zero vector while the press is still meant to count.
    if (deadZone && !opposing && aim.Length() < kDeadZone)
    {
        aim = Vector2();
        shootPressed = false;
    }
    if (HasWeaponType(WeaponTypeKnife) && !m_inventory.HasCollectible(CollectibleTearChain) && !IsZero(aim))
    {
        // The knife throws along the eight directions only.
        const float step = 45.0f;
        // Rounds to the nearest 45 degrees: 50 / 45 rounds to 1 and gives 45, 70 / 45 rounds to 2
        // and gives 90. The aim's length is kept.
        const float angle = std::round(aim.GetAngleDegrees() / step) * step;
        aim = Vector2::FromAngle(angle) * aim.Length();
    }
    if (m_owner.Variant == PlayerCoopBaby && m_owner.StatSubject().BabySkin == 7)
    {
        // Each half axis has its own replacement direction: right, left, down and up use entries 0
        // to 3. The negated factors keep the weights positive, so the aim's strength on each axis
        // carries over.
        const Vector2 x = aim.X >= 0.0f ? BabyShotDirections[0] * aim.X : BabyShotDirections[1] * -aim.X;
        const Vector2 y = aim.Y >= 0.0f ? BabyShotDirections[2] * aim.Y : BabyShotDirections[3] * -aim.Y;
        aim = x + y;
    }
    if (ChargeTimer > 0)
    {
        if (HasWeaponType(WeaponTypeTears) || HasWeaponType(WeaponTypeSwingingKnife))
        {
            // Shooting is forced only once the timer has fallen more than 5 below its maximum.
            // With a maximum of 100, values 100 to 95 leave the input alone and 94 is the first to
            // force it. Without an aim, the last direction is used, then the head's.
            if (ChargeTimer < ChargeTimerMax - 5)
            {
                shootPressed = true;
                if (IsZero(aim))
                    aim = IsZero(m_owner.LastMoveDirection()) ? DirectionToVector(HeadDirection) : m_owner.LastMoveDirection();
            }
            if (!frozen)
            {
                --ChargeTimer;
                m_owner.AddCacheFlags(0x002);
                m_owner.EvaluateItems();
            }
            // At 8 the head shows its normal frame, but the delay is not below zero, so the head
            // is not turned to the walking direction further down.
            HeadFrameDelay = kShootFrameDelay;
        }
        else
        {
            // Other weapons have no use for the timer, so it ends at once and the items are
            // evaluated again without it.
            ChargeTimer = 0;
            m_owner.AddCacheFlags(0x002);
            m_owner.EvaluateItems();
        }
    }
    ReleaseHeldBomb();
    bool blocked = ShootingCooldown > 0 || m_actives.ItemState == kHeldNoShootState ||
                   m_effects.GetCollectibleEffectCooldown(kCooldownShootEffect) > 0;
    for (int32_t effect : kNoShootEffects)
        blocked = blocked || m_effects.HasCollectibleEffect(effect);
    // Kept out of the || chain above so that the countdown runs even when something else already
    // blocks the shot.
    if (m_owner.CountDownHeldItem(frozen))
        blocked = true;
    if (blocked)
    {
        aim = Vector2();
        shootPressed = false;
    }
    const bool ownAim = !IsZero(aim);
    if (!ownAim && shootPressed)
        aim = m_owner.LastMoveDirection() * -1.0f;
    const bool aiming = !IsZero(aim);
    const bool canShoot = m_owner.CanShoot() || (m_owner.GetPlayerType() == kShooterPlayer &&
                                           (HasWeaponType(WeaponTypeTargetMark) || HasWeaponType(WeaponTypeGuidedTear)));
    bool allowed = ShootingCooldown <= 0 && !m_owner.IsPickupBlockingShots() && canShoot;
    const bool transition = Run::IsStageTransitionRunning();
    UpdateBombCandle(shootPressed);
    // Counts steps of unbroken pressing and drops to 0 on release. During a cooldown, a stage
    // transition or disabled controls it keeps its value.
    if (m_owner.AreControlsEnabled() && ShootingCooldown <= 0 && !transition)
        ShootCounterC = shootPressed ? ShootCounterC + 1 : 0;
    if (UpdateChargedTear(shootPressed))
        allowed = false;
    else if (allowed && m_owner.GetLook().IsExtraAnimationFinished() && !transition)
    {
        if (m_owner.AreControlsEnabled())
            UpdateSteadyAim(shootPressed, aim);
        UpdateMawCharge(shootPressed);
    }

    const Entity* weapon = WeaponEntity.Get();
    // A loose knife leaves the head alone. Otherwise TurnHeadToWeaponEntity has the first say, and
    // the aim turns the head only when that returns false.
    if (!(HasWeaponType(WeaponTypeKnife) && weapon != nullptr && weapon->SubType == KnifeLoose) &&
        !TurnHeadToWeaponEntity(shootPressed))
        TurnHead(aim);
    if (ShootingCooldown <= 0)
        FireDirection = std::fabs(aim.X) + std::fabs(aim.Y) > 0.01f ? MajorDirection(aim) : -1;
    // The delay rests at -1, the value below zero that counts as ready. It drops before FireWeapon
    // runs, so a delay of 0 is ready within this same step.
    if (m_stats.FireDelay >= 0 && !frozen)
        --m_stats.FireDelay;
    if (m_actives.ItemState == kLaserHeldState && aiming)
        HeadFrameDelay = 10;
    // Taken before the countdown below: a delay of 11 shows the shooting frame for three steps, at
    // 11, 10 and 9.
    HeadFrame = HeadFrameDelay > kShootFrameDelay ? kShootHeadFrame : 0;
    if (HeadFrameDelay >= 0 && !frozen)
        --HeadFrameDelay;
    // The beams of the shooting state go along the aim's larger axis, before it is shortened.
    const Vector2 beamDirection = m_inventory.HasCollectible(CollectibleFreeAim) ? aim.Normalized() : MajorAxisWithSign(aim);
    // Only longer vectors are cut to length 1, so a half-tilted stick keeps its weaker aim.
    if (aim.Length() > 1.0f)
        aim = aim.Normalized();
    UpdateAimOrbiters(shootPressed, aim);

    if (m_actives.ItemState == 0)
    {
        FireItemLasers(allowed, aiming, shootPressed, beamDirection);
        if (allowed && m_owner.GetLook().IsExtraAnimationFinished() && !transition && m_owner.AreControlsEnabled())
            FireWeapon(aim, shootPressed);
    }
    else
        m_owner.UpdateHeldItemState(aim, shootPressed);

    // The head follows the walking direction only after the shooting pose has run out, so it does
    // not snap away between shots.
    if (!shootPressed && HeadFrameDelay < 0 && !m_inventory.HasCollectible(CollectibleGuideBeam) && m_owner.GetMovementDirection() != -1 &&
        (!m_inventory.HasCollectible(CollectibleChargeKeeperA) || WeaponEntity.Get() == nullptr || m_inventory.HasCollectible(CollectibleTearChain)))
    {
        HeadAnimName = HeadName(m_owner.GetMovementDirection());
        HeadDirection = m_owner.GetMovementDirection();
    }
    ShowHeadFrame();
    // During a cooldown the stored aim stays as it was before the cooldown.
    if (ShootingCooldown <= 0)
    {
        AimDirection = aim;
        OpposingShootDirections = opposing;
        if (ownAim)
            m_owner.SetLastMoveDirection(aim);
    }
}

// A zero vector keeps the current facing, so letting go of the aim does not turn the head.
void PlayerWeapons::TurnHead(const Vector2& headVector)
{
    if (IsZero(headVector))
        return;
    HeadDirection = MajorDirection(headVector);
    HeadAnimName = HeadName(HeadDirection);
}

// The co-op baby has its head frames on the main sprite. Other players draw the head as an
// overlay, and their costume heads must get the same name and frame to stay in line with it.
void PlayerWeapons::ShowHeadFrame()
{
    if (m_owner.GetLook().IsFullSpriteRendering())
        return;
    if (m_owner.Variant == PlayerCoopBaby)
    {
        m_owner.GetSprite().SetFrame(HeadAnimName, static_cast<float>(HeadFrame));
        return;
    }
    m_owner.GetSprite().SetOverlayFrame(HeadAnimName, static_cast<float>(HeadFrame));
    m_costumes.ShowHeads(HeadAnimName, HeadFrame, HeadFrame == kShootHeadFrame);
}
