/*
 * Moves knives and clubs through rest, throw and return, and sends the other subtypes to their own
 * updates. A held knife is updated twice per logic step, the second time from UpdateMovement with
 * the interpolated flag set, so distances advance by half a step and once-per-step work checks
 * that flag. Shoot sets the start speed, UpdateThrown changes speed and distance, and PlaceThrown
 * turns the distance into a position about Anchor. CloseUpdate ends the update of each subtype.
 */
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "animation/AnimationData.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "core/StepFacts.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kKnifeRest = 30.0f;
constexpr float kClubRest = 4.0f;
// Scales both decelerations of a club: 1.5 out and 3.75 back, against 2 and 5 for a knife.
constexpr float kClubSlowing = 0.75f;
constexpr float kHeldTurn = 0.3f;
constexpr float kThrownTurn = 0.8f;
constexpr float kAnchorPull = 0.8f;
// Knives forget whom they hit every third frame, so one left inside an enemy hits again.
constexpr int32_t kKnifeHitMemoryFrames = 3;
constexpr int32_t kHeavyClub = 2;
constexpr float kThrowArcSpeed = -10.0f;

Vector2 Heading(float degrees)
{
    return Vector2::FromAngle(degrees);
}

} // namespace

float Entity_Knife::RestingDistance() const
{
    return IsClub() ? kClubRest : kKnifeRest;
}

float Entity_Knife::OutgoingDeceleration() const
{
    const float e = HasTearFlag(TearFlags, TearFlagCircleOwner) ? -1.0f : -2.0f;
    return IsClub() ? e * kClubSlowing : e;
}

float Entity_Knife::ReturningDeceleration() const
{
    // Coming back is faster than going out.
    const float e = HasTearFlag(TearFlags, TearFlagCircleOwner) ? -1.5f : -5.0f;
    return IsClub() ? e * kClubSlowing : e;
}

// The start speed follows from distance = speed squared / (2 x deceleration). Charge 1 and range
// 100 with a deceleration of 2 give a speed of 20, and 400 / 4 is 100 again. A charge of zero
// gives no speed, and the throw ends once the return pull takes the distance below zero.
void Entity_Knife::Shoot(float charge, float range)
{
    MaxDistance = charge * range;
    float e = OutgoingDeceleration();
    if (HasTearFlag(TearFlags, TearFlagBounceOffFloor))
    {
        e *= 0.75f;
        ArcHeight = 0.0f;
        ArcSpeed = kThrowArcSpeed;
    }
    // The start speed at which the deceleration stops the throw at MaxDistance.
    KnifeVelocity = std::sqrt(std::fabs(charge * range / (e * -0.5f))) * -e;
    KnifeDistance = 0.0f;
    m_flying = true;
    Charge = charge;
    if (IsClub())
    {
        // TurnSprite leaves a flying club alone, so the turn it had in hand is cleared here for
        // the spin animation.
        m_sprite.SetRotation(0.0f);
        SetTipOffset(0.0f);
        HitIndices.Clear();
        PlaySpinFromRandomFrame();
    }
    // Comes last because the extras read Charge.
    ShootExtras();
}

void Entity_Knife::PlaySpinFromRandomFrame()
{
    m_sprite.Play("Spin", false);
    const AnimationData* spin = m_sprite.GetAnimationData("Spin");
    // The frame count must be above zero, or the remainder would divide by zero.
    if (spin != nullptr && spin->FrameNum > 0)
        m_sprite.SetFrame(static_cast<float>(Random() % static_cast<uint32_t>(spin->FrameNum)));
}

// Players and familiars are asked whether they still use this weapon; any other parent counts as
// keeping it.
bool Entity_Knife::OwnerKeepsWeapon(const Entity& parent) const
{
    const int32_t kind = IsClub() ? WeaponTypeSwingingKnife : WeaponTypeKnife;
    if (parent.Type == EntPlayer || parent.Type == EntFamiliar)
        return parent.UsesWeaponType(kind);
    return true;
}

void Entity_Knife::Update()
{
    if (!IsInterpolated())
        Friction *= 0.7f;
    Entity* parent = GetParent();
    if (parent == nullptr)
        Remove();
    else if (SubType == KnifeHeld && !HasTearFlag(TearFlags, TearFlagGuided))
        UpdateHeldKind(*parent);
    else if (SubType == KnifeHeld && parent->Type == EntPlayer)
        UpdateFreeKnife(*parent);
    else if (SubType == KnifeLoose)
        UpdatePathKnife();
    else if (SubType == KnifeTrailing)
        UpdateTrailing(*parent);
    else if (SubType == KnifeSwing)
        UpdateSweep(*parent);
    // Runs even after Remove above, so the Lua callback is still called for a knife that has lost
    // its parent.
    CloseUpdate();
}

void Entity_Knife::UpdateHeldKind(Entity& parent)
{
    // A held knife whose parent is a knife copies that knife's flight instead of running its own.
    // The type check is what makes the cast valid.
    if (parent.Type == EntKnife)
    {
        UpdateFollower(static_cast<Entity_Knife&>(parent));
        return;
    }
    if (parent.Type != EntPlayer && parent.Type != EntFamiliar)
        return;
    // Remove does not leave the method; the rest of this update still runs.
    if (!OwnerKeepsWeapon(parent))
        Remove();
    if (IsClub() && IsSwinging && !m_flying)
        UpdateSwing();
    if (m_flying)
        UpdateThrown(parent);
    else
        UpdateHeld(parent);
    // Needs the new Position, as the sprite's turn is taken from the line between parent and
    // knife.
    TurnSprite(parent);
    if (m_flying && HasTearFlag(TearFlags, TearFlagCreep))
        DropCreep();
    // m_flying is tested again because UpdateThrown may have ended the throw and restored
    // PositionOffset, which the arc would overwrite.
    if (m_flying && HasTearFlag(TearFlags, TearFlagBounceOffFloor))
        UpdateThrownArc();
    if (IsClub() && !IsInterpolated())
        UpdateClubLasers();
}

void Entity_Knife::UpdateSweep(Entity& parent)
{
    if (IsSwinging)
        UpdateSwing();
    // With this flag the sweep follows its holder for its first frames only, then stands still
    // until animation frame 5 and flies off at speed 16 along the last CurrentAngle.
    const bool hold = HasTearFlag(TearFlags, TearFlagPauseAndRelaunch);
    // The velocity is divided by Friction because movement multiplies by it: to cover 30 units at
    // friction 0.5 it must be 60. A zero TargetPosition means no distance is set yet.
    if ((!hold || GetFrameCount() < 5) && (TargetPosition.X != 0.0f || TargetPosition.Y != 0.0f))
    {
        // TargetPosition.x is the sweep's distance from its holder.
        if (Friction != 0.0f)
            Velocity = (parent.Position + Heading(Rotation) * TargetPosition.X - Position) / Friction;
        CurrentAngle = Rotation;
        m_sprite.SetRotation(Rotation - 90.0f);
        UpdateTipOffset();
    }
    else if (hold)
        Velocity = m_sprite.GetFrame() < 5 ? Vector2() : Heading(CurrentAngle) * 16.0f;
    // Tested after UpdateSwing, which may have ended the swing in this same update.
    if (!IsSwinging)
        Remove();
}

void Entity_Knife::CloseUpdate()
{
    if (HasTearFlag(TearFlags, TearFlagPullEntities))
        PullAround();
    // A flying club's hit radius grows with its sprite: 20 at scale 1.5 becomes 30.
    if (IsClub() && m_flying && m_config != nullptr)
        Size = m_config->CollisionRadius * m_sprite.Scale.X;
    if (ForgetsHits())
        HitIndices.Clear();
    LuaCallbacks::PostKnifeUpdate(this);
    if (IsInterpolated())
        return;
    // A club damages the grid here only when thrown. The index is checked because a knife can fly
    // outside the room's cells.
    if (!IsClub() || m_flying)
        if (const RoomGrid* grid = CurrentStepFacts().Grid)
            if (const int32_t cell = grid->GetGridIndex(Position); cell >= 0 && cell < RoomGrid::kMaxGridSize)
                ActiveRoom().HurtGridInCell(cell, 1);
    Entity::Update();
}

bool Entity_Knife::ForgetsHits() const
{
    // A heavy club forgets slowly, a light one never on its own; knives forget fastest.
    if (!IsClub())
        return IsFrame(kKnifeHitMemoryFrames, 0);
    if (Variant == kHeavyClub)
        return IsFrame(HasTearFlag(TearFlags, TearFlagPauseAndRelaunch) ? 10 : 5, 0);
    return false;
}

void Entity_Knife::UpdateMovement()
{
    // A held knife moves by its owner on the half steps too; the others drift by velocity.
    if (SubType != 0)
    {
        Entity::UpdateMovement();
        return;
    }
    // Set before Update so that friction, deceleration, grid damage and the base update are
    // skipped on the half step.
    m_interpolated = true;
    Update();
    m_prevPosition = Position;
    // A free knife flies by its own velocity on the half steps too.
    if (HasTearFlag(TearFlags, TearFlagGuided))
        Position += Velocity * Friction * 0.5f;
}

void Entity_Knife::UpdateHeld(Entity& parent)
{
    const float aim = Rotation + RotationOffset;
    // The knife covers 30% of the remaining turn per call: from 0 towards 90 it goes to 27, then
    // 45.9. On its first frames it takes the aim at once.
    if (GetFrameCount() > 1 && std::fabs(CurrentAngle - Rotation) > 0.1f)
        CurrentAngle = LerpAngle(CurrentAngle, aim, kHeldTurn);
    else
        CurrentAngle = aim;
    Position = parent.Position + Heading(CurrentAngle) * RestingDistance();
    // Anchor and BaseOffsetY are kept current in hand, so a throw starts from the holder's place
    // and returns to the right height.
    Anchor = parent.Position;
    BaseOffsetY = PositionOffset.Y;
}

void Entity_Knife::UpdateThrown(Entity& parent)
{
    CurrentAngle = LerpAngle(CurrentAngle, Rotation + RotationOffset, kThrownTurn);
    // Half the speed, as this runs on the logic step and the half step.
    KnifeDistance += KnifeVelocity * 0.5f;
    if (!IsInterpolated())
    {
        // Read before the speed changes, so the turning point is noticed on just the one step that
        // crosses zero.
        const bool goingOut = KnifeVelocity > 0.0f;
        KnifeVelocity += goingOut ? OutgoingDeceleration() : ReturningDeceleration();
        // A club may hit again on its way back.
        if (IsClub() && goingOut && KnifeVelocity <= 0.0f)
            HitIndices.Clear();
    }
    // Zeroes the distance before PlaceThrown, which then puts the knife at its resting distance
    // and not behind the holder.
    if (KnifeDistance < 0.0f)
        EndThrow();
    PlaceThrown(parent);
    DropReturnKnife(parent);
}

void Entity_Knife::PlaceThrown(const Entity& holder)
{
    const float out = MaxDistance > 0.0f ? KnifeDistance / MaxDistance : 0.0f;
    // In hand the anchor closes the whole gap to the holder; fully out at full charge it closes a
    // fifth per call, so a far knife lags behind the holder's movement.
    Anchor += (holder.Position - Anchor) * (1.0f - out * Charge * kAnchorPull);
    const bool spiral = HasTearFlag(TearFlags, TearFlagCircleOwner);
    if (spiral)
    {
        // The angle grows by about 1.57 degrees per unit of distance. At distance 100 a knife has
        // turned 157 degrees and is 100 * 0.7 + 30 = 100 from the anchor.
        const float angle = CurrentAngle + KnifeDistance * 3.14159265f * 0.5f;
        Position = Anchor + Heading(angle) * (KnifeDistance * 0.7f + RestingDistance());
    }
    else
        Position = Anchor + Heading(CurrentAngle) * (KnifeDistance + RestingDistance());
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (HasTearFlag(TearFlags, TearFlagWrapAround) && grid != nullptr)
        Position = grid->WrapPosition(Position, -100.0f, -100.0f, -100.0f, -100.0f);
    if (HasTearFlag(TearFlags, TearFlagSeekTarget))
        SteerHoming(spiral ? 0.12f : 0.2f);
    if (HasTearFlag(TearFlags, TearFlagSideWave))
        if (const Entity* owner = GetOwnerPlayer())
        {
            const Vector2 d = (owner->Position - Position).LengthSquared() > 0.0f ? (owner->Position - Position).Normalized()
                                                                                  : Vector2();
            // The wave runs across the line to the owner, or along it for a spiral. Its size grows
            // with distance and charge up to 30, so it vanishes in hand.
            const Vector2 p = spiral ? d : Vector2(-d.Y, d.X);
            Position += p * std::sin(KnifeDistance / 20.0f) * 30.0f * out * Charge;
        }
}

void Entity_Knife::EndThrow()
{
    TargetPosition = Vector2();
    SetTarget(nullptr);
    KnifeDistance = 0.0f;
    m_flying = false;
    // The arc may have left the knife raised, so its height in hand is restored.
    PositionOffset.Y = BaseOffsetY;
    if (IsClub())
        m_sprite.Play("Idle", false);
}

void Entity_Knife::TurnSprite(const Entity& parent)
{
    if (IsClub() && m_flying)
        return;
    // A heading of 90 degrees is the sprite's zero rotation, so a knife at 180 degrees from its
    // parent is drawn turned by 90.
    const float rotation = NormalizeAngle((Position - parent.Position).GetAngleDegrees() - 90.0f);
    if (IsClub())
    {
        m_sprite.SetRotation(rotation);
        UpdateTipOffset();
    }
    else
        SetTurnedSprite(rotation);
}
