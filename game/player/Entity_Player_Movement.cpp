/*
 * Turns controller actions into movement and shooting vectors and advances the player's velocity
 * by one update. Both joystick functions read their axes through GetActionValue, where a script
 * hook may answer before the device does, and then apply the active seed effects.
 * UpdatePlayerMovement takes the movement vector, lets a dash replace it, derives facing and body
 * rotation, and works on a local velocity that it writes back near the end. The two pitfall
 * functions start the fall and the climb out.
 */
#include <cmath>
#include <numbers>

#include "Input/Manager.h"
#include "Math/Angles.h"
#include "Math/Directions.h"
#include "core/LuaCallbacks.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// The values are the action indexes handed to the script hook and the input manager, so they
// cannot be renumbered here alone.
enum MoveAction { ActionLeft = 0, ActionRight = 1, ActionUp = 2, ActionDown = 3 };
enum ShootAction { ShootLeft = 4, ShootRight = 5, ShootUp = 6, ShootDown = 7 };

constexpr int32_t kDashBoostEffect = 160;
constexpr int32_t kDashFrames = 180;
constexpr float kDashSpeed = 1.2f;
// A marker stored in ActiveItemTimer, not a frame count; the length of the dash is kept in
// DashTimer.
constexpr int32_t kDashing = -1;

// Walking, with t the slipperiness 0..1: the input's share grows with MoveSpeed; the
// velocity across the input is damped, along it grows by an acceleration that slippery
// ground weakens, and friction holds the speed at where gain and loss meet.
constexpr float kSpeedFactorSlope = 0.25f;
constexpr float kSpeedFactorBase = 0.75f;
constexpr float kRotationLerp = 0.3f;
constexpr float kSteeringBase = 0.8f;
constexpr float kSteeringSlippery = 0.19999999f;
constexpr float kAccelerationGateSlippery = 0.7f;
constexpr float kAccelerationGate = 0.2f;
constexpr float kAccelerationBase = 3.0f;
constexpr float kAccelerationScale = 0.4f;
constexpr float kSlipperyReduction = 0.25f;
constexpr float kSlipperyCap = 4.41f;
constexpr float kFrictionBase = 0.775f;
constexpr float kFrictionSlippery = 0.185f;
constexpr float kGravityFall = 0.225f;
constexpr float kSlipperyFramesFull = 60.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

// The vector along its larger axis with its whole length; equal axes go vertical.
Vector2 SnapKeepingLength(const Vector2& v)
{
    // An input of (0.6, -0.8) has length 1 and becomes (0, -1).
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
    if (std::fabs(v.X) > std::fabs(v.Y))
        return Vector2(v.X >= 0.0f ? length : -length, 0.0f);
    return Vector2(0.0f, v.Y >= 0.0f ? length : -length);
}

float Dot(const Vector2& a, const Vector2& b)
{
    return a.X * b.X + a.Y * b.Y;
}

// The comparison is exact, so even the smallest component counts as input; there is no dead zone
// here.
bool IsZero(const Vector2& v)
{
    return v.X == 0.0f && v.Y == 0.0f;
}

} // namespace

float Entity_Player::GetActionValue(int32_t action)
{
    // The optional is tested for presence, not value, so a script answering 0 does silence the
    // action.
    if (const std::optional<float> answer = LuaCallbacks::PreActionHookF(this, LuaCallbacks::kHookActionValue, action))
        return *answer;
    return ZIRK::Input::g_InputManager.GetActionValue(action, ControllerIndex);
}

Vector2 Entity_Player::GetMovementJoystick()
{
    const StepFacts facts = CurrentStepFacts();
    const float left = GetActionValue(ActionLeft);
    const float right = GetActionValue(ActionRight);
    const float up = GetActionValue(ActionUp);
    const float down = GetActionValue(ActionDown);
    // Y grows downward, so up is negative. Opposite actions pressed together cancel to 0.
    Vector2 input(right - left, down - up);
    if (facts.HasSeedEffect(SeedReversedControls))
        input = Vector2(-input.X, -input.Y);
    if (facts.HasSeedEffect(SeedAxisOnly))
        input = SnapKeepingLength(input);
    return input;
}

Vector2 Entity_Player::GetShootingJoystick()
{
    const StepFacts facts = CurrentStepFacts();
    Vector2 input;
    // Movement input arrives already reversed by GetMovementJoystick, so the reversal is applied
    // only where the shoot actions are read; a second one would undo the first.
    if (facts.HasSeedEffect(SeedMoveAlsoShoots))
        input = GetMovementJoystick();
    else if (facts.HasSeedEffect(SeedMoveShootsBack))
        input = GetMovementJoystick() * -1.0f;
    else
    {
        const float left = GetActionValue(ShootLeft);
        const float right = GetActionValue(ShootRight);
        const float up = GetActionValue(ShootUp);
        const float down = GetActionValue(ShootDown);
        input = Vector2(right - left, down - up);
        if (facts.HasSeedEffect(SeedReversedControls))
            input = Vector2(-input.X, -input.Y);
    }
    if (facts.HasSeedEffect(SeedAxisOnly))
        input = SnapKeepingLength(input);
    return input;
}

void Entity_Player::UpdatePlayerMovement()
{
    VelocityBeforeUpdate = Velocity;
    const bool falling = HasEntityFlags(EntityFlag::InGravity) && !Stats.CanFly;
    Vector2 input;
    // With controls disabled the input stays zero, but the rest still runs: friction slows the
    // player and a dash carries on.
    if (AreControlsEnabled())
    {
        input = GetMovementJoystick();
        // Y is dropped before the length is taken, so a push of (1, 1) while falling counts as (1,
        // 0), not (0.707, 0).
        if (falling)
            input.Y = 0.0f;
        const float length = input.Length();
        if (length > 1.0f)
            input = input / length;
    }

    // A running dash ignores the stick and follows LastDirection. The update that starts a dash
    // still uses the ordinary input, because this test comes first.
    if (Actives.ActiveItemTimer == kDashing)
        input = SnapToMajorAxis(LastDirection) * kDashSpeed;
    else if (Actives.ItemState == CollectibleWalksThroughDoors && !IsZero(input))
    {
        LastDirection = input;
        Actives.ActiveItemTimer = kDashing;
        Actives.DischargeActiveItem(*this);
        if (GetActiveItem() == CollectibleHeldStateB)
            m_effects.AddCollectibleEffect(kDashBoostEffect);
        DashTimer = kDashFrames;
    }

    MovementVector = input;
    if (!IsZero(input))
        RecentMovementVector = input;
    // MoveSpeed 1 gives a factor of 1 and MoveSpeed 2 only 1.25.
    const Vector2 steer = input * (Stats.MoveSpeed * kSpeedFactorSlope + kSpeedFactorBase);
    // The results are 0 left, 1 up, 2 right, 3 down and -1 for no input. Equal axes fall to the
    // vertical branch, so (0.7, -0.7) gives 1.
    if (std::fabs(steer.X) > std::fabs(steer.Y))
        MovementDirection = steer.X < 0.0f ? 0 : 2;
    else
        MovementDirection = steer.Y < 0.0f ? 1 : (steer.Y > 0.0f ? 3 : -1);
    if (MovementDirection != -1)
        SmoothBodyRotation = LerpAngle(SmoothBodyRotation, std::atan2(steer.Y, steer.X) * kRadiansToDegrees,
                                       kRotationLerp);

    if (Actives.ActiveItemTimer == kDashing && Actives.ItemState == CollectibleWalksThroughDoors && (CollidesWithGrid() || DashTimer <= 0))
    {
        // Both fields are cleared together. With ItemState left set, the next input would start
        // another dash.
        Actives.ActiveItemTimer = 0;
        Actives.ItemState = 0;
    }

    const float t =
        HasEntityFlags(EntityFlag::Slowed) ? 0.0f : static_cast<float>(SlipperyFrames) / kSlipperyFramesFull;
    Vector2 velocity = Velocity;
    if (!IsZero(steer) && !falling)
    {
        const Vector2 along = steer * Dot(velocity, steer);
        // The part across the input is scaled by about 0.894 at t = 0 and by almost 1 at t = 1, so
        // sideways drift persists on slippery ground.
        velocity = (velocity - along) * std::sqrt(kSteeringBase + kSteeringSlippery * t) + along;
    }
    // At t = 0 the bracket is -0.2, so moving with the input adds nothing, while moving against it
    // does: a dot product of -2 gives 0.4. Above t of about 0.286 the signs swap.
    const float gate = std::max(Dot(velocity, steer) * (kAccelerationGateSlippery * t - kAccelerationGate), 0.0f);
    // A move speed of 0 or less (scripts may write one) adds no gate term instead of dividing by it.
    const float gateTerm = Stats.MoveSpeed > 0.0f ? gate / Stats.MoveSpeed : 0.0f;
    const float acceleration = (gateTerm + kAccelerationBase) * kAccelerationScale;
    const float gain = (acceleration * kSlipperyReduction - acceleration) * t + acceleration;
    const Vector2 before = velocity;
    velocity = velocity + steer * 0.5f * gain;
    if (t > 0.0f)
    {
        const float speed = velocity.Length();
        // Over the cap, the speed returns to its value before the gain but keeps the new
        // direction, so the input can turn the player without adding speed. Testing speed above 0
        // guards the division when MoveSpeed is 0 or less.
        if (speed > kSlipperyCap * Stats.MoveSpeed && speed > 0.0f)
            velocity = velocity * (before.Length() / speed);
    }
    // At t = 0 this is about 0.880. Against a gain of 0.6 per update, a full push at MoveSpeed 1
    // settles near a speed of 4.41.
    const float friction = std::sqrt(kFrictionBase + kFrictionSlippery * t);
    velocity.X *= friction;
    // A falling player gets no vertical friction: from rest, ten updates add up to 2.25.
    velocity.Y = falling ? velocity.Y + kGravityFall : velocity.Y * friction;
    Velocity = velocity;
    if (!HasEntityFlags(EntityFlag::InterpolationUpdate))
        Costumes.PlayEffectWalks(MovementDirection);
}

// Takes away control and entity collisions, and restarts the frame count for this fall.
// AnimatePitfallOut gives neither back; it only moves the state to 3 and plays its animation.
void Entity_Player::AnimatePitfallIn()
{
    Look.PlayExtraAnimation("FallIn");
    ControlsEnabled = false;
    SetEntityCollisionClass(EntityCollisionClass::None);
    m_pitFallState = 1;
    m_pitFallFrames = 0;
}

void Entity_Player::AnimatePitfallOut()
{
    m_pitFallState = 3;
    Look.PlayExtraAnimation("JumpOut");
}
