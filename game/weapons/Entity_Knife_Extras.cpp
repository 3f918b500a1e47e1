/*
 * Adds to a throw what goes beyond the knife itself: path knives scattered at the start or dropped
 * on the way back, a bouncing arc, and a ring laser about a club. New path knives are spawned as
 * copies of this knife's look and flags, then given damage and a path before their first update.
 * Both arcs share ArcHeight and ArcSpeed, where negative means up, and land through LandArc.
 * RingLaser tracks the ring from the throw until it fades or the club goes.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "Math/Random.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kScatterMinCharge = 0.25f;
constexpr float kExtraKnifeReach = 30.0f;
constexpr float kReturnKnifeDamage = 0.4f;
constexpr float kScatterFollowSpeed = 0.05f;
constexpr float kPathOffsetSpread = 50.0f;
constexpr float kArcLift = 1.5f;
constexpr float kArcBounce = -0.8f;
constexpr float kLandingRadius = 30.0f;
constexpr int32_t kLandingSound = 150;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr int32_t kRingLife = 600;
constexpr int32_t kRingFadeFrames = 8;

} // namespace

void Entity_Knife::ShootExtras()
{
    Entity* owner = GetOwnerPlayer();
    if (owner == nullptr)
        return;
    if (IsClub())
    {
        CarryRingLaser(*owner);
        return;
    }
    const Entity* parent = GetParent();
    // A knife that follows another knife scatters nothing, nor does a throw at a quarter charge or
    // less.
    if (parent == nullptr || parent->Type == EntKnife || !owner->HoldsCollectible(CollectibleScatterFew) ||
        Charge <= kScatterMinCharge)
        return;
    // Three to five knives at full charge, cut down to a whole number: half charge turns 3, 4 or 5
    // into 1, 2 or 2. Just above a quarter charge the count can be zero.
    const int32_t count = static_cast<int32_t>(static_cast<float>(Random() % 3 + 3) * Charge);
    for (int32_t i = 0; i < count; ++i)
    {
        // The angle is drawn before the knife's seed.
        const Vector2 direction = Vector2::FromAngle(RandomFloat() * 360.0f - 180.0f);
        Entity_Knife* knife = SpawnPathKnife(parent->Position + direction * kExtraKnifeReach);
        if (knife == nullptr)
            continue;
        knife->SetCollisionDamage(CollisionDamage);
        knife->InitPath(direction, this, 0.0f);
        // Half the default follow speed of 0.1.
        knife->PathFollowSpeed = kScatterFollowSpeed;
        knife->Update();
    }
}

// Gives null when the spawn fails. The caller still has to set the damage and call InitPath, since
// only the look, flags, path settings and parent are filled in here.
Entity_Knife* Entity_Knife::SpawnPathKnife(const Vector2& position)
{
    auto* knife =
        Entity_Knife::From(ActiveRoom().Spawn(EntKnife, 0, position, Vector2(), this, KnifeLoose, Random()));
    if (knife == nullptr)
        return nullptr;
    knife->PositionOffset = Vector2(0.0f, -10.0f);
    knife->SetColor(GetColor(), -1, 255, false, true);
    knife->m_path = m_path;
    knife->TearFlags = TearFlags;
    // Update removes a knife without a parent, so this must be set before the first update.
    knife->SetParent(this);
    return knife;
}

void Entity_Knife::DropReturnKnife(const Entity& parent)
{
    const Entity* owner = GetOwnerPlayer();
    // Only on the logic step: the half step between runs the same update on the same frame.
    if (KnifeVelocity >= 0.0f || owner == nullptr || !owner->HoldsCollectible(CollectibleBeam) || IsInterpolated() ||
        !IsFrame(2, 0))
        return;
    const Vector2 direction = Vector2::FromAngle(Rotation);
    Entity_Knife* knife = SpawnPathKnife(parent.Position + direction * kExtraKnifeReach);
    if (knife == nullptr)
        return;
    knife->SetCollisionDamage(CollisionDamage * kReturnKnifeDamage);
    // The offset is centred on zero: a draw of 0 gives -25, a draw of 0.5 gives 0.
    knife->InitPath(direction, this, RandomFloat() * kPathOffsetSpread - kPathOffsetSpread * 0.5f);
    knife->Update();
}

void Entity_Knife::UpdateThrownArc()
{
    const bool goingOut = KnifeVelocity > 0.0f;
    // At rest both values are zero, so a knife lying on the floor does not land again.
    if (ArcHeight < 0.0f || ArcSpeed < 0.0f)
    {
        ArcHeight += ArcSpeed;
        // Going out, the fall speeds up by 1.5 a call. A throw starting at -10 peaks at a height
        // of -38.5, reaches the floor on the 15th call with speed 12.5, and bounces back up at
        // -10.
        if (goingOut)
            ArcSpeed += kArcLift;
        else
            ArcSpeed = std::max(ArcSpeed, ArcHeight * -0.1f);
        if (ArcHeight >= 0.0f)
            LandArc(goingOut && ArcSpeed > 0.5f);
    }
    PositionOffset.Y = BaseOffsetY + ArcHeight;
    if (IsClub())
        return;
    // The knife tips down as it falls and up as it rises.
    const float rotation = m_sprite.GetRotation();
    // The tilt is scaled by the sine of the sprite's turn, so it is full for a sideways throw and
    // nothing for one straight up or down the screen. At rotation 90 with ArcSpeed -10 and
    // KnifeVelocity 10 it adds 45 degrees. TurnSprite runs earlier in the same update.
    m_sprite.SetRotation(rotation + std::sin(rotation * kDegreesToRadians) *
                                        std::atan2(-ArcSpeed, KnifeVelocity) * kRadiansToDegrees);
    if (!goingOut)
        if (AnmLayerState* layer = m_sprite.GetLayer(0))
            layer->FlipX = !layer->FlipX;
}

void Entity_Knife::UpdatePathArc()
{
    // The first frame launches the knife upwards at a speed between -5 and -8.
    if (GetFrameCount() == 1)
        ArcSpeed = -5.0f - RandomFloat() * 3.0f;
    if (ArcHeight < 0.0f || ArcSpeed < 0.0f)
    {
        ArcHeight += ArcSpeed;
        ArcSpeed += kArcLift;
        if (ArcHeight >= 0.0f)
            LandArc(ArcSpeed > 0.5f);
    }
    PositionOffset.Y = BaseOffsetY + ArcHeight;
}

// Puts the arc back on the floor and hurts enemies around the landing point. Without a bounce the
// speed becomes zero, which stops the arc until something lifts it again.
void Entity_Knife::LandArc(bool bounce)
{
    ArcHeight = 0.0f;
    ArcSpeed = bounce ? ArcSpeed * kArcBounce : 0.0f;
    if (Entity* splash = ActiveRoom().Spawn(EntEffect, EffectBounceSplash, Position, Vector2(), nullptr, 0, Random()))
    {
        splash->GetSprite().Scale = Vector2(0.75f, 0.75f);
        splash->SetColor(GetColor(), -1, 255, false, true);
        splash->Update();
    }
    Run::PlaySound(kLandingSound, 0.5f, 2, false, 1.0f);
    Entity_Tear::DamageEnemiesInRadius(Position, this, kLandingRadius, CollisionDamage, TearFlags);
}

void Entity_Knife::CarryRingLaser(Entity& owner)
{
    if (!owner.HoldsCollectible(CollectibleLaserB))
        return;
    // The ring of an earlier throw may still be fading; it is removed first so that a club carries
    // one ring.
    if (Entity* old = RingLaser.Get())
        old->Remove();
    auto* ring = Entity_Laser::From(
        ActiveRoom().Spawn(EntLaser, LaserLight, Position, Vector2(), &owner, LaserSubTypeFollowingRing, Random()));
    // Done before the null check, so a failed spawn does not leave the handle on the old ring.
    SetTracked(RingLaser, ring);
    if (ring == nullptr)
        return;
    ring->SetColor(OwnerLaserColor(owner), -1, 255, false, true);
    ring->PositionOffset = PositionOffset;
    ring->SetParent(this);
    ring->DepthOffset = 3000.0f;
    ring->SetTearFlags(TearFlags);
    ring->SetCollisionDamage(CollisionDamage * 0.3333f);
    ring->Timeout = kRingLife;
    // A radius of 20 with no charge, 50 at half and 80 at full; charge above one adds nothing.
    ring->Radius = std::clamp(Charge, 0.0f, 1.0f) * 60.0f + 20.0f;
    ring->SetSpawnerEntity(&owner);
}

void Entity_Knife::FadeRingLaser()
{
    auto* ring = Entity_Laser::From(RingLaser.Get());
    if (ring == nullptr)
        return;
    // The ring fades out and spreads over its last eight frames once the club is back.
    if (ring->Timeout > kRingFadeFrames)
    {
        ring->Timeout = kRingFadeFrames;
        return;
    }
    ColorMod colour = ring->GetColor();
    // The alpha follows the remaining time and the club's own base alpha: with a base of 1,
    // Timeout 8 gives 1 and Timeout 4 gives 0.5.
    colour.SetA(static_cast<float>(std::min(ring->Timeout, kRingFadeFrames)) * BaseColor.Tint[3] * 0.125f);
    ring->SetColor(colour, -1, 255, false, true);
    ring->Radius += 4.0f;
}

void Entity_Knife::ClearReferences()
{
    Entity::ClearReferences();
    for (EntityHandle* laser : {&RingLaser, &TechLaser})
    {
        if (Entity* entity = laser->Get())
            entity->Remove();
        SetTracked(*laser, nullptr);
    }
}
