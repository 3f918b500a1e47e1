#include <cmath>

#include "Math/Angles.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kKnifeRest = 30.0f;
constexpr float kClubRest = 4.0f;
constexpr float kClubSlowing = 0.75f;
constexpr float kHeldTurn = 0.3f;
constexpr float kThrownTurn = 0.8f;
constexpr float kAnchorPull = 0.8f;
// Knives forget whom they hit every third frame, so one left inside an enemy hits again.
constexpr int32_t kKnifeHitMemoryFrames = 3;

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

void Entity_Knife::Shoot(float charge, float range)
{
    MaxDistance = charge * range;
    float e = OutgoingDeceleration();
    if (HasTearFlag(TearFlags, TearFlagBounceOffFloor))
        e *= 0.75f;
    // The start speed at which the deceleration stops the throw at MaxDistance.
    KnifeVelocity = std::sqrt(std::fabs(charge * range / (e * -0.5f))) * -e;
    KnifeDistance = 0.0f;
    m_flying = true;
    Charge = charge;
    if (IsClub())
    {
        m_sprite.SetRotation(0.0f);
        HitIndices.Clear();
        m_sprite.Play("Spin", false);
    }
}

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
    else if (SubType == 0 && (parent->Type == EntPlayer || parent->Type == EntFamiliar) &&
             !HasTearFlag(TearFlags, TearFlagGuided))
    {
        // Not built yet: the club's swing, the copies, free knives and path knives.
        if (!OwnerKeepsWeapon(*parent))
            Remove();
        if (m_flying)
            UpdateThrown(*parent);
        else
            UpdateHeld(*parent);
        TurnSprite(*parent);
    }
    if (!IsClub() && IsFrame(kKnifeHitMemoryFrames, 0))
        HitIndices.Clear();
    LuaCallbacks::PostKnifeUpdate(this);
    if (!IsInterpolated())
        Entity::Update();
}

void Entity_Knife::UpdateMovement()
{
    // A held knife moves by its owner on the half steps too; the others drift by velocity.
    if (SubType != 0)
    {
        Entity::UpdateMovement();
        return;
    }
    m_interpolated = true;
    Update();
    m_prevPosition = Position;
}

void Entity_Knife::UpdateHeld(Entity& parent)
{
    const float aim = Rotation + RotationOffset;
    if (GetFrameCount() > 1 && std::fabs(CurrentAngle - Rotation) > 0.1f)
        CurrentAngle = LerpAngle(CurrentAngle, aim, kHeldTurn);
    else
        CurrentAngle = aim;
    Position = parent.Position + Heading(CurrentAngle) * RestingDistance();
    Anchor = parent.Position;
    BaseOffsetY = PositionOffset.Y;
}

void Entity_Knife::UpdateThrown(Entity& parent)
{
    CurrentAngle = LerpAngle(CurrentAngle, Rotation + RotationOffset, kThrownTurn);
    KnifeDistance += KnifeVelocity * 0.5f;
    if (!IsInterpolated())
    {
        const bool goingOut = KnifeVelocity > 0.0f;
        KnifeVelocity += goingOut ? OutgoingDeceleration() : ReturningDeceleration();
        // A club may hit again on its way back.
        if (IsClub() && goingOut && KnifeVelocity <= 0.0f)
            HitIndices.Clear();
    }
    if (KnifeDistance < 0.0f)
        EndThrow();
    const float out = MaxDistance > 0.0f ? KnifeDistance / MaxDistance : 0.0f;
    Anchor += (parent.Position - Anchor) * (1.0f - out * Charge * kAnchorPull);
    if (HasTearFlag(TearFlags, TearFlagCircleOwner))
    {
        const float spiral = CurrentAngle + KnifeDistance * 3.14159265f * 0.5f;
        Position = Anchor + Heading(spiral) * (KnifeDistance * 0.7f + RestingDistance());
    }
    else
        Position = Anchor + Heading(CurrentAngle) * (KnifeDistance + RestingDistance());
}

void Entity_Knife::EndThrow()
{
    TargetPosition = Vector2();
    SetTarget(nullptr);
    KnifeDistance = 0.0f;
    m_flying = false;
    PositionOffset.Y = BaseOffsetY;
    if (IsClub())
        m_sprite.Play("Idle", false);
}

void Entity_Knife::TurnSprite(const Entity& parent)
{
    if (IsClub() && m_flying)
        return;
    m_sprite.SetRotation(NormalizeAngle((Position - parent.Position).GetAngleDegrees() - 90.0f));
}
