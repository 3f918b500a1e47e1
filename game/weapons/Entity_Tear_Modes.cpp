/*
 * Runs the special ways a tear behaves between launch and end: beams drawn to another tear or
 * carried along, a timed bounce, hovering and merging, riding the owner's beam, and sticking to a
 * target. Partner, beams and stick target are tracked references, read through getters and checked
 * for null. Heights are negative above the floor. Bounces and stick timeouts end in Die, which
 * leaves the rest to PlayEnd, while bursting and merging remove tears outright.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLinkReach = 350.0f;
// This is 360 squared, a little more than the square of kLinkReach. It caps the search for a
// partner, while the finished beam's length is checked against 350.
constexpr float kLinkReachSquared = 129600.0f;
constexpr float kCarriedLaserReach = 30.0f;
constexpr int32_t kStickFrames = 90;
constexpr int32_t kClingFrames = 1800;
constexpr int32_t kGuidedStickFrames = 15;
constexpr float kStickBlastDamage = 60.0f;
constexpr float kBigBombBlastDamage = 50.0f;
constexpr float kMinScale = 0.01f;

Entity* FirstPlayer()
{
    return Run::FirstPlayerIfAny();
}

// Bomb kinds whose stuck tears blast harder.
bool IsBigBombVariant(int32_t variant)
{
    static constexpr int32_t kBigBombVariants[] = {BombHeavy, BombStill, BombPoisonBig, BombBig};
    return std::find(std::begin(kBigBombVariants), std::end(kBigBombVariants), variant) != std::end(kBigBombVariants);
}

// Turns and stretches a beam that joins this tear to another point.
void AimBeam(Entity& laser, const Vector2& from, const Vector2& to, const Vector2& laserOffset)
{
    const Vector2 d = to - from;
    // The sprite lies a quarter turn from the beam's direction, so a beam along 0 degrees has
    // rotation -90. Code that reads the direction back must add the 90 again.
    laser.GetSprite().SetRotation(d.GetAngleDegrees() - 90.0f);
    if (auto* beam = laser.ToLaser())
        beam->SetMaxDistance(d.Length());
    laser.Position = from - laserOffset;
}

} // namespace

// The link.

void Entity_Tear::UpdateLinkLaser()
{
    // The search runs only while no partner is tracked; otherwise the call just re-aims the beam
    // or removes it.
    bool madeNow = false;
    if (GetLinkPartner() == nullptr)
    {
        EntityList* list = ActiveRoom().RoomEntities();
        Entity* best = nullptr;
        float bestDistance = kLinkReachSquared;
        if (list != nullptr)
        {
            for (Entity* entity :
                 list->QueryRadius(Position, kLinkReach, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
            {
                const float d2 = Position.DistanceSquared(entity->Position);
                if (entity->Type == EntTear && entity != this && d2 < bestDistance)
                {
                    best = entity;
                    bestDistance = d2;
                }
            }
        }
        auto* partner = static_cast<Entity_Tear*>(best);
        // A tear that already has this one as its partner draws the link itself, so accepting it
        // here would draw the same link twice.
        if (partner != nullptr && partner->GetLinkPartner() != this)
        {
            Entity* player = FirstPlayer();
            if (GetLinkLaser() == nullptr && player != nullptr)
            {
                const Vector2 from = Position + Velocity + PositionOffset;
                const Vector2 direction = (partner->Position + partner->PositionOffset - from).Normalized();
                if (Entity* laser = TearOutside::FireTechLaser(*player, Position, 0, direction, Random() % 2 == 0))
                {
                    laser->SubType = LaserSubTypeLink;
                    if (auto* beam = Entity_Laser::From(laser))
                        beam->TearFlags = TearFlagBit(TearFlagPassObstacles);
                    laser->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 0.7f, 0.667f, 0.667f, 0.824f), -1, 255, false, true);
                    laser->SetParent(this);
                    SetTracked(m_linkLaser, laser);
                    madeNow = true;
                }
            }
            SetTracked(m_linkPartner, partner);
        }
    }
    Entity* partner = GetLinkPartner();
    Entity* laser = GetLinkLaser();
    if (laser != nullptr && (IsDead() || partner == nullptr || partner->IsDead()))
    {
        laser->Remove();
        return;
    }
    if (laser == nullptr || partner == nullptr)
        return;
    const Vector2 from = Position + PositionOffset + Velocity;
    const Vector2 to = partner->Position + partner->PositionOffset;
    AimBeam(*laser, from, to, laser->PositionOffset);
    // The partner stays tracked after this, so the pair gets no new beam while GetLinkPartner
    // still returns it.
    if (from.Distance(to) > kLinkReach)
    {
        laser->Remove();
        return;
    }
    // A new beam gets its first update only after AimBeam has set its angle, length and start.
    if (madeNow)
        laser->Update();
}

void Entity_Tear::AlignLinkLaser()
{
    Entity* laser = GetLinkLaser();
    Entity* partner = GetLinkPartner();
    if (laser == nullptr || partner == nullptr)
        return;
    AimBeam(*laser, Position + PositionOffset + Velocity, partner->Position + partner->PositionOffset,
            laser->PositionOffset);
}

// The carried beam.

void Entity_Tear::UpdateCarriedLaser()
{
    // The first call that gets a laser turns the tear into its unseen carrier. If none is made,
    // the tear stays unchanged and the next call tries again.
    if (GetCarriedLaser() == nullptr)
    {
        // The beam starts a step back, so that it covers the tear's first step.
        const Vector2 start = Position - Velocity;
        Entity* laser = Entity_Laser::ShootAngle(LaserBurstBeam, start, Velocity.GetAngleDegrees(), 1000,
                                                Vector2(0.0f, Height), Run::FirstPlayerIfAny());
        if (laser == nullptr)
            return;
        Position = start;
        laser->SetParent(this);
        laser->SetCollisionDamage(CollisionDamage * 0.33f);
        CopyColorTo(*laser);
        if (auto* beam = Entity_Laser::From(laser))
        {
            beam->SetMaxDistance(kCarriedLaserReach);
            beam->TearFlags = TearFlags & ~(TearFlagBit(TearFlagCircleOwner) | TearFlagBit(TearFlagGridRebound) |
                                            TearFlagBit(TearFlagBounceOffFloor));
        }
        laser->Update();
        SetTracked(m_carriedLaser, laser);
        Visible = false;
        // The beam does the hitting from now on, so the tear stops touching entities, except one
        // that detonates, which keeps its collision class.
        if (!HasTearFlag(TearFlagDetonate))
            m_entityCollisionClass = EntityCollisionClass::None;
    }
    Entity* laser = GetCarriedLaser();
    if (laser == nullptr)
        return;
    // Each call halves the gap to the flight direction, so the beam swings after a turning tear:
    // from 0 toward 40 degrees it goes to 20, then 30.
    const float angle = LerpAngle(laser->GetSpriteRotation() + 90.0f, Velocity.GetAngleDegrees(), 0.5f);
    laser->GetSprite().SetRotation(angle - 90.0f);
    if (IsDead())
        laser->Velocity = Velocity;
}

// The rhythmic bounce of a guided bouncing tear.

int32_t Entity_Tear::GetPulsePeriodBase() const
{
    const Entity* player = FirstPlayer();
    return (player != nullptr ? player->ShotStatsNow().MaxFireDelay : 10) + 8;
}

// Height follows the frame count, not gravity. With a period of 18 and a Height of -23.75, the
// offset reaches the full -23.75 at frame 9 and is back at the floor around frame 18, where the
// sine's change of sign marks the landing.
void Entity_Tear::UpdateBouncePulse()
{
    const float k = std::numbers::pi_v<float> / static_cast<float>(GetPulsePeriodBase());
    const float t = static_cast<float>(GetFrameCount());
    const float now = std::sin(t * k);
    const float before = std::sin((t - 1.0f) * k);
    PositionOffset.Y = std::fabs(now) * Height;
    m_fallValue = std::fabs(now) * Height - std::fabs(before) * Height;
    if (now * before < 0.0f)
    {
        // PlayEnd lets a tear bounce only if DeathFlags equals exactly this value, so it is
        // assigned, not added. Die comes first because TriggerImpactEffects checks IsDead.
        DeathFlags = kDeathFloor;
        Die();
        TriggerImpactEffects();
    }
}

// Hovering, merging and bursting.

bool Entity_Tear::UpdateHover()
{
    const Entity* player = FirstPlayer();
    const float tearHeight = player != nullptr ? player->ShotStatsNow().TearHeight : -23.75f;
    const int32_t fireDelay = player != nullptr ? player->ShotStatsNow().MaxFireDelay : 10;
    const float damage = player != nullptr ? player->ShotStatsNow().Damage : 3.5f;
    Height = tearHeight;
    PositionOffset.Y = GetDrawnOffset(Height);
    FallingAcceleration = FallingSpeed = 0.0f;
    Friction *= 0.95f;

    const int32_t age = GetFrameCount();
    if (age > 10)
    {
        const float delayShare = static_cast<float>(fireDelay) / 10.0f;
        // Slow, strong shooters build bigger tears: damage 3.5 at delay 10 gives 1.87, raised to
        // 3, while delay 20 gives about 7.5. The age limit follows suit: delay 10 gives 50, raised
        // to 80, and delay 40 gives 200, cut to 150.
        const float burstScale = std::clamp(std::sqrt(damage) * delayShare * delayShare, 3.0f, 10.0f);
        const int32_t burstAge = std::clamp(fireDelay * 5, 80, 150);
        if (Scale >= burstScale || age >= burstAge || CollidesWithGrid())
        {
            BurstHover();
            return false;
        }
    }
    if (!IsDead())
        MergeHover();
    return Exists();
}

// Replaces the tear with a ring of evenly spaced shots: 8 or 12, or with the cross split 12 or 18.
// Without a player no shots appear, but the tear is still removed.
void Entity_Tear::BurstHover()
{
    int32_t count = HasTearFlag(TearFlagSplitSideways) ? 12 : 8;
    if (HasTearFlag(TearFlagCrossSplit))
        count = static_cast<int32_t>(static_cast<float>(count) * 1.5f);
    // The shots must not hover or split again, or each would burst into more shots itself.
    const uint64_t flags = TearFlags & ~(TearFlagBit(TearFlagSplitSideways) | TearFlagBit(TearFlagCrossSplit) |
                                         TearFlagBit(TearFlagHoverMergeBurst) | TearFlagBit(TearFlagBounceOffFloor));
    Entity* player = FirstPlayer();
    for (int32_t i = 0; i < count && player != nullptr; ++i)
    {
        const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(count);
        if (player->HoldsCollectible(CollectibleBeam))
        {
            Entity* laser = Entity_Laser::ShootAngle(LaserBeam, Position, angle, 20, Vector2(0.0f, Height), player);
            if (laser == nullptr)
                continue;
            laser->GetSprite().SetScale(Vector2(Scale * 0.5f, 1.0f));
            if (auto* beam = Entity_Laser::From(laser))
                beam->TearFlags = flags;
            laser->SetCollisionDamage(CollisionDamage * 0.5f);
            CopyColorTo(*laser);
            laser->Update();
            continue;
        }
        Entity_Tear* tear =
            TearOutside::FireTear(*player, Position, Vector2::FromAngle(angle) * (player->ShotStatsNow().ShotSpeed * 10.0f));
        if (tear == nullptr)
            continue;
        tear->BaseScale = tear->Scale = std::max(BaseScale * 0.5f, kMinScale);
        tear->ResetSpriteScale();
        tear->SetTearFlags(flags);
        tear->SetCollisionDamage(CollisionDamage * 0.5f);
        CopyColorTo(*tear);
        CopyMarksTo(*tear);
        if (tear->Variant == TearBurstBlood)
            tear->ChangeVariant(TearBlood);
    }
    Remove();
}

// Searches a wide circle, then tests the true reach: both sizes added, but at least 5. The larger
// tear survives; at equal scale the other one does. It gains all of the absorbed tear's damage,
// while its scale grows by 0.2 to 1: delay 10 and base scale 1 give 0.2.
void Entity_Tear::MergeHover()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const Entity* player = FirstPlayer();
    const float fireDelay = static_cast<float>(player != nullptr ? player->ShotStatsNow().MaxFireDelay : 10);
    for (Entity* entity :
         list->QueryRadius(Position, Scale * Size * 4.0f, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
    {
        if (entity == this || entity->Type != EntTear || entity->IsDead() || !entity->Exists())
            continue;
        auto* other = static_cast<Entity_Tear*>(entity);
        if (!other->HasTearFlag(TearFlagHoverMergeBurst))
            continue;
        const float reach = std::max(Size + other->Size, 5.0f);
        if (Position.DistanceSquared(other->Position) > reach * reach)
            continue;
        Entity_Tear& absorber = Scale > other->Scale ? *this : *other;
        Entity_Tear& absorbed = Scale > other->Scale ? *other : *this;
        const float growth = std::clamp(fireDelay * absorber.BaseScale / 50.0f, 0.2f, 1.0f);
        absorber.BaseScale = absorber.Scale = std::max(absorber.BaseScale + growth, kMinScale);
        absorber.ResetSpriteScale();
        absorber.SetCollisionDamage(absorber.CollisionDamage + absorbed.CollisionDamage);
        absorbed.Remove();
        // An absorbed tear takes no more of the others.
        if (&absorbed == this)
            return;
    }
}

// Riding the owner's beam.

void Entity_Tear::RideOwnerBeam()
{
    Entity* player = GetParentPlayer();
    if (player == nullptr || GetStickTarget() != nullptr)
        return;
    Entity* beam = player->GetTractorBeam();
    if (beam == nullptr)
        return;
    const Vector2 r = Position - player->Position;
    const Vector2 u = Vector2::FromAngle(beam->GetSpriteRotation() + 90.0f);
    // The speed is kept and only the direction changes. A returning tear that already moves toward
    // its owner gets -1, so it keeps coming back instead of being turned outward.
    const float side = HasTearFlag(TearFlagReturnToOwner) && r.Dot(Velocity) < 0.0f ? -1.0f : 1.0f;
    Velocity = u * (Velocity.Length() * side);
    // Swings the tear onto the beam's line at its present distance: 60 units beside the owner
    // becomes 60 units along the beam.
    Position = player->Position + u * r.Length();
}

// Sticking.

void Entity_Tear::RestartAnimation()
{
    // The copy keeps the name independent of the animation that Play is about to restart.
    const std::string name(m_sprite.MainAnimation.GetName());
    m_sprite.Play(name, true);
}

// The guided flag is tested first, so a guided tear that also detonates sticks for 15 frames, not
// 90.
int32_t Entity_Tear::StickFramesFor() const
{
    if (HasTearFlag(TearFlagGuided))
        return kGuidedStickFrames;
    return HasTearFlag(TearFlagStickAndDetonate) ? kStickFrames : kClingFrames;
}

void Entity_Tear::UpdateStuck()
{
    Entity* target = GetStickTarget();
    if (target != nullptr)
    {
        if (target->Visible && target->GetEntityCollisionClass() != EntityCollisionClass::None)
        {
            Velocity = target->Velocity;
            Position = target->Position + StickDiff;
        }
        else
        {
            SetTracked(m_stickTarget, nullptr);
            // Letting go also forgets earlier hits, so the tear can strike the same entities
            // again.
            HitIndices.Clear();
            if (Variant == TearSlime)
                RestartAnimation();
        }
        --StickTimer;
        if (StickTimer <= 0)
        {
            DeathFlags |= kDeathStickTimeout;
            Die();
            if (HasTearFlag(TearFlagStickAndDetonate))
            {
                DeathFlags |= kDeathStickBlast;
                // The detonate flag lets PlayEnd turn this death into a blast, which deals the
                // raised damage: 3.5 becomes 63.5, or 113.5 with one of the big bomb kinds.
                TearFlags |= TearFlagBit(TearFlagDetonate);
                CollisionDamage += kStickBlastDamage;
                const Entity* player = FirstPlayer();
                if (player != nullptr && IsBigBombVariant(TearOutside::GetBombVariant(*player)))
                    CollisionDamage += kBigBombBlastDamage;
            }
        }
        return;
    }
    if (Variant == TearSlime && m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
        RestartAnimation();
}

void Entity_Tear::UpdateClingHits()
{
    // Dropping the target from the hit list at 30-frame intervals lets a clinging tear hurt it
    // again.
    Entity* target = GetStickTarget();
    if (target != nullptr && IsFrame(30, Index) && target->IsVulnerableEnemy())
        HitIndices.Erase(target->Index);
}
