/*
 * Runs one update of the player's shooting, from the buttons to the weapon and the head.
 * UpdateShooting takes the aim from ReadShootInput, bends it to the weapon's rules, drops it while
 * something blocks shooting, and then passes it either to the weapon or, when an item is held up,
 * to UpdateHeldItemState. The order matters, because each stage changes the aim or the pressed
 * state that the next one reads. Timers hold still during interpolation updates, and the aim is
 * remembered at the end for the next update.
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
#include "player/Entity_Player.h"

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
// The head shows its shooting frame while the delay is above this.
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
    // Y grows downwards, so a negative Y is up. A zero vector would come out as 3, so callers test
    // for one before they ask.
    return v.Y < 0.0f ? 1 : 3;
}

} // namespace

// Gives a zero aim and no press while controls are off or the LiftItem animation is still playing.
// The pressed state is gathered from the buttons and not from the returned vector, so two opposite
// buttons still count as a press.
Vector2 Entity_Player::ReadShootInput(bool& shootPressed)
{
    shootPressed = false;
    OpposingShootDirections = false;
    const bool liftDone = IsExtraAnimationFinished() || ExtraAnimSprite.MainAnimation.GetName() != "LiftItem" ||
                          ExtraAnimSprite.IsFinished("LiftItem");
    if (!AreControlsEnabled() || !liftDone)
        return Vector2();
    const StepFacts facts = CurrentStepFacts();
    const bool moveShoots = facts.HasSeedEffect(SeedMoveAlsoShoots) || facts.HasSeedEffect(SeedMoveShootsBack);
    const int32_t first = moveShoots ? kFirstMoveAction : kFirstShootAction;
    // Left, right, up, down: the shoot actions and the move actions share their order.
    bool held[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t action = first + i;
        // An answer from the script hook replaces the real button, including an answer of false;
        // the input manager is asked only when there is none.
        const std::optional<bool> answer =
            LuaCallbacks::PreActionHookB(this, LuaCallbacks::kHookActionPressed, action);
        held[i] = answer ? *answer : ZIRK::Input::g_InputManager.IsActionPressed(action, ControllerIndex);
        shootPressed = shootPressed || held[i];
    }
    OpposingShootDirections = (held[0] && held[1]) || (held[2] && held[3]);
    return GetShootingJoystick();
}

void Entity_Player::UpdateShooting()
{
    const bool frozen = HasEntityFlags(EntityFlag::InterpolationUpdate);
    bool shootPressed = false;
    Vector2 aim = ReadShootInput(shootPressed);
    // Kept aside so that it can be written back together with the aim at the end of the update.
    const bool opposing = OpposingShootDirections;

    const bool deadZone = (HasWeaponType(WeaponTypeKnife) && !Inventory.HasCollectible(CollectibleTearChain)) ||
                          HasWeaponType(WeaponTypeBloodBeam) || HasWeaponType(WeaponTypeSwingingKnife) ||
                          Inventory.HasCollectible(CollectibleChargedTears) || Inventory.HasCollectible(CollectibleScatterFew) ||
                          Inventory.HasCollectible(CollectibleLowHealthCharge);
    // For these weapons a weak stick push counts as no input. Opposite buttons are exempt, as they
    // can leave a short aim while the press is real.
    if (deadZone && !opposing && aim.Length() < kDeadZone)
    {
        aim = Vector2();
        shootPressed = false;
    }
    if (HasWeaponType(WeaponTypeKnife) && !Inventory.HasCollectible(CollectibleTearChain) && !IsZero(aim))
    {
        // The knife throws along the eight directions only.
        const float step = 45.0f;
        // Rounds to the nearest multiple of 45 degrees and keeps the length: 30 degrees becomes
        // 45, 20 becomes 0. A zero aim is skipped above since it has no direction.
        const float angle = std::round(aim.GetAngleDegrees() / step) * step;
        aim = Vector2::FromAngle(angle) * aim.Length();
    }
    if (Variant == PlayerCoopBaby && BabySkin == 7)
    {
        // Each half axis has its own replacement direction, scaled by the size of the push. An aim
        // of (-0.5, 0) becomes half of BabyShotDirections[1].
        const Vector2 x = aim.X >= 0.0f ? BabyShotDirections[0] * aim.X : BabyShotDirections[1] * -aim.X;
        const Vector2 y = aim.Y >= 0.0f ? BabyShotDirections[2] * aim.Y : BabyShotDirections[3] * -aim.Y;
        aim = x + y;
    }
    if (ChargeTimer > 0)
    {
        if (HasWeaponType(WeaponTypeTears) || HasWeaponType(WeaponTypeSwingingKnife))
        {
            // The timer runs down, so the forced press waits for it to fall more than 5 below the
            // maximum: with a maximum of 20, values from 14 down force it. Without an aim it uses
            // the last direction, or the head's if there is none.
            if (ChargeTimer < ChargeTimerMax - 5)
            {
                shootPressed = true;
                if (IsZero(aim))
                    aim = IsZero(LastDirection) ? DirectionToVector(HeadDirection) : LastDirection;
            }
            if (!frozen)
            {
                --ChargeTimer;
                AddCacheFlags(0x002);
                EvaluateItems();
            }
            HeadFrameDelay = kShootFrameDelay;
        }
        else
        {
            // Another weapon ends the charge at once; the flag and evaluation then refresh the
            // stats that went with it.
            ChargeTimer = 0;
            AddCacheFlags(0x002);
            EvaluateItems();
        }
    }
    ReleaseHeldBomb();
    bool blocked = ShootingCooldown > 0 || Actives.ItemState == kHeldNoShootState ||
                   m_effects.GetCollectibleEffectCooldown(kCooldownShootEffect) > 0;
    for (int32_t effect : kNoShootEffects)
        blocked = blocked || m_effects.HasCollectibleEffect(effect);
    // Called in a statement of its own because it also counts the timer down. Joined to the chain
    // above, it would be skipped whenever something else already blocked.
    if (CountDownHeldItem(frozen))
        blocked = true;
    if (blocked)
    {
        aim = Vector2();
        shootPressed = false;
    }
    const bool ownAim = !IsZero(aim);
    // A press without an aim, as from two opposite buttons, shoots against the last direction:
    // after (1, 0) it aims at (-1, 0). ownAim stays false, so LastDirection is not overwritten
    // below and the aim does not flip on each update.
    if (!ownAim && shootPressed)
        aim = LastDirection * -1.0f;
    const bool aiming = !IsZero(aim);
    const bool canShoot = CanShootFlag || (PlayerType == kShooterPlayer &&
                                           (HasWeaponType(WeaponTypeTargetMark) || HasWeaponType(WeaponTypeGuidedTear)));
    bool allowed = ShootingCooldown <= 0 && PickupBlockTimer <= 0 && canShoot;
    const bool transition = Run::IsStageTransitionRunning();
    UpdateBombCandle(shootPressed);
    // Counts updates with the press held and drops to 0 on release. It keeps its value while
    // controls are off, a cooldown runs or the stage changes.
    if (AreControlsEnabled() && ShootingCooldown <= 0 && !transition)
        ShootCounterC = shootPressed ? ShootCounterC + 1 : 0;
    // When the charged tear takes over, the normal weapon must not fire in the same update.
    if (UpdateChargedTear(shootPressed))
        allowed = false;
    else if (allowed && IsExtraAnimationFinished() && !transition)
    {
        if (AreControlsEnabled())
            UpdateSteadyAim(shootPressed, aim);
        UpdateMawCharge(shootPressed);
    }

    const Entity* weapon = WeaponEntity.Get();
    // A loose knife leaves the head as it is, and TurnHeadToWeaponEntity is then not called
    // either.
    if (!(HasWeaponType(WeaponTypeKnife) && weapon != nullptr && weapon->SubType == KnifeLoose) &&
        !TurnHeadToWeaponEntity(shootPressed))
        TurnHead(aim);
    if (ShootingCooldown <= 0)
        FireDirection = std::fabs(aim.X) + std::fabs(aim.Y) > 0.01f ? MajorDirection(aim) : -1;
    // Runs down to -1 and stops there, so 0 is still one update of waiting.
    if (Stats.FireDelay >= 0 && !frozen)
        --Stats.FireDelay;
    if (Actives.ItemState == kLaserHeldState && aiming)
        HeadFrameDelay = 10;
    // Chosen before the countdown below: a delay of 10 shows the shooting frame at 10 and 9, and
    // frame 0 from 8 down.
    HeadFrame = HeadFrameDelay > kShootFrameDelay ? kShootHeadFrame : 0;
    if (HeadFrameDelay >= 0 && !frozen)
        --HeadFrameDelay;
    // The beams of the shooting state go along the aim's larger axis, before it is shortened.
    const Vector2 beamDirection = Inventory.HasCollectible(CollectibleFreeAim) ? aim.Normalized() : MajorAxisWithSign(aim);
    // Only shortens: a light stick push keeps its smaller length.
    if (aim.Length() > 1.0f)
        aim = aim.Normalized();
    UpdateAimOrbiters(shootPressed, aim);

    // Read here and not at the top, since CountDownHeldItem may have ended the held state during
    // this update.
    if (Actives.ItemState == 0)
    {
        FireItemLasers(allowed, aiming, shootPressed, beamDirection);
        if (allowed && IsExtraAnimationFinished() && !transition && AreControlsEnabled())
            FireWeapon(aim, shootPressed);
    }
    else
        UpdateHeldItemState(aim, shootPressed);

    // The head follows the walk only after the press has ended and the head delay has reached -1;
    // earlier it would turn away from a shot still being shown.
    if (!shootPressed && HeadFrameDelay < 0 && !Inventory.HasCollectible(CollectibleGuideBeam) && MovementDirection != -1 &&
        (!Inventory.HasCollectible(CollectibleChargeKeeperA) || WeaponEntity.Get() == nullptr || Inventory.HasCollectible(CollectibleTearChain)))
    {
        HeadAnimName = HeadName(MovementDirection);
        HeadDirection = MovementDirection;
    }
    ShowHeadFrame();
    if (ShootingCooldown <= 0)
    {
        // During a cooldown the old values stay, so the zeroed aim of a blocked update does not
        // replace them.
        AimDirection = aim;
        OpposingShootDirections = opposing;
        if (ownAim)
            LastDirection = aim;
    }
}

void Entity_Player::TurnHead(const Vector2& headVector)
{
    if (IsZero(headVector))
        return;
    HeadDirection = MajorDirection(headVector);
    HeadAnimName = HeadName(HeadDirection);
}

// The co-op baby's head is the main sprite animation. For others it is an overlay, and the
// costumes must get the same name and frame to stay in step with it.
void Entity_Player::ShowHeadFrame()
{
    if (IsFullSpriteRendering())
        return;
    if (Variant == PlayerCoopBaby)
    {
        m_sprite.SetFrame(HeadAnimName, static_cast<float>(HeadFrame));
        return;
    }
    m_sprite.SetOverlayFrame(HeadAnimName, static_cast<float>(HeadFrame));
    Costumes.ShowHeads(HeadAnimName, HeadFrame, HeadFrame == kShootHeadFrame);
}
